/*
 * Tests the watch window against gdb running the views fixture. The fixture checks that
 * WatchExpressionTexts (the saved list) and the viewer's lines stay in step through adds, edits,
 * deletes and closes. It counts gdb commands to show which watches are evaluated. Each test starts
 * with no saved watches and with watchWindowBounds set to (-1, -1, -1, -1), and TearDown empties
 * the list again after the base has stopped gdb.
 */
#include "debugger/views/watches.h"

#include "debugger/front_end_hooks.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/config_file.h"
#include "debugger/session_state.h"

#include "tests/debugger/views_test_app.h"

#include <cstring>
#include <random>

namespace {

using viewtest::ViewsTest;

class Watches : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        watchExpressions.clear();
        // Resets the remembered bounds so a first opening takes its default place.
        watchWindowBounds = TRect(-1, -1, -1, -1);
    }
    void TearDown() override
    {
        ViewsTest::TearDown();
        watchExpressions.clear();
    }
    std::vector<std::string> saved() const { return WatchExpressionTexts(); }
    void command(ushort command)
    {
        // Sends the command to the app and pumps so it is handled before the test looks.
        message(app, evCommand, command, nullptr);
        app->pump();
    }
};

TEST_F(Watches, FirstOpeningCoversTheDesktopsBottomLinesAndShowsOneEmptyLine)
{
    OpenWatchWindow();
    app->pump();
    ASSERT_NE(watchWindow, nullptr);
    TRect desk = app->deskTop->getExtent();
    // The desktop extent is local, so its 23 rows give a top of 23 - 7 = 16, which is screen row
    // 17 below the menu bar, where the frame shows "Watch".
    EXPECT_EQ(watchWindow->getBounds(), TRect(desk.a.x, desk.b.y - 7, desk.b.x, desk.b.y));
    EXPECT_NE(row(17).find("Watch"), std::string::npos) << screenText();
    // Range 1 is just the empty line that follows the watches.
    EXPECT_EQ(watchViewer->range, 1);

    // Enter, edit and delete on the empty line do nothing.
    key(kbEnter);
    command(cmEditWatch);
    command(cmDeleteWatch);
    EXPECT_EQ(watchViewer->range, 1);
    EXPECT_TRUE(saved().empty());

    // A second open brings the same window to the front.
    TWindow *first = watchWindow;
    OpenWatchWindow();
    EXPECT_EQ(watchWindow, first);
}

TEST_F(Watches, SavedWatchesShowInOrderAndEditsReachTheSavedList)
{
    for (const char *expression : {"sample.a", "counter", "nosuchname"})
        AddWatch(expression, false);
    // Adding with false only saves the expression and opens no window.
    EXPECT_EQ(watchWindow, nullptr);
    runTo("twice");
    OpenWatchWindow();
    app->pump();
    // At twice, sample.a is 1 and counter is 0; a name gdb cannot evaluate shows "not available".
    int first = rowWith("sample.a: 1");
    ASSERT_GT(first, 0) << screenText();
    EXPECT_NE(row(first + 1).find("counter: 0"), std::string::npos) << screenText();
    EXPECT_NE(row(first + 2).find("nosuchname: not available"), std::string::npos) << screenText();

    // Replaces the middle watch in place, and the saved list changes at once, before any pump.
    watchViewer->changeWatch(1, "sample.e");
    EXPECT_EQ(saved(), (std::vector<std::string>{"sample.a", "sample.e", "nosuchname"}));
    app->pump();
    EXPECT_NE(row(first + 1).find("sample.e: 4"), std::string::npos) << screenText();

    watchViewer->focusItem(1);
    // Deleting the focused line closes the gap, so nosuchname moves up one row.
    command(cmDeleteWatch);
    EXPECT_EQ(saved(), (std::vector<std::string>{"sample.a", "nosuchname"}));
    EXPECT_NE(row(first + 1).find("nosuchname: not available"), std::string::npos) << screenText();

    // Adding with the focus on the first line still appends after the last watch.
    watchViewer->focusItem(0);
    AddWatch("counter + 1", true);
    EXPECT_EQ(saved(), (std::vector<std::string>{"sample.a", "nosuchname", "counter + 1"}));
    app->pump();
    EXPECT_NE(row(first + 2).find("counter + 1: 1"), std::string::npos) << screenText();
    // Three watches plus the empty line.
    EXPECT_EQ(watchViewer->range, 4);
}

