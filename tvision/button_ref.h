#pragma once
// A button that shows the caller's title text instead of a copy of it: the text
// must outlive the button, and a change to it shows at the next redraw.
#include "tvision/button.h"

class TButtonRef : public TButton {
public:
    TButtonRef(const TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags);
    ~TButtonRef() override;
};
