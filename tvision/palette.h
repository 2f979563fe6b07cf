#pragma once
// A view's palette: entry i (1-based) names an entry of the owner's palette, or at
// the top, an attribute byte.
#include <string>
#include "tvision/ttypes.h"

class TPalette {
public:
    TPalette() = default;
    // len entries from d (d holds no length byte).
    TPalette(const char *d, ushort len) : entries(d, len) {}
    explicit TPalette(const std::string &d) : entries(d) {}

    ushort size() const { return ushort(entries.size()); }
    // 1-based entry; index 0 and indexes past the end are not entries.
    uchar &operator[](int index) { return reinterpret_cast<uchar &>(entries[index - 1]); }
    uchar operator[](int index) const { return uchar(entries[index - 1]); }

private:
    std::string entries;
};
