#include "tvision/utf8_text.h"

#include <gtest/gtest.h>

#include "tvision/draw_buffer.h"
#include "tvision/memory_screen.h"
#include "tvision/screen.h"

namespace {

TEST(Utf8Text, DecodesValidSequencesAndRefusesEverythingElse)
{
    struct Case {
        const char *bytes;
        int length;
        char32_t character;
    };
    const Case cases[] = {
        {"A", 1, U'A'},
        {"\xC3\xA9", 2, U'é'},
        {"\xE2\x82\xAC!", 3, U'€'},
        {"\xE4\xB8\xAD", 3, U'中'},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xA9", 0, 0},                 // a tail without its first byte
        {"\xC3", 0, 0},                 // cut short
        {"\xC3(", 0, 0},                // a first byte followed by no tail
        {"\xC0\x80", 0, 0},             // overlong
        {"\xE0\x80\xAF", 0, 0},         // overlong
        {"\xED\xA0\x80", 0, 0},         // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},     // beyond U+10FFFF
        {"\xFF", 0, 0},
        {"\xC4\xBF", 2, 0x013F},        // the CP437 frame bytes "─┐" make "Ŀ"...
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        char32_t character = 0;
        EXPECT_EQ(decodeUtf8(c.bytes, character), c.length);
        if (c.length > 0) {
            EXPECT_EQ(character, c.character);
            EXPECT_EQ(encodeUtf8(character), std::string(c.bytes, size_t(c.length)));
        }
    }
}

TEST(Utf8Text, CellWidthsFollowTheTerminalsTablesWhateverTheLocale)
{
    EXPECT_EQ(unicodeColumns(U'é'), 1);
    EXPECT_EQ(unicodeColumns(U'中'), 2);
    EXPECT_EQ(unicodeColumns(0x0301), 0);   // a combining mark
    EXPECT_EQ(unicodeColumns(0x0085), 0);   // a control
}

std::string kinds(const TDrawBuffer &b, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += b[i].text == TCellText::cp437 ? '.' : b[i].text == TCellText::utf8Start ? 'S' : 't';
    return out;
}

TEST(Utf8Text, MarkingGivesEachValidSequenceItsCharacterAndLeavesTheRestCp437)
{
    struct Case {
        std::string text;
        size_t first;
        std::string kinds;
    };
    const Case cases[] = {
        {"caf\xC3\xA9!", 0, "...St."},
        {"\xE4\xB8\xAD|\xA9|\xC3", 0, "Stt....", },     // lone tail and cut-off first byte stay
        {"caf\xC3\xA9!", 4, "t."},                       // begins in the tail of a character
        {"e\xCC\x81", 0, "..."},                         // a combining mark has no cell of its own
        {"\xF0\x9F\x98\x80x", 1, "ttt."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TDrawBuffer b;
        b.moveBuf(0, c.text.data() + c.first, 0x1E, ushort(c.text.size() - c.first));
        b.markOutsideText(0, c.text, c.first);
        EXPECT_EQ(kinds(b, int(c.kinds.size())), c.kinds);
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(b[int(i)].ch, uchar(c.text[c.first + i])) << "the bytes stay in the cells";
            EXPECT_EQ(b[int(i)].attr, 0x1E);
        }
    }
    TDrawBuffer b;
    b.moveStr(2, "\xC3\xA9", 0x07);
    EXPECT_EQ(b[2].character, U'é');
    // A drawer that shows something else in a cell of a sequence leaves it alone.
    TDrawBuffer shown;
    shown.moveStr(0, "\xC3?", 0x07);
    shown.markOutsideText(0, "\xC3\xA9");
    EXPECT_EQ(kinds(shown, 2), "..");
}

TEST(Utf8Text, ADoubleWidthCharacterTakesItsTailCellOnlyWhenTheTailFollows)
{
    TDrawBuffer b;
    b.moveStr(0, "\xE4\xB8\xAD" "a", 0x07);
    EXPECT_EQ(shownGlyph(b.cells(), 4, 0).glyph, U'中');
    EXPECT_EQ(shownGlyph(b.cells(), 4, 0).cells, 2);
    EXPECT_EQ(shownGlyph(b.cells(), 4, 1).cells, 0);
    EXPECT_EQ(shownGlyph(b.cells(), 4, 2).glyph, U' ');
    EXPECT_EQ(shownGlyph(b.cells(), 4, 3).glyph, U'a');
    // Its cell the last of the row, or its tail replaced by another view's cell: a blank.
    EXPECT_EQ(shownGlyph(b.cells(), 1, 0).glyph, U' ');
    b[1] = makeCell('|', 0x07);
    EXPECT_EQ(shownGlyph(b.cells(), 4, 0).glyph, U' ');
    EXPECT_EQ(shownGlyph(b.cells(), 4, 0).cells, 1);
}

TEST(Utf8Text, TheMemoryScreenShowsTextFromOutsideAsTheTerminalWould)
{
    TDrawBuffer b;
    b.moveBuf(0, "\xC4\xBF", 0x07, 2);                   // frame bytes of the library's own
    b.moveStr(2, "caf\xC3\xA9 \xE4\xB8\xAD\xFC", 0x07);
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8);
        TMemoryScreen screen({12, 1});
        screen.setUtf8Text(utf8);
        TScreen::setBackend(&screen);
        TScreen::showCells(0, 0, b.cells(), 12);
        EXPECT_EQ(screen.rowText(0), "\xC4\xBF" "caf\xC3\xA9 \xE4\xB8\xAD\xFC") << "the bytes, as before";
        EXPECT_EQ(screen.shownRow(0), utf8 ? "─┐café  中 ⁿ" : "─┐caf├⌐ Σ╕¡ⁿ");
        // A cursor in the tail of a character shows on its first cell.
        for (TPoint asked : {TPoint{6, 0}, TPoint{9, 0}, TPoint{10, 0}}) {
            TScreen::setCursor(asked, true, false);
            TScreen::flush();
            EXPECT_EQ(screen.cursorPos().x, utf8 && asked.x != 7 ? asked.x == 6 ? 5 : 8 : asked.x);
        }
        TScreen::setBackend(nullptr);
    }
}

} // namespace
