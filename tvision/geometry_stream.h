#pragma once
// Points and rectangles in object streams: each co-ordinate as a 32-bit value.
#include "tvision/geometry.h"
#include "tvision/pstream.h"

opstream &operator<<(opstream &os, const TPoint &p);
opstream &operator<<(opstream &os, const TRect &r);
ipstream &operator>>(ipstream &is, TPoint &p);
ipstream &operator>>(ipstream &is, TRect &r);
