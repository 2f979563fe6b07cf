#pragma once
// A button that widens itself to its title. The widened right edge is written back
// into the caller's rectangle, so that buttons placed after it by moving that
// rectangle come after the widened one.
#include "tvision/button.h"

class TFitButton : public TButton {
public:
    TFitButton(TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags);

private:
    static TRect &fitted(TRect &bounds, const char *aTitle);
};
