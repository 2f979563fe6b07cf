/*
 * A TButton whose bounds are widened to fit its title.
 */
#include "debugsupport/fit_button.h"

TFitButton::TFitButton(TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags)
    : TButton(fitted(bounds, aTitle), aTitle, aCommand, aFlags)
{
}

TRect &TFitButton::fitted(TRect &bounds, const char *aTitle)
{
    int length = aTitle ? cstrlen(aTitle) : 0;
    // Example: a title of length 6 in bounds 5 wide gives width 9.
    if (bounds.b.x - bounds.a.x - 2 < length)
        bounds.b.x = bounds.a.x + length + 3;
    return bounds;
}
