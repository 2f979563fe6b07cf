#include <gtest/gtest.h>

#include "mainsrc/view/editor_commands.h"
#include "tvision/collection.h"
#include "tvision/pstream.h"
#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;

namespace {

// The editor of a 40x10 window shows 38 columns and 8 rows.
class Drawing : public EditorWindowTest {
protected:
    void openWide(const std::string &text) { open(text, TRect(0, 0, 40, 10)); }
    void redraw()
    {
        editor->update(updateWholeView);
        app->pump();
    }
};

TEST_F(Drawing, ScrolledSidewaysATabShowsOnlyItsVisibleCells)
{
    openWide("\tabc\n");
    editor->SeeTabs = false;
    editor->delta.x = 4;
    redraw();
    EXPECT_EQ(shownRow(0).substr(0, 8), "    abc ");
    editor->SeeTabs = true;
    redraw();
    EXPECT_EQ(shownAttr(0, 0), attrOf(clOddTab));
    EXPECT_EQ(shownAttr(4, 0), attrOf(clNormal));
}

TEST_F(Drawing, SelectionPastTheLineEndFillsTheRow)
{
    openWide("ab\ncd\n");
    editor->blockStart = 1;
    editor->blockEnd = 4; // behind the CR LF of the first line
    redraw();
    EXPECT_EQ(shownAttr(0, 0), attrOf(clNormal));
    EXPECT_EQ(shownAttr(1, 0), attrOf(clMarked));
    EXPECT_EQ(shownAttr(37, 0), attrOf(clMarked));
    EXPECT_EQ(shownAttr(0, 1), attrOf(clNormal));
    editor->blockEnd = 2; // before the line end
    redraw();
    EXPECT_EQ(shownAttr(1, 0), attrOf(clMarked));
    EXPECT_EQ(shownAttr(2, 0), attrOf(clNormal));
}

// In a UTF-8 locale the text shows its characters, the window's frame stays a frame,
// and a byte that is no UTF-8 stays code page 437. Columns stay bytes: a selection
// ends inside a character, and a cursor there shows on the character's first cell.
TEST_F(Drawing, Utf8TextShowsItsCharactersWhileColumnsStayBytes)
{
    openWide("\tcaf\xC3\xA9 \xE4\xB8\xAD|\xB3\n");
    screen->setUtf8Text(true);
    editor->SeeTabs = false;
    editor->blockStart = 8;    // the last two bytes of the wide character, columns 15 and 16
    editor->blockEnd = 10;
    place(16, 0);
    redraw();
    const TPoint row = at(0, 0);
    const std::string shown = screen->shownRow(row.y);
    EXPECT_EQ(shown.substr(0, shown.find("café")), "║        ") << "the frame, the tab's blanks";
    EXPECT_NE(shown.find("café  中 |│"), std::string::npos) << shown;
    EXPECT_EQ(shownRow(0).substr(0, 17), "        caf\xC3\xA9 \xE4\xB8\xAD") << "the cells keep the bytes";
    EXPECT_EQ(shownAttr(15, 0), attrOf(clMarked));
    EXPECT_EQ(shownAttr(14, 0), attrOf(clNormal));
    EXPECT_EQ(cursor().x, 16);
    EXPECT_EQ(screen->cursorPos(), at(14, 0));
    // Scrolled so that the first byte of "é" is off the view: its tail is a blank.
    editor->delta.x = 12;
    redraw();
    EXPECT_EQ(screen->shownRow(row.y).substr(0, std::string("║  中 |│").size()), "║  中 |│");
}

TEST_F(Drawing, RowsBelowTheTextAreBlankInNormal)
{
    openWide("one\n");
    EXPECT_EQ(shownRow(3), std::string(38, ' '));
    EXPECT_EQ(shownAttr(5, 3), attrOf(clNormal));
}

TEST_F(Drawing, StatusMessageIsCutToTheViewAndAvoidsTheCursorRow)
{
    openWide("a\nb\nc\nd\ne\nf\ng\nh\ni\n");
    std::string message(300, 'm');
    message[0] = '\t';
    editor->setStatusMessage(message.c_str());
    app->pump();
    EXPECT_EQ(shownRow(7), " " + std::string(37, 'm'));
    EXPECT_EQ(shownAttr(3, 7), attrOf(clStatusLi));
    key(kbDown);
    EXPECT_EQ(shownRow(7).substr(0, 2), "h ") << "any update puts the text back";
    place(0, 7);
    editor->setStatusMessage("on top");
    app->pump();
    EXPECT_EQ(shownRow(0).substr(0, 7), "on top ");
}

// On a screen wider than 200 columns a long message fills the whole row: it is
// cut by the view, not at 199 cells.
TEST_F(Drawing, StatusMessageFillsAViewWiderThan200Columns)
{
    open("a\nb\n", TRect(0, 0, 240, 10), false, TPoint{250, 30});
    std::string message;
    for (int i = 0; i < 30; ++i)
        message += "message " + std::to_string(i) + " ";
    ASSERT_GT(message.size(), 240u);
    editor->setStatusMessage(message.c_str());
    app->pump();
    const int row = editor->size.y - 1;
    EXPECT_EQ(shownRow(row), message.substr(0, size_t(editor->size.x)));
    EXPECT_EQ(shownAttr(editor->size.x - 1, row), attrOf(clStatusLi));
}

TEST_F(Drawing, ShrinkingKeepsTheCursorLineOnTheLastRow)
{
    openWide("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    place(0, 7);
    window->growTo(40, 6); // four rows
    app->pump();
    EXPECT_EQ(editor->delta.y, 4);
    EXPECT_EQ(shownRow(3).substr(0, 1), "7");
}

TEST_F(Drawing, CrossCursorCoversTheWholeViewAndMovesAway)
{
    // A view wider than 200 columns and taller than 100 rows.
    open(std::string(110, '\n'), TRect(0, 0, 240, 110), false, TPoint{250, 120});
    editor->CrossCursorInCol = editor->CrossCursorInRow = true;
    place(220, 104);
    redraw();
    const uchar cross = attrOf(clCrossCur);
    EXPECT_EQ(shownAttr(220, 0), cross);
    EXPECT_EQ(shownAttr(220, 107), cross);
    EXPECT_EQ(shownAttr(0, 104), cross);
    EXPECT_EQ(shownAttr(237, 104), cross);
    EXPECT_NE(shownAttr(220, 104), cross) << "the cursor cell itself";
    key(kbLeft);
    EXPECT_EQ(shownAttr(220, 0), attrOf(clNormal));
    EXPECT_EQ(shownAttr(219, 0), cross);
    EXPECT_EQ(shownAttr(220, 104), cross);
}

TEST_F(Drawing, HighlightedLineGoesWithTheNextMotion)
{
    openWide("a\nb\nc\n");
    editor->gotoLine(2, true);
    app->pump();
    EXPECT_EQ(shownAttr(0, 1), attrOf(clMarked));
    EXPECT_EQ(shownAttr(5, 1), attrOf(clMarked));
    key(kbDown);
    EXPECT_EQ(shownAttr(0, 1), attrOf(clNormal));
}

// Marked lines that the test owns.
class MarkList : public TCollection {
public:
    MarkList() : TCollection(4, 4) { shouldDelete = false; }
    const char *streamableName() const override { return "MarkList"; }

private:
    void writeItem(void *, opstream &) override {}
    void *readItem(ipstream &) override { return nullptr; }
};

TEST_F(Drawing, MarkedLinesTakeTheBackgroundOfTheirKind)
{
    openWide("a\nb\nc\n");
    MarkedLine breakpoint{0, 1, 2}, execution{0, 2, 3}, other{0, 0, 7};
    MarkList marks;
    for (MarkedLine *mark : {&breakpoint, &execution, &other})
        marks.insert(mark);
    EXPECT_EQ(editor->setMarkedLines(&marks), nullptr);
    EXPECT_EQ(shownAttr(3, 1) & 0xF0, attrOf(clBreak) & 0xF0);
    EXPECT_EQ(shownAttr(3, 2) & 0xF0, attrOf(clCPU) & 0xF0);
    EXPECT_EQ(shownAttr(3, 0), attrOf(clNormal));
    EXPECT_EQ(editor->setMarkedLines(nullptr), &marks);
    EXPECT_EQ(shownAttr(3, 1), attrOf(clNormal));
    EXPECT_EQ(shownAttr(3, 2), attrOf(clNormal));
}

} // namespace
