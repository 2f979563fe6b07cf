#pragma once
// Points and rectangles in object streams: each co-ordinate as a 32-bit value.
#include "tvision/geometry.h"
#include "tvision/pstream.h"

// A co-ordinate read beyond this, either way, is taken for a damaged stream (and read
// as 0), so that sums of a few co-ordinates cannot overflow.
constexpr int maxStreamedCoordinate = 1 << 28;

opstream &operator<<(opstream &os, const TPoint &p);
opstream &operator<<(opstream &os, const TRect &r);
ipstream &operator>>(ipstream &is, TPoint &p);
ipstream &operator>>(ipstream &is, TRect &r);