TEST_F(Watches, OpeningEvaluatesEachSavedWatchOnceAndAStopOnceMore)
{
    runTo("twice");
    for (int k = 0; k < 30; ++k)
        AddWatch(("counter + " + std::to_string(k)).c_str(), false);
    AddWatch("nosuchname", false);
    // 31 watches give 31 gdb commands, one per watch, both on opening and on a refresh.
    unsigned long before = GdbCommandCount();
    OpenWatchWindow();
    EXPECT_EQ(GdbCommandCount() - before, 31u);
    app->pump();
    EXPECT_NE(rowWith("counter + 0: 0"), -1) << screenText();
    EXPECT_NE(rowWith("counter + 1: 1"), -1) << screenText();
    before = GdbCommandCount();
    RefreshDebugViews();
    EXPECT_EQ(GdbCommandCount() - before, 31u);
    app->pump();
    EXPECT_NE(rowWith("counter + 1: 1"), -1) << screenText();
    // The last watch fails on its own; the others keep their values.
    watchViewer->focusItem(30);
    EXPECT_NE(rowWith("nosuchname: not available"), -1) << screenText();
}

TEST_F(Watches, AnEmptyWatchHasNoValueEvenAfterAnotherOne)
{
    pelix::test::TempDir dir;
    // The blank line in the section becomes an empty watch, as the saved list shows.
    std::string config = dir.write("session.pxd", "[WATCHES]\nsample.e\n\ncounter\n");
    ConfigSettings settings;
    ASSERT_TRUE(LoadConfigFile(config, settings));
    for (const std::string &expression : settings.watches)
        AddWatch(expression.c_str(), false);
    AddWatch("  ", false);
    ASSERT_EQ(saved(), (std::vector<std::string>{"sample.e", "", "counter", "  "}));
    runTo("twice");
    unsigned long before = GdbCommandCount();
    OpenWatchWindow();
    app->pump();
    // Of the four saved entries, "" and "  " are not sent, so two commands go to gdb; both still
    // show "not available".
    EXPECT_EQ(GdbCommandCount() - before, 2u);   // the empty ones are not asked for
    int first = rowWith("sample.e: 4");
    ASSERT_GT(first, 0) << screenText();
    EXPECT_NE(row(first + 1).find(": not available"), std::string::npos) << screenText();
    EXPECT_NE(row(first + 2).find("counter: 0"), std::string::npos) << screenText();
    EXPECT_NE(row(first + 3).find("  : not available"), std::string::npos) << screenText();
}

TEST_F(Watches, EnterOffersTheExpressionForEditing)
{
    runTo("twice");
    AddWatch("sample.a", true);
    app->pump();
    // The keys are queued first; the edit box opened by Enter takes the text and the second Enter
    // during one pump.
    screen->pushKey(kbEnter);
    screen->pushText("sample.e");
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_EQ(saved(), (std::vector<std::string>{"sample.e"}));
    EXPECT_NE(rowWith("sample.e: 4"), -1) << screenText();
}

// A watch longer than any old line, with a character across byte 255, comes back whole
// from an edit left unchanged; getExpression cuts only between characters.
TEST_F(Watches, AnEditLeftUnchangedKeepsALongWatchWhole)
{
    screen->setUtf8Text(true);
    // "sizeof(\"" is padded with 'a' to 254 bytes, so the first of the 30 two-byte characters
    // takes bytes 254 and 255, and the whole expression is 316 bytes.
    std::string expression = "sizeof(\"";
    while (expression.size() < 254)
        expression += 'a';
    for (int i = 0; i < 30; ++i)
        expression += "\xC3\xA4";
    expression += "\")";
    AddWatch(expression.c_str(), true);
    app->pump();
    screen->pushKey(kbEnter);
    // Two Enters open the edit box and accept it unchanged, and the whole 316 bytes are saved.
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_EQ(saved(), (std::vector<std::string>{expression}));

    char cut[300];
    // With at most 255 bytes, cutting at 255 would split the character at bytes 254 and 255, so
    // the copy stops at 254.
    watchViewer->getExpression(0, cut, 255);
    EXPECT_EQ(std::string(cut), expression.substr(0, 254));
}

TEST_F(Watches, TheAddDialogAppendsTheTypedExpression)
{
    // The Enter queued before the dialog accepts the text it was given; the Esc queued later
    // cancels, so "ignored" is not added.
    screen->pushKey(kbEnter);
    AddWatchDialog("counter");
    EXPECT_EQ(saved(), (std::vector<std::string>{"counter"}));
    // Adding through the dialog opens the viewer.
    ASSERT_NE(watchViewer, nullptr);
    screen->pushKey(kbEsc);
    AddWatchDialog("ignored");
    EXPECT_EQ(saved(), (std::vector<std::string>{"counter"}));
}

