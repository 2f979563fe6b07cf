// The standard message and input boxes: layout, titles, buttons and results.
#include <cstring>

#include "test_app.h"
#include "tvision/msg_box.h"
#include "tvision/window.h"

namespace tvtest {
namespace {

using MessageBoxTest = AppTest;

// The box is 40 x 9, centred by the desktop's size and run on the application:
// screen rows 7 to 15, columns 20 to 59.
constexpr int boxLeft = 20;
constexpr int boxTop = 7;

std::string rowOf(const std::string &screenText, int y)
{
    size_t start = 0;
    for (int i = 0; i < y; ++i)
        start = screenText.find('\n', start) + 1;
    return screenText.substr(start, screenText.find('\n', start) - start);
}

TEST_F(MessageBoxTest, TitlesFollowTheKind)
{
    struct Case {
        ushort kind;
        const char *title;
    };
    const Case cases[] = {
        {mfWarning, "Warning"}, {mfError, "Error"}, {mfInformation, "Information"}, {mfConfirmation, "Confirm"}};
    for (const Case &c : cases) {
        app->dryScreens.clear();
        EXPECT_EQ(messageBox("Text", c.kind | mfOKButton), cmCancel);  // closed by Esc
        ASSERT_EQ(app->dryScreens.size(), 1u);
        std::string top = rowOf(app->dryScreens[0], boxTop).substr(boxLeft, 40);
        std::string title = std::string(" ") + c.title + " ";
        EXPECT_EQ(top.substr((40 - title.size()) / 2, title.size()), title);
    }
}

TEST_F(MessageBoxTest, TheWindowInFrontKeepsItsCommandsAfterABox)
{
    auto *window = new TWindow(TRect(0, 0, 30, 10), "Front", 1);
    TProgram::deskTop->insert(window);
    window->select();
    ASSERT_TRUE(TView::commandEnabled(cmClose));
    messageBox("Text", mfError | mfOKButton);
    EXPECT_TRUE(TView::commandEnabled(cmClose));
    EXPECT_TRUE(TView::commandEnabled(cmZoom));
}

TEST_F(MessageBoxTest, ButtonsAreCentredOnTheThirdRowFromTheBottom)
{
    struct Case {
        ushort buttons;
        std::string row;  // columns 2 to 37 of the box's row 6
    };
    const Case cases[] = {
        {mfOKButton, "                 OK   \xDC             "},
        {mfOKCancel, "           OK   \xDC    Cancel \xDC       "},
        {mfYesNoCancel, "    Yes   \xDC      No   \xDC    Cancel \xDC "},
    };
    for (const Case &c : cases) {
        app->dryScreens.clear();
        messageBox("Question", mfConfirmation | c.buttons);
        ASSERT_EQ(app->dryScreens.size(), 1u);
        std::string row = rowOf(app->dryScreens[0], boxTop + 6).substr(boxLeft + 2, 36);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(MessageBoxTest, TextWrapsInsideTheBox)
{
    messageBox("A message long enough to need a second line", mfError | mfOKButton);
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_EQ(rowOf(app->dryScreens[0], boxTop + 2).substr(boxLeft + 3, 34), "A message long enough to need a   ");
    EXPECT_EQ(rowOf(app->dryScreens[0], boxTop + 3).substr(boxLeft + 3, 34), "second line                       ");
}

TEST_F(MessageBoxTest, CentredLinesAndFormattedText)
{
    messageBox(mfInformation | mfOKButton, "\x03%s %d", "Line", 7);
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_EQ(rowOf(app->dryScreens[0], boxTop + 2).substr(boxLeft + 3, 34), "              Line 7              ");
}

TEST_F(MessageBoxTest, ButtonsGiveTheirCommands)
{
    screen->pushKey(kbEnter);  // the first button has the focus
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesNoCancel), cmYes);
    screen->pushKey(alt(kbN));
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesNoCancel), cmNo);
    screen->pushKey(kbN, 'n');  // a plain hot-key letter works in the buttons' post-process turn
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesNoCancel), cmNo);
    screen->pushKey(kbTab);
    screen->pushKey(kbEnter);
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesNoCancel), cmNo);
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(MessageBoxTest, InputBoxReturnsTheEditedTextOnOk)
{
    char buffer[21] = "start";
    screen->pushKey(kbEnd);
    screen->pushText("ed");
    screen->pushKey(kbEnter);
    EXPECT_EQ(inputBox("Title", "~T~ext", buffer, sizeof buffer), cmOK);
    EXPECT_STREQ(buffer, "started");
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(MessageBoxTest, InputBoxLeavesTheTextOnCancel)
{
    char buffer[21] = "start";
    screen->pushText("gone");
    screen->pushKey(kbEsc);
    EXPECT_EQ(inputBox("Title", "~T~ext", buffer, sizeof buffer), cmCancel);
    EXPECT_STREQ(buffer, "start");
}

TEST_F(MessageBoxTest, InputBoxLayout)
{
    char buffer[21] = "value";
    inputBox("Title", "~T~ext", buffer, sizeof buffer);
    ASSERT_EQ(app->dryScreens.size(), 1u);
    // 60 x 8 at (10, 7). Label at column 2, the line from column 4 + 6.
    const std::string &s = app->dryScreens[0];
    EXPECT_NE(rowOf(s, 7).find(" Title "), std::string::npos);
    EXPECT_EQ(rowOf(s, 9).substr(10 + 2, 16), " Text    value  ");
    EXPECT_EQ(rowOf(s, 11).substr(10 + 36, 22), "    OK   \xDC    Cancel \xDC");
}

TEST_F(MessageBoxTest, InputBoxKeepsToTheCallersLimit)
{
    char buffer[6] = "abc";
    screen->pushKey(kbEnd);
    screen->pushText("defgh");
    screen->pushKey(kbEnter);
    EXPECT_EQ(inputBox("T", "L", buffer, sizeof buffer), cmOK);
    EXPECT_STREQ(buffer, "abcde");
}

} // namespace
} // namespace tvtest
