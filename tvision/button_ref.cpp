#include "tvision/button_ref.h"

TButtonRef::TButtonRef(const TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags)
    : TButton(bounds, nullptr, aCommand, aFlags)
{
    title = const_cast<char *>(aTitle);
}

// The title is the caller's: the button's own destructor must not free it.
TButtonRef::~TButtonRef() { title = nullptr; }
