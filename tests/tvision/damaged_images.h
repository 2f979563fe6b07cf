#pragma once
// Images of views damaged field by field: every 1-, 2- and 4-byte word of an image is
// set in turn to values at and beyond what drawing can take (a width of 254, a length
// beyond the draw buffer, the extremes of each width). Every damaged image that
// still reads is drawn on the screen, so that the sanitizers see any access outside
// what the view holds.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "tvision/group.h"
#include "tvision/pstream.h"
#include "tvision/view.h"

namespace tvtest {

inline std::string imageOf(TView *view)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    os << static_cast<TStreamable *>(view);
    return buffer.str();
}

// Reads each damaged copy of image, draws what reads in `into` and destroys it.
// Returns how many copies were read and drawn.
inline int drawDamagedImages(const std::string &image, TGroup *into)
{
    struct Damage {
        size_t width;
        uint32_t value;
    };
    static const Damage damages[] = {{1, 0xFF},       {2, 0x8000},     {2, 0xFFFF},
                                     {4, 0},          {4, 254},        {4, 4096},
                                     {4, 0x7FFFFFFF}, {4, 0x80000000}, {4, 0xFFFFFFFF}};
    int drawn = 0;
    for (size_t at = 0; at < image.size(); ++at) {
        for (const auto [width, value] : damages) {
            if (at + width > image.size())
                continue;
            std::string damaged = image;
            std::memcpy(&damaged[at], &value, width); // the stream is little-endian
            if (damaged == image)
                continue;
            std::stringbuf buffer(damaged);
            ipstream is(&buffer);
            TView *view = readView(is);
            if (view == nullptr)
                continue;
            // Drawn once, when it is shown.
            view->state &= ~sfVisible;
            into->insert(view);
            view->show();
            TObject::destroy(view);
            ++drawn;
        }
    }
    return drawn;
}

} // namespace tvtest
