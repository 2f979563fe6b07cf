#include "tvision/draw_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tvision/utf8_text.h"

TDrawBuffer::TDrawBuffer() = default;

void TDrawBuffer::moveBuf(ushort indent, const void *source, ushort attr, ushort count)
{
    const auto *text = static_cast<const uchar *>(source);
    for (int i = 0; i < count && indent + i < maxViewWidth; ++i) {
        TScreenCell &cell = data[indent + i];
        cell = makeCell(text[i], attr ? uchar(attr) : cellAttr(cell));
    }
}

void TDrawBuffer::moveChar(ushort indent, char c, ushort attr, ushort count)
{
    for (int i = indent; i < indent + count && i < maxViewWidth; ++i) {
        TScreenCell &cell = data[i];
        const uchar attribute = attr ? uchar(attr) : cellAttr(cell);
        cell = c ? makeCell(uchar(c), attribute) : cellWithAttr(cell, attribute);
    }
}

ushort TDrawBuffer::moveCStr(ushort indent, const char *str, ushort attrs)
{
    bool highlight = false;
    int column = indent;
    for (; *str; ++str) {
        if (*str == '~') {
            highlight = !highlight;
            continue;
        }
        if (column < maxViewWidth)
            data[column] = makeCell(uchar(*str), highlight ? uchar(attrs >> 8) : uchar(attrs));
        ++column;
    }
    return ushort(column - indent);
}

ushort TDrawBuffer::moveStr(ushort indent, const char *str, ushort attr)
{
    int column = indent;
    for (; *str; ++str, ++column)
        if (column < maxViewWidth)
            data[column] = makeCell(uchar(*str), attr ? uchar(attr) : cellAttr(data[column]));
    return ushort(column - indent);
}

ushort TDrawBuffer::moveOutsideStr(ushort indent, const char *str, ushort attr)
{
    const ushort written = moveStr(indent, str, attr);
    markOutsideText(indent, std::string_view(str, written));
    return written;
}

void TDrawBuffer::moveOutsideText(ushort indent, std::string_view text, size_t first, ushort attr, ushort count)
{
    if (first >= text.size())
        return;
    count = ushort(std::min(size_t(count), text.size() - first));
    moveBuf(indent, text.data() + first, attr, count);
    markOutsideText(indent, text, first, count);
}

void TDrawBuffer::markOutsideText(ushort indent, std::string_view text, size_t first, size_t count)
{
    if (indent >= maxViewWidth || first >= text.size())
        return;
    count = std::min({count, text.size() - first, size_t(maxViewWidth - indent)});
    markUtf8Cells(data + indent, count, text, first);
}

void TDrawBuffer::putAttribute(ushort indent, ushort attr)
{
    if (indent < maxViewWidth)
        data[indent] = cellWithAttr(data[indent], uchar(attr));
}

void TDrawBuffer::putChar(ushort indent, ushort c)
{
    if (indent < maxViewWidth)
        data[indent] = makeCell(uchar(c), cellAttr(data[indent]));
}