TEST_F(Watches, AddingOpensTheWindowOnceWithTheEarlierWatches)
{
    AddWatch("sample.a", false);
    AddWatch("counter", true);
    ASSERT_NE(watchViewer, nullptr);
    // The earlier watch, the new one and the empty line give 3.
    EXPECT_EQ(watchViewer->range, 3);
    char expression[20];
    // Only 3 characters are copied, so "counter" becomes "cou".
    watchViewer->getExpression(1, expression, 3);
    EXPECT_STREQ(expression, "cou");
}

// Whatever the user adds, edits, deletes or reopens, the window shows the session's list
// (what the configuration file saves), each line with its own expression's value.
TEST_F(Watches, TheWindowAlwaysShowsTheSessionsListWithEachExpressionsValue)
{
    runTo("twice");   // counter is 0, so "counter + k" is k
    // A fixed seed makes each failing step repeat, and the message names the step and what it did.
    std::mt19937 random(20);
    std::vector<std::string> expected;
    int next = 0;
    auto fresh = [&] { return "counter + " + std::to_string(next++); };
    // Can return expected.size(), the empty line, where an edit or delete changes nothing in
    // expected.
    auto someLine = [&] { return int(random() % (expected.size() + 1)); };   // the empty one too
    for (int step = 0; step < 80; ++step) {
        std::string did;
        // Cases 0 and 1 both add, so adding has twice the weight of each other action.
        switch (random() % 5) {
        case 0:
        case 1: {
            std::string expression = fresh();
            bool open = random() % 2;
            AddWatch(expression.c_str(), open);
            expected.push_back(expression);
            did = "add " + expression + (open ? " (opening)" : "");
            break;
        }
        case 2: {
            OpenWatchWindow();
            int line = someLine();
            std::string expression = fresh();
            watchViewer->focusItem(line);
            screen->pushKey(kbEnter);
            screen->pushText(expression);
            screen->pushKey(kbEnter);
            app->pump();
            if (line < int(expected.size()))
                expected[size_t(line)] = expression;
            did = "edit line " + std::to_string(line) + " to " + expression;
            break;
        }
        case 3: {
            OpenWatchWindow();
            int line = someLine();
            watchViewer->focusItem(line);
            command(cmDeleteWatch);
            if (line < int(expected.size()))
                expected.erase(expected.begin() + line);
            did = "delete line " + std::to_string(line);
            break;
        }
        case 4:
            if (watchWindow) {
                message(watchWindow, evCommand, cmClose, nullptr);
                app->pump();
            }
            did = "close";
            break;
        }
        ASSERT_EQ(saved(), expected) << "step " << step << ": " << did;
        // After a close the viewer is gone and only the saved list can be checked.
        if (!watchViewer)
            continue;
        ASSERT_EQ(watchViewer->range, int(expected.size()) + 1) << "step " << step << ": " << did;
        for (size_t i = 0; i <= expected.size(); ++i) {
            char text[100];
            watchViewer->getText(text, int(i), int(sizeof text) - 1);
            // "counter + " is 10 characters, so substr(10) is k, which is the value shown while
            // counter is 0. For example, "counter + 12" must read "counter + 12: 12".
            std::string shown = i < expected.size() ? expected[i] + ": " + expected[i].substr(10) : "";
            ASSERT_EQ(text, shown) << "step " << step << ": " << did << ", line " << i;
        }
    }
}

TEST_F(Watches, ReopeningUsesTheLastBounds)
{
    OpenWatchWindow();
    TRect moved(5, 3, 50, 12);
    watchWindow->locate(moved);
    message(watchWindow, evCommand, cmClose, nullptr);
    app->pump();
    // Closing clears both globals.
    EXPECT_EQ(watchWindow, nullptr);
    EXPECT_EQ(watchViewer, nullptr);
    OpenWatchWindow();
    // The bounds the window had when closed are used again on reopening.
    EXPECT_EQ(watchWindow->getBounds(), TRect(5, 3, 50, 12));
}

TEST_F(Watches, WideValuesScrollSidewaysWithHomeAndEnd)
{
    runTo("twice");
    AddWatch("sample", true);
    app->pump();
    TScrollBar *bar = watchViewer->hScrollBar;
    // "sample: {a = 1, b = {c = 2, d = 3}, e = 4}" is 42 characters.
    EXPECT_EQ(bar->maxVal, 0);
    watchWindow->growTo(30, 7);
    // Recomputes the values and the bar's range for the narrower width.
    watchViewer->updateValues();
    ASSERT_GT(bar->maxVal, 0);
    key(kbEnd);
    EXPECT_EQ(bar->value, bar->maxVal);
    key(kbHome);
    EXPECT_EQ(bar->value, 0);
}

} // namespace
