#include "tvision/draw_buffer.h"

TDrawBuffer::TDrawBuffer()
{
    for (ushort &cell : data)
        cell = makeCell(' ', 0x07);
}

void TDrawBuffer::moveBuf(ushort indent, const void *source, ushort attr, ushort count)
{
    const auto *text = static_cast<const uchar *>(source);
    for (int i = 0; i < count && indent + i < maxViewWidth; ++i) {
        ushort &cell = data[indent + i];
        cell = makeCell(text[i], attr ? uchar(attr) : cellAttr(cell));
    }
}

void TDrawBuffer::moveChar(ushort indent, char c, ushort attr, ushort count)
{
    for (int i = indent; i < indent + count && i < maxViewWidth; ++i) {
        ushort &cell = data[i];
        cell = makeCell(c ? uchar(c) : cellChar(cell), attr ? uchar(attr) : cellAttr(cell));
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

void TDrawBuffer::putAttribute(ushort indent, ushort attr)
{
    if (indent < maxViewWidth)
        data[indent] = makeCell(cellChar(data[indent]), uchar(attr));
}

void TDrawBuffer::putChar(ushort indent, ushort c)
{
    if (indent < maxViewWidth)
        data[indent] = makeCell(uchar(c), cellAttr(data[indent]));
}
