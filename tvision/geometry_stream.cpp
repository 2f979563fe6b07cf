/*
 * Writes a point as x then y and a rectangle as a then b, and reads them back in the same order,
 * checking that each co-ordinate read lies in range.
 */
#include "tvision/geometry_stream.h"

namespace {

int readCoordinate(ipstream &is)
{
    int value;
    is >> value;
    // An out-of-range value marks the stream failed and gives 0, so callers still get a bounded
    // co-ordinate.
    if (value < -maxStreamedCoordinate || value > maxStreamedCoordinate) {
        is.error(pstream::peInvalidType);
        return 0;
    }
    return value;
}

} // namespace

opstream &operator<<(opstream &os, const TPoint &p)
{
    return os << p.x << p.y;
}

opstream &operator<<(opstream &os, const TRect &r)
{
    return os << r.a << r.b;
}

ipstream &operator>>(ipstream &is, TPoint &p)
{
    p.x = readCoordinate(is);
    p.y = readCoordinate(is);
    return is;
}

ipstream &operator>>(ipstream &is, TRect &r)
{
    return is >> r.a >> r.b;
}
