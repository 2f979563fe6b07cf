/*
 * TStaticText keeps its own copy of its text and draws it word-wrapped over its rows. draw calls
 * wrapLine once per row. wrapLine returns which characters that row shows and where the next row
 * begins, and it carries the centering flag from row to row. Rows left after the text ends are
 * drawn blank.
 */
#include "tvision/static_text.h"
#include <cstring>
#include "tvision/pstream.h"
#include "tvision/utf8_text.h"

TStaticText::TStaticText(const TRect &bounds, const char *aText) : TView(bounds)
{
    if (aText) {
        // A null aText leaves text null, and getText then gives an empty string.
        text = new char[std::strlen(aText) + 1];
        std::strcpy(text, aText);
    }
}

TStaticText::~TStaticText() { delete[] text; }

std::string TStaticText::getText() { return text ? std::string(text) : std::string(); }

namespace {

// Where a word too long for its line, from `start` on, is cut at `end`: between characters,
// yet never before its first one.
int cutWord(const std::string &s, int start, int end)
{
    // The text is cut at the character boundary before end if that lies past start. Otherwise it
    // is cut at the boundary after end, so a line always shows at least one character.
    const int before = int(utf8BoundaryBefore(s, size_t(end)));
    return before > start ? before : int(utf8BoundaryAfter(s, size_t(end)));
}

} // namespace

TStaticText::WrappedLine TStaticText::wrapLine(const std::string &s, int p, int width, bool &centering)
{
    int l = int(s.size());
    // The 0x03 mark is skipped and not drawn, and centering stays on until a newline clears it.
    if (p < l && s[p] == '\x03') {
        centering = true;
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
    } while (p < l && p < i + width && s[p] != '\n');
    // The last word overran, so the line ends where it started (j). With "ab cdef" and width 4: j
    // is 2 and p is 7, so the line is [0,2) "ab" and next is 3.
    if (p > i + width)
        p = j > i ? j : cutWord(s, i, i + width);
    WrappedLine line{i, p, centering, p};
    while (p < l && s[p] == ' ')
        ++p;
    if (p < l && s[p] == '\n') {
        centering = false;
        ++p;
    }
    line.next = p;
    return line;
}

void TStaticText::draw()
{
    ushort color = getColor(1);
    std::string s = getText();
    int p = 0;
    bool centering = false;
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, ushort(size.x));
        if (p < int(s.size())) {
            WrappedLine line = wrapLine(s, p, size.x, centering);
            int length = line.end - line.start;
            // Centring gives (width − length) / 2, so 4 characters on a 10-wide view start at
            // column 3. A longer line gives a negative start, which is clamped to 0.
            int start = line.centred ? (size.x - length) / 2 : 0;
            b.moveOutsideText(ushort(std::max(start, 0)), s, size_t(line.start), color, ushort(length));
            p = line.next;
        }
        writeLine(0, y, size.x, 1, b);
    }
}

TPalette &TStaticText::getPalette() const
{
    static TPalette palette("\x06", 1);
    return palette;
}

// ----- streaming -----

const char *const TStaticText::name = "TStaticText";

TStreamable *TStaticText::build() { return new TStaticText(streamableInit); }

TStaticText::TStaticText(StreamableInit) : TView(streamableInit) {}

void TStaticText::write(opstream &os)
{
    TView::write(os);
    os.writeString(text);
}

void *TStaticText::read(ipstream &is)
{
    TView::read(is);
    text = is.readString();
    return this;
}
