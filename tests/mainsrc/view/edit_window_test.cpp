/*
 * Tests the editor window inside a test application. Each test opens the thirty-line fixture text,
 * sets the cursor and view, then sends keys or calls window methods. It then checks the cursor,
 * view offset, scroll bars, indicator text and screen. One table of navigation cases runs through
 * a single parameterised check. The state-record tests store a window's state, destroy the
 * application, open a new one at another screen size and restore the record there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;
using tvtest::ctrl;
using tvtest::shift;

namespace {

// Thirty lines "Lnn alpha beta" (14 columns); line 2 is "ab".
std::string fixtureText()
{
    std::string text;
    for (int i = 0; i < 30; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, i == 2 ? "ab\n" : "L%02d alpha beta\n", i);
        text += line;
    }
    return text;
}

// start and cursor are {column, line}. startDeltaY is the first shown line before the key. delta
// is the expected view offset {columns, lines} after it.
struct NavigationCase {
    const char *name;
    TPoint start;
    int startDeltaY;
    ushort key;
    TPoint cursor;
    TPoint delta;
};

// Google Test prints a parameter in failure messages through PrintTo, so only the case name is
// shown.
void PrintTo(const NavigationCase &c, std::ostream *os) { *os << c.name; }

class NavigationKeys : public EditorWindowTest, public ::testing::WithParamInterface<NavigationCase> {};

// The window is 20x6: the editor shows 18 columns and 4 lines.
const NavigationCase navigationCases[] = {
    {"RightMovesOneColumn", {0, 0}, 0, kbRight, {1, 0}, {0, 0}},
    {"LeftStopsAtColumnZero", {0, 5}, 2, kbLeft, {0, 5}, {0, 2}},
    {"LeftMovesOneColumn", {3, 5}, 2, kbLeft, {2, 5}, {0, 2}},
    {"EndGoesBehindTheLastCharacter", {0, 0}, 0, kbEnd, {14, 0}, {0, 0}},
    {"HomeGoesToColumnZero", {9, 1}, 0, kbHome, {0, 1}, {0, 0}},
    {"DownKeepsTheColumnInVirtualSpace", {10, 1}, 0, kbDown, {10, 2}, {0, 0}},
    {"DownScrollsAtTheLastRow", {0, 3}, 0, kbDown, {0, 4}, {0, 1}},
    {"UpStopsOnTheFirstLine", {0, 0}, 0, kbUp, {0, 0}, {0, 0}},
    {"UpScrollsAtTheFirstRow", {0, 4}, 4, kbUp, {0, 3}, {0, 3}},
    {"PageDownMovesHeightLessOne", {0, 0}, 0, kbPgDn, {0, 3}, {0, 3}},
    {"PageUpMovesHeightLessOne", {0, 10}, 8, kbPgUp, {0, 7}, {0, 5}},
    {"PageUpAtTheTop", {4, 1}, 0, kbPgUp, {4, 0}, {0, 0}},
    {"WordRightToTheNextWord", {0, 0}, 0, ctrl(kbRight), {4, 0}, {0, 0}},
    {"WordRightAtLineEndToNextLine", {14, 0}, 0, ctrl(kbRight), {0, 1}, {0, 0}},
    {"WordLeftToTheWordStart", {6, 0}, 0, ctrl(kbLeft), {4, 0}, {0, 0}},
    {"WordLeftAtLineStartToPreviousEnd", {0, 1}, 0, ctrl(kbLeft), {14, 0}, {0, 0}},
    {"CtrlHomeToTheFirstShownLine", {3, 6}, 4, ctrl(kbHome), {3, 4}, {0, 4}},
    {"CtrlEndToTheLastShownLine", {3, 4}, 4, ctrl(kbEnd), {3, 7}, {0, 4}},
    {"CtrlPgUpToTheTextStart", {5, 10}, 8, ctrl(kbPgUp), {0, 0}, {0, 0}},
    {"CtrlPgDnToTheTextEnd", {0, 0}, 0, ctrl(kbPgDn), {14, 29}, {0, 26}},
};

TEST_P(NavigationKeys, MoveCursorAndView)
{
    const NavigationCase &c = GetParam();
    open(fixtureText());
    place(c.start.x, c.start.y, c.startDeltaY);
    key(c.key);
    EXPECT_EQ(cursor(), c.cursor);
    EXPECT_EQ(editor->delta, c.delta);
    EXPECT_EQ(editor->vScrollBar->value, c.delta.y);
    EXPECT_EQ(editor->hScrollBar->value, c.delta.x);
    char expected[32];
    // The indicator is one-based. Cursor {14,29} must appear as " 30:15 ".
    std::snprintf(expected, sizeof expected, " %d:%d ", c.cursor.y + 1, c.cursor.x + 1);
    std::string shown = indicatorText();
    // The colon sits at index 8 for every case, whatever the width of the line number.
    EXPECT_EQ(shown.find(':'), 8u) << shown;
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    // The hardware cursor follows.
    EXPECT_EQ(screen->cursorPos(), at(c.cursor.x - c.delta.x, c.cursor.y - c.delta.y));
}

// The case name becomes the test name, so every name in the table must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(EditWindow, NavigationKeys, ::testing::ValuesIn(navigationCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Screen row 2 shows the first text line, and substr(1, 18) skips the frame column. The horizontal
// maximum is the 80-column limit less the 18 shown columns, 62. The vertical maximum is the line
// count, 30.
TEST_F(EditorWindowTest, ShowsTheTextAndFrameParts)
{
    open(fixtureText());
    EXPECT_EQ(screen->rowText(2).substr(1, 18), "L00 alpha beta    ");
    EXPECT_EQ(screen->rowText(4).substr(1, 18), "ab                ");
    EXPECT_TRUE(editor->hScrollBar->getState(sfVisible));
    EXPECT_TRUE(editor->vScrollBar->getState(sfVisible));
    EXPECT_EQ(editor->vScrollBar->maxVal, 30);
    EXPECT_EQ(editor->hScrollBar->maxVal, 80 - 18);
    EXPECT_EQ(window->getTitle(0), path);
}

TEST_F(EditorWindowTest, CharRightIntoVirtualSpaceScrollsSideways)
{
    open(fixtureText());
    place(17, 2);
    key(kbRight);
    EXPECT_EQ(cursor(), (TPoint{18, 2}));
    EXPECT_EQ(editor->delta.x, 1);
    EXPECT_EQ(editor->hScrollBar->value, 1);
}

// Inserting a second window selects it, and pump lets the first window react by hiding its scroll
// bars and indicator. The new window has no file name and shows "Untitled". Selecting the first
// window again shows them again.
TEST_F(EditorWindowTest, InactiveWindowHidesScrollBarsAndIndicator)
{
    open(fixtureText());
    auto *other = new TCEditWindow(TRect(30, 0, 60, 10), nullptr, 2, false);
    app->deskTop->insert(other);
    app->pump();
    EXPECT_FALSE(editor->vScrollBar->getState(sfVisible));
    EXPECT_FALSE(editor->indicator->getState(sfVisible));
    EXPECT_STREQ(other->getTitle(0), "Untitled");
    window->select();
    app->pump();
    EXPECT_TRUE(editor->vScrollBar->getState(sfVisible));
    EXPECT_TRUE(editor->indicator->getState(sfVisible));
}

// While clipboardEditor points at this editor, the title reads "Clipboard" and close only hides
// the window. The pointer is restored before the second close, so that close removes the window
// from the desktop.
TEST_F(EditorWindowTest, ClipboardWindowIsOnlyHiddenWhenClosed)
{
    open(fixtureText());
    TCEditor *before = TCEditor::clipboardEditor;
    TCEditor::clipboardEditor = editor;
    EXPECT_STREQ(window->getTitle(0), "Clipboard");
    window->close();
    EXPECT_FALSE(window->getState(sfVisible));
    EXPECT_TRUE(isOnDesktop());
    TCEditor::clipboardEditor = before;
    window->close();
    EXPECT_FALSE(isOnDesktop());
}

TEST_F(EditorWindowTest, WindowCannotShrinkBelowItsLimits)
{
    open(fixtureText());
    TPoint min, max;
    window->sizeLimits(min, max);
    EXPECT_EQ(min, (TPoint{24, 6}));
}

// cursorY 12345677 and cursorX 55 are shown one-based as 12345678:56. With eight digits the text
// starts at the first cell and no read-only mark fits. With four digits, cell 0 holds 'R'.
TEST_F(EditorWindowTest, IndicatorMarksReadOnlyAndLongNumbersStayInside)
{
    open(fixtureText(), TRect(0, 0, 30, 8), true);
    editor->modified = true;
    editor->cursorY = 12345677;
    editor->cursorX = 55;
    editor->indicator->drawView();
    std::string shown = indicatorText();
    EXPECT_EQ(shown, " 12345678:56 \xCD");
    editor->cursorY = 1233;
    editor->indicator->drawView();
    shown = indicatorText();
    EXPECT_EQ(shown[0], 'R');
    EXPECT_EQ(shown.substr(3, 10), " 1234:56 \xCD");
}

// The unconsumed key keeps evKeyDown for other views. bufLen is the fixture size plus 30 because
// each of the 30 LF lines is held with CR LF.
TEST_F(EditorWindowTest, TypedCharacterOfReadOnlyEditorIsNotConsumed)
{
    open(fixtureText(), TRect(0, 0, 20, 6), true);
    TEvent event = keyDownEvent(kbA, 'a');
    editor->handleEvent(event);
    EXPECT_EQ(event.what, evKeyDown);
    EXPECT_EQ(editor->bufLen, fixtureText().size() + 30); // CR LF lines, unchanged
}

} // namespace

namespace {

// The screen grows from 80x25 to 160x50, doubling each size. Bounds (10,5,50,20) must therefore
// come back as (20,10,100,40). The cursor, sizes and packed options, including loUseTabs, must
// survive the round trip. The first application is destroyed before the second opens.
TEST_F(EditorWindowTest, TheStateRecordTakesTheWindowToAnotherScreenSizeInProportion)
{
    open(fixtureText(), TRect(10, 5, 50, 20), false, TPoint{80, 25});
    place(6, 12);
    editor->TabSize = 4;
    editor->IndentSize = 2;
    editor->WrapCol = 70;
    editor->applyLocalOptions(editor->packLocalOptions() | loUseTabs, false);
    uint8_t record[TCEditWindow::stateSize];
    window->storeState(record);
    EXPECT_EQ(record[0], 6);
    EXPECT_EQ(record[2], 0xFF) << "no highlighting";
    const uint32_t options = editor->packLocalOptions();
    TObject::destroy(app);

    open(fixtureText(), TRect(0, 0, 30, 10), false, TPoint{160, 50});
    ASSERT_TRUE(window->restoreState(record, sizeof record));
    EXPECT_EQ(window->getBounds(), TRect(20, 10, 100, 40));
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{6, 12}));
    EXPECT_EQ(editor->TabSize, 4u);
    EXPECT_EQ(editor->IndentSize, 2u);
    EXPECT_EQ(editor->WrapCol, 70u);
    EXPECT_EQ(editor->packLocalOptions(), options);
}

// The store above writes 6 in byte 0. Versions 0 and 7 are refused.
TEST_F(EditorWindowTest, AShortOrUnusableStateRecordFallsBackToDefaultsOrIsRefused)
{
    open(fixtureText(), TRect(0, 0, 30, 10));
    uint8_t record[TCEditWindow::stateSize];
    window->storeState(record);
    for (uint8_t version : {uint8_t(0), uint8_t(7)}) {
        uint8_t other[TCEditWindow::stateSize];
        std::memcpy(other, record, sizeof other);
        other[0] = version;
        EXPECT_FALSE(window->restoreState(other, sizeof other)) << int(version);
    }

    // A record that ends before the sizes: they take the class defaults; a tab size
    // the drawing cannot take is cut to the largest it can.
    editor->TabSize = 3;
    record[32] = 200;
    // Byte 32 lies inside the 36-byte prefix and carries the tab size. The 200 written there comes
    // back clamped to 31.
    EXPECT_TRUE(window->restoreState(record, 36));
    EXPECT_EQ(editor->TabSize, 31u);
    EXPECT_EQ(editor->IndentSize, EditorText::classDefaults.IndentSize);
    EXPECT_EQ(editor->WrapCol, EditorText::classDefaults.WrapCol);
}

} // namespace
