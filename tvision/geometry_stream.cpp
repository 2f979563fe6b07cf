#include "tvision/geometry_stream.h"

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
    return is >> p.x >> p.y;
}

ipstream &operator>>(ipstream &is, TRect &r)
{
    return is >> r.a >> r.b;
}
