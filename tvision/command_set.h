#pragma once
// A set of the 65536 command numbers.
#include <bitset>
#include "tvision/ttypes.h"

class TCommandSet {
public:
    TCommandSet() = default;

    bool has(int cmd) const { return inRange(cmd) && bits.test(cmd); }
    bool contains(int cmd) const { return has(cmd); }
    void enableCmd(int cmd) { if (inRange(cmd)) bits.set(cmd); }
    void disableCmd(int cmd) { if (inRange(cmd)) bits.reset(cmd); }
    void enableCmd(const TCommandSet &other) { bits |= other.bits; }
    void disableCmd(const TCommandSet &other) { bits &= ~other.bits; }
    // Every command from first to last, both included.
    void enableRange(int first, int last) { for (int c = first; c <= last; ++c) enableCmd(c); }
    void disableRange(int first, int last) { for (int c = first; c <= last; ++c) disableCmd(c); }
    void enableAll() { bits.set(); }
    bool isEmpty() const { return bits.none(); }

    TCommandSet &operator+=(int cmd) { enableCmd(cmd); return *this; }
    TCommandSet &operator-=(int cmd) { disableCmd(cmd); return *this; }
    TCommandSet &operator+=(const TCommandSet &other) { enableCmd(other); return *this; }
    TCommandSet &operator-=(const TCommandSet &other) { disableCmd(other); return *this; }
    TCommandSet &operator&=(const TCommandSet &other) { bits &= other.bits; return *this; }
    TCommandSet &operator|=(const TCommandSet &other) { bits |= other.bits; return *this; }
    friend TCommandSet operator&(TCommandSet a, const TCommandSet &b) { return a &= b; }
    friend TCommandSet operator|(TCommandSet a, const TCommandSet &b) { return a |= b; }
    friend bool operator==(const TCommandSet &a, const TCommandSet &b) { return a.bits == b.bits; }
    friend bool operator!=(const TCommandSet &a, const TCommandSet &b) { return !(a == b); }

private:
    static bool inRange(int cmd) { return cmd >= 0 && cmd < 65536; }
    std::bitset<65536> bits;
};
