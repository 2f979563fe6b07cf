#include "tvision/static_text.h"
#include <cstring>

TStaticText::TStaticText(const TRect &bounds, const char *aText) : TView(bounds)
{
    if (aText) {
        text = new char[std::strlen(aText) + 1];
        std::strcpy(text, aText);
    }
}

TStaticText::~TStaticText() { delete[] text; }

std::string TStaticText::getText() { return text ? std::string(text) : std::string(); }

void TStaticText::draw()
{
    ushort color = getColor(1);
    std::string s = getText();
    int l = int(s.size());
    int p = 0;
    bool center = false;
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, ushort(size.x));
        if (p < l) {
            if (s[p] == '\x03') {
                center = true;
                ++p;
            }
            int i = p;
            int j;
            // Take whole words while they fit in the width.
            do {
                j = p;
                while (p < l && s[p] == ' ')
                    ++p;
                while (p < l && s[p] != ' ' && s[p] != '\n')
                    ++p;
            } while (p < l && p < i + size.x && s[p] != '\n');
            if (p > i + size.x)
                p = j > i ? j : i + size.x;
            int start = center ? (size.x - p + i) / 2 : 0;
            b.moveBuf(ushort(std::max(start, 0)), s.data() + i, color, ushort(p - i));
            while (p < l && s[p] == ' ')
                ++p;
            if (p < l && s[p] == '\n') {
                center = false;
                ++p;
            }
        }
        writeLine(0, y, size.x, 1, b);
    }
}

TPalette &TStaticText::getPalette() const
{
    static TPalette palette("\x06", 1);
    return palette;
}
