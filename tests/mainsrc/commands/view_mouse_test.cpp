/*
 * Drives an editor window with queued screen events (clicks, drags with auto-repeat events, wheel
 * buttons, a scroll bar broadcast and keys) and checks the cursor, the selection, the scroll
 * offset and the drawn attributes that result. Each test first opens its text with open(), queues
 * events on screen, and then calls app->pump() so that every queued event is handled before
 * anything is checked. The BracketHighlight fixture adds C syntax colouring, so the tests can see
 * which cells carry the bracket highlight colour.
 */
#include <gtest/gtest.h>

#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/syntax/line_scanners.h"
#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;

namespace {

const char *const text = "L00 alpha beta\nL01 alpha beta\nab\nL03\nL04\nL05\nL06\nL07\nL08\nL09\n";

TEST_F(EditorWindowTest, ClickRightOfALineEndPlacesTheCursorInVirtualSpace)
{
    open(text);
    screen->pushClick(at(16, 2));
    app->pump();
    EXPECT_EQ(cursor(), (TPoint{16, 2}));
    // The cursor keeps column 16, but the selection and its anchor collapse onto the real end of
    // "ab", two bytes after the line start.
    const uint32_t lineEnd = editor->lineStartOffset(2) + 2;
    EXPECT_EQ(editor->blockStart, lineEnd);
    EXPECT_EQ(editor->blockEnd, lineEnd);
    EXPECT_EQ(editor->selAnchor, lineEnd);
}

TEST_F(EditorWindowTest, DragBelowTheViewScrollsOneLinePerAutoEventAndExtends)
{
    open(text);
    screen->pushMouse(evMouseDown, at(2, 1), mbLeftButton);
    TEvent autoEvent;
    autoEvent.what = evMouseAuto;
    autoEvent.mouse.where = at(5, 9);
    autoEvent.mouse.buttons = mbLeftButton;
    for (int i = 0; i < 3; ++i)
        screen->pushEvent(autoEvent);
    screen->pushMouse(evMouseUp, at(5, 9), 0);
    app->pump();
    // Each of the three auto events at the row below the view scrolls by exactly one line.
    EXPECT_EQ(editor->delta.y, 3);
    EXPECT_EQ(cursor(), (TPoint{5, 6}));
    EXPECT_EQ(editor->blockStart, editor->lineStartOffset(1) + 2);
    // The cursor stays at column 5 in virtual space, while the selection end stops at the last
    // byte of the shorter line.
    EXPECT_EQ(editor->blockEnd, editor->lineStartOffset(6) + 3); // "L06" ends at column 3
}

TEST_F(EditorWindowTest, DoubleClickSelectsTheNearerWordAndTheLaterOnATie)
{
    open(text);
    struct Case {
        int column;
        uint32_t start, end;
    } cases[] = {
        {5, 4, 9},   // inside "alpha"
        {3, 4, 9},   // blank between "L00" and "alpha": a tie, the word after wins
        {15, 10, 14}, // virtual space behind "beta": only a word before
    };
    for (const Case &c : cases) {
        screen->pushClick(at(c.column, 0));
        screen->pushClick(at(c.column, 0));
        app->pump();
        EXPECT_EQ(editor->blockStart, c.start) << c.column;
        EXPECT_EQ(editor->blockEnd, c.end) << c.column;
        // Moving the clock on keeps the next case's first click from counting as a follow-up to
        // this case's double click.
        screen->advanceClock(1000);
    }
}

TEST_F(EditorWindowTest, DoubleClickOnAnEmptyTextSelectsNothing)
{
    open("");
    screen->pushClick(at(3, 1));
    screen->pushClick(at(3, 1));
    app->pump();
    // With no words in the text, the selection stays empty and does not fail.
    EXPECT_EQ(editor->blockStart, editor->blockEnd);
}

TEST_F(EditorWindowTest, WheelMovesViewAndCursorFiveLines)
{
    open(text);
    screen->pushMouse(evMouseDown, at(1, 1), mbButton5);
    app->pump();
    // Button 5 moves both the view and the cursor down five lines, and button 4 then moves them
    // back to the top.
    EXPECT_EQ(editor->delta.y, 5);
    EXPECT_EQ(editor->cursorY, 5);
    screen->pushMouse(evMouseDown, at(1, 1), mbButton4);
    app->pump();
    EXPECT_EQ(editor->delta.y, 0);
    EXPECT_EQ(editor->cursorY, 0);
}

TEST_F(EditorWindowTest, ScrollBarMovesTheView)
{
    open(text);
    editor->vScrollBar->setValue(4);
    // The editor reacts to the cmScrollBarChanged broadcast that names its own vertical bar, and
    // it takes the new delta from the bar's value.
    message(editor->owner, evBroadcast, cmScrollBarChanged, editor->vScrollBar);
    EXPECT_EQ(editor->delta.y, 4);
    EXPECT_EQ(screen->rowText(2).substr(1, 3), "L04");
}

class BracketHighlight : public EditorWindowTest {
protected:
    void openC(const std::string &source)
    {
        // A 30 by 8 window, so only six text lines are shown. The line states are rescanned before
        // drawing, because bracket matching has to know which brackets lie inside strings.
        open(source, TRect(0, 0, 30, 8));
        editor->highlightKind = 1;
        editor->scanLine = scanLineC;
        rescanLineStates(*editor);
        editor->drawView();
    }
    // Compares the cell's attribute with the colour of the clMPHighL palette entry.
    bool highlighted(int x, int y) { return screen->attrAt(at(x, y).x, at(x, y).y) == attrOf(clMPHighL); }
};

TEST_F(BracketHighlight, PairAtTheCursorIsHighlightedUntilTheCursorLeaves)
{
    // In f(a, ")"); the "(" at column 1 pairs with the ")" at column 8, and the ")" at column 6 is
    // skipped because it lies inside the string.
    openC("f(a, \")\");\n");
    key(kbRight); // onto "("
    EXPECT_TRUE(highlighted(1, 0));
    EXPECT_TRUE(highlighted(8, 0)) << "the code bracket, not the one in the string";
    EXPECT_FALSE(highlighted(6, 0));
    key(kbRight);
    EXPECT_FALSE(highlighted(1, 0));
    EXPECT_FALSE(highlighted(8, 0));
    // Once the highlight is gone, the bracket is drawn again in its ordinary symbol colour.
    EXPECT_EQ(screen->attrAt(at(8, 0).x, at(8, 0).y), attrOf(clSymbol));
}

// The bracket under the cursor of a new editor is checked afresh, also when the new editor
// takes the memory of one closed at the same cursor position.
TEST_F(BracketHighlight, ANewEditorChecksTheBracketUnderItsCursor)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (app) {
            // Destroying the whole application between rounds lets the next editor be built where
            // the old one was.
            TObject::destroy(app);
            app = nullptr;
        }
        openC("f(a);\n");
        key(kbRight);
        EXPECT_TRUE(highlighted(1, 0));
    }
}

TEST_F(BracketHighlight, BracketsInStringsPairWithBracketsInStrings)
{
    // Columns: the "(" inside the first string is at 3, the ")" inside the second string is at 8,
    // and the code ")" is at 10.
    openC("g(\"(\", \")\");\n");
    place(2, 0);
    key(kbRight); // onto the "(" inside the first string
    EXPECT_TRUE(highlighted(3, 0));
    EXPECT_TRUE(highlighted(8, 0));
    EXPECT_FALSE(highlighted(10, 0));
}

TEST_F(BracketHighlight, NoPartnerOrAPartnerOutsideTheViewHighlightsNothing)
{
    openC("[x)\n(\n\n\n\n\n\n\n\n)\n");
    key(kbHome);
    EXPECT_FALSE(editor->pairShown);
    EXPECT_FALSE(highlighted(0, 0));
    key(kbDown); // onto "(", whose partner lies below the six shown lines
    EXPECT_FALSE(editor->pairShown);
    EXPECT_FALSE(highlighted(0, 1));
}

} // namespace
