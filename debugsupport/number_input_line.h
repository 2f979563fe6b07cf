#pragma once
// An input line for a 32-bit whole number, moved as a 32-bit integer. Enter moves on
// like Tab; a range validator admits only numbers of the signed or unsigned range.
#include "debugsupport/tabbing_controls.h"

class TNumberInputLine : public TTabbingInputLine {
public:
    // aMaxLen counts the terminating NUL, as for any input line. unsignedRange 1: 0 to
    // 4294967295, digits only; otherwise -2147483648 to 2147483647.
    TNumberInputLine(const TRect &bounds, int aMaxLen, int unsignedRange);

    size_t dataSize() override { return 4; }
    // Reads the number at the start of the text into rec; a text that does not begin
    // with a number leaves rec unchanged.
    void getData(void *rec) override;
    // Shows the number at rec, cut to what the line holds.
    void setData(void *rec) override;

    bool unsignedValues;
};
