// The standard message and input boxes: layout, titles, buttons and results.
#include <algorithm>
#include <cstring>

#include "test_app.h"
#include "tvision/message_layout.h"
#include "tvision/msg_box.h"
#include "tvision/utf8_text.h"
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

// The top row of a box centred as message boxes are, kept below the menu bar.
int topOf(TPoint box) { return std::max((23 - box.y) / 2, 1); }

// What a box centred on the 80 x 23 desktop shows of its text: the text area's rows,
// their trailing blanks dropped, one after another.
std::string shownText(const std::string &screenText, TPoint box, int extraRows)
{
    const int left = (80 - box.x) / 2, top = topOf(box);
    std::string text;
    for (int y = top + 2; y < top + box.y - 3 - extraRows; ++y) {
        std::string row = rowOf(screenText, y).substr(size_t(left + 3), size_t(box.x - 5));
        text += row.substr(0, row.find_last_not_of(' ') + 1);
    }
    return text;
}

// A box grows taller, then wider, up to the desktop, to show a long path whole; a path
// even that box cannot hold loses its middle and keeps both ends.
TEST_F(MessageBoxTest, ALongTextGrowsTheBoxOrLosesItsMiddle)
{
    struct Case {
        size_t length;
        ushort extra;
        TPoint box;
        bool whole;
    };
    const Case cases[] = {
        {150, 0, {40, 10}, true},                 // five rows of 35
        {150, mfDontShowAgain, {40, 12}, true},   // the same over the check box
        {681, 0, {43, 23}, true},                 // 18 rows of 38
        {5000, 0, {80, 23}, false},               // 18 rows of 75, the middle cut
    };
    for (const Case &c : cases) {
        const std::string path = std::string(c.length - 7, 'd') + "/name.c";
        app->dryScreens.clear();
        messageBox(path.c_str(), mfError | mfOKButton | c.extra);
        ASSERT_EQ(app->dryScreens.size(), 1u) << c.length;
        const std::string shown = shownText(app->dryScreens[0], c.box, c.extra ? 2 : 0);
        const std::string top = rowOf(app->dryScreens[0], topOf(c.box));
        EXPECT_NE(top.find(" Error "), std::string::npos) << c.length << "\n" << app->dryScreens[0];
        if (c.whole) {
            EXPECT_EQ(shown, path) << c.length << "\n" << app->dryScreens[0];
        } else {
            EXPECT_EQ(shown.size(), 75u * 18) << app->dryScreens[0];
            EXPECT_EQ(shown.substr(0, 10), path.substr(0, 10));
            EXPECT_NE(shown.find("d...d"), std::string::npos) << shown;
            EXPECT_TRUE(shown.ends_with("d/name.c")) << shown;
        }
    }
}

bool wholeCharacters(const std::string &text)
{
    char32_t character;
    for (size_t at = 0; at < text.size();) {
        const int length = decodeUtf8(std::string_view(text).substr(at), character);
        if (length == 0)
            return false;
        at += size_t(length);
    }
    return true;
}

// Whatever the cut's place among two-byte characters, both ends keep whole characters.
TEST(MessageLayout, TheMiddleCutFallsBetweenCharacters)
{
    const std::string repeated = "d\xC3\xAFr/";   // "dïr/": five bytes
    for (const std::string lead : {"", "x", "xy", "xyz", "wxyz"}) {
        std::string text = lead;
        while (text.size() < 6000)
            text += repeated;
        text += "f\xC3\xAFle.c";
        const TMessageLayout layout = layoutMessage({40, 9}, {80, 23}, 0, text);
        EXPECT_EQ(layout.size, (TPoint{80, 23}));
        EXPECT_TRUE(wholeCharacters(layout.text)) << lead;
        EXPECT_TRUE(layout.text.ends_with("/f\xC3\xAFle.c")) << lead;
        EXPECT_EQ(layout.text.substr(0, lead.size() + 5), text.substr(0, lead.size() + 5));
        EXPECT_NE(layout.text.find(messageCutMark), std::string::npos);
        EXPECT_LE(wrappedRows(layout.text, 75), 18);
        EXPECT_GE(layout.text.size(), 75u * 17) << "the box is filled";
    }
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
