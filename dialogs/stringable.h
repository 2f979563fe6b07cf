#pragma once
// The interface of anything that can be listed line by line: key bindings,
// command lists, option settings, user words.
#include <cstdint>

class TStringable {
public:
    TStringable() = default;
    explicit TStringable(int32_t aCount) : count(aCount) {}
    virtual ~TStringable() = default;

    // Writes the text of `item` into `dest`, at most `maxLen` characters and the terminator.
    virtual void getText(char *dest, unsigned item, int maxLen) = 0;
    virtual uint32_t getCount() { return static_cast<uint32_t>(count); }
    // Whether the items can be marked (with Space in a list box).
    virtual bool canSelect() { return false; }
    virtual bool isSelected(unsigned /*item*/) { return false; }
    virtual void setSelected(unsigned /*item*/, bool /*on*/) {}

    int32_t count = 0;
};
