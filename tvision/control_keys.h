#pragma once
// Key helpers shared by the dialog controls: hot keys of '~' titles and the
// control-letter equivalents of the cursor keys.
#include "tvision/event.h"

// The upper-case character between the first pair of '~' in text, or 0.
uchar hotKey(const char *text);

// True when event is a key press that picks the hot key hot: Alt plus that key, or,
// when plainToo is set, the plain character in either case.
bool isHotKeyPress(const TEvent &event, uchar hot, bool plainToo);

// Ctrl+S, D, E, X, A, F, G, V, H, R and C as the cursor keys Left, Right, Up, Down,
// Home, End, Delete, Insert, BackSpace, PgUp and PgDn.
// Every other key code is returned unchanged.
ushort ctrlToArrow(ushort keyCode);
