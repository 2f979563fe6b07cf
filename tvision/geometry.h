/*
 * Points and rectangles as plain values: TPoint adds and subtracts component by component, and
 * TRect keeps two corners that move, grow, intersect and join in place, each returning itself so
 * calls can be chained. Because b is exclusive, a rectangle whose b equals its a on either axis
 * holds no cells.
 */
#pragma once
#include <algorithm>

class TPoint {
public:
    int x = 0;
    int y = 0;

    TPoint &operator+=(const TPoint &p) { x += p.x; y += p.y; return *this; }
    TPoint &operator-=(const TPoint &p) { x -= p.x; y -= p.y; return *this; }
    friend TPoint operator+(TPoint a, const TPoint &b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint &b) { return a -= b; }
    friend bool operator==(const TPoint &a, const TPoint &b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const TPoint &a, const TPoint &b) { return !(a == b); }
};

// A rectangle from a (inclusive) to b (exclusive).
class TRect {
public:
    TPoint a;
    TPoint b;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    TRect &move(int dx, int dy) { a.x += dx; a.y += dy; b.x += dx; b.y += dy; return *this; }
    // Negative amounts shrink: grow(-1, -1) on (0,0)-(10,5) gives (1,1)-(9,4).
    TRect &grow(int dx, int dy) { a.x -= dx; a.y -= dy; b.x += dx; b.y += dy; return *this; }
    // Disjoint rectangles leave a past b here, for example (0,0)-(5,5) with (8,0)-(10,5) gives
    // (8,0)-(5,5), which isEmpty reports as empty.
    TRect &intersect(const TRect &r)
    {
        a.x = std::max(a.x, r.a.x); a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x); b.y = std::min(b.y, r.b.y);
        return *this;
    }
    // Yields the smallest rectangle covering both; an empty operand still stretches the result to
    // its corners.
    TRect &Union(const TRect &r)
    {
        a.x = std::min(a.x, r.a.x); a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x); b.y = std::max(b.y, r.b.y);
        return *this;
    }
    // With (0,0)-(10,5), the point (9,4) is inside but (10,4) is not.
    bool contains(const TPoint &p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    friend bool operator==(const TRect &r, const TRect &s) { return r.a == s.a && r.b == s.b; }
    friend bool operator!=(const TRect &r, const TRect &s) { return !(r == s); }
};
