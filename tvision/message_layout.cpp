#include "tvision/message_layout.h"
#include <algorithm>
#include "tvision/static_text.h"
#include "tvision/utf8_text.h"

const char *const messageCutMark = "...";

int wrappedRows(const std::string &text, int width)
{
    if (width < 1)
        return int(text.size()) + 1;
    int rows = 0;
    bool centering = false;
    for (int p = 0; p < int(text.size()); ++rows)
        p = TStaticText::wrapLine(text, p, width, centering).next;
    return rows;
}

namespace {

int messageTextWidth(int boxWidth) { return boxWidth - 5; }

// The rows of a box `width` columns wide that shows the whole text.
int heightFor(const std::string &text, int width, int extraRows)
{
    return wrappedRows(text, messageTextWidth(width)) + 5 + extraRows;
}

bool fits(const std::string &text, TPoint box, int extraRows) { return heightFor(text, box.x, extraRows) <= box.y; }

// The text's start and end, `kept` bytes of them together, around the mark.
std::string withoutMiddle(const std::string &text, size_t kept)
{
    const size_t headEnd = utf8BoundaryBefore(text, kept / 2);
    const size_t tailStart = utf8BoundaryAfter(text, text.size() - (kept - kept / 2));
    return text.substr(0, headEnd) + messageCutMark + text.substr(tailStart);
}

} // namespace

TMessageLayout layoutMessage(TPoint requested, TPoint area, int extraRows, const std::string &text)
{
    if (fits(text, requested, extraRows))
        return {requested, text};
    const TPoint largest = {std::max(requested.x, area.x), std::max(requested.y, area.y)};
    if (fits(text, largest, extraRows)) {
        // Taller first, then wider: the narrowest box that holds the text.
        int narrow = requested.x, wide = largest.x;
        while (narrow < wide) {
            const int middle = (narrow + wide) / 2;
            if (fits(text, {middle, largest.y}, extraRows))
                wide = middle;
            else
                narrow = middle + 1;
        }
        if (!fits(text, {narrow, largest.y}, extraRows))
            narrow = largest.x;
        return {{narrow, std::max(requested.y, heightFor(text, narrow, extraRows))}, text};
    }
    // The largest box, with as much of both ends as it holds.
    size_t least = 0, most = text.size();
    while (least < most) {
        const size_t middle = (least + most + 1) / 2;
        if (fits(withoutMiddle(text, middle), largest, extraRows))
            least = middle;
        else
            most = middle - 1;
    }
    return {largest, withoutMiddle(text, least)};
}
