/*
 * Holds one bit per command number 0..65535 in 1024 words of 64 bits: command c is bit c % 64 of
 * word c / 64. Numbers outside that range are never members, so has answers false and include and
 * exclude leave the set alone. The enable and disable names and the operators all go through
 * include and exclude.
 */
#pragma once
// A set of the 65536 command numbers.
#include <array>
#include <cstdint>
#include "tvision/ttypes.h"

class TCommandSet {
public:
    // words{} starts with every bit clear, which is the empty set.
    TCommandSet() : words{} {}

    bool has(int cmd) const { return inRange(cmd) && (words[wordOf(cmd)] & bitOf(cmd)) != 0; }
    bool contains(int cmd) const { return has(cmd); }
    void enableCmd(int cmd) { include(cmd); }
    void disableCmd(int cmd) { exclude(cmd); }
    void enableCmd(const TCommandSet &other) { include(other); }
    void disableCmd(const TCommandSet &other) { exclude(other); }
    // Every command from first to last, both included.
    void enableRange(int first, int last) { for (int c = first; c <= last; ++c) include(c); }
    void disableRange(int first, int last) { for (int c = first; c <= last; ++c) exclude(c); }
    // Sets every bit, so all 65536 commands become members.
    void enableAll() { words.fill(~Word(0)); }
    bool isEmpty() const;

    // The same changes, in place; each tells whether the set changed.
    bool include(int cmd);
    bool exclude(int cmd);
    bool include(const TCommandSet &other);
    bool exclude(const TCommandSet &other);

    TCommandSet &operator+=(int cmd) { include(cmd); return *this; }
    TCommandSet &operator-=(int cmd) { exclude(cmd); return *this; }
    TCommandSet &operator+=(const TCommandSet &other) { include(other); return *this; }
    TCommandSet &operator-=(const TCommandSet &other) { exclude(other); return *this; }
    TCommandSet &operator&=(const TCommandSet &other);
    TCommandSet &operator|=(const TCommandSet &other) { include(other); return *this; }
    // a is taken by value, so the result is a changed copy and neither argument changes.
    friend TCommandSet operator&(TCommandSet a, const TCommandSet &b) { return a &= b; }
    friend TCommandSet operator|(TCommandSet a, const TCommandSet &b) { return a |= b; }
    friend bool operator==(const TCommandSet &a, const TCommandSet &b) { return a.words == b.words; }
    friend bool operator!=(const TCommandSet &a, const TCommandSet &b) { return !(a == b); }

private:
    using Word = std::uint64_t;
    static constexpr int wordBits = 64;
    static constexpr int commandCount = 65536;

    static bool inRange(int cmd) { return cmd >= 0 && cmd < commandCount; }
    static int wordOf(int cmd) { return cmd / wordBits; }
    // For example, command 70 is bit 6 of word 1.
    static Word bitOf(int cmd) { return Word(1) << (cmd % wordBits); }

    std::array<Word, commandCount / wordBits> words;
};
