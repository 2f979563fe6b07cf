// Input-line histories: the store, recording on OK, and choosing an earlier entry.
#include <cstring>

#include "test_app.h"
#include "tvision/button.h"
#include "tvision/dialog.h"
#include "tvision/history.h"
#include "tvision/history_list.h"
#include "tvision/input_line.h"

namespace tvtest {
namespace {

constexpr ushort testHistory = 7;

class HistoryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        clearHistory();
    }
    void TearDown() override
    {
        clearHistory();
        AppTest::TearDown();
    }
    // Runs the dialog once with the queued input; returns the command and the text.
    ushort runDialog(std::string &text, bool roomGrows = false)
    {
        auto *dialog = new TDialog(TRect(10, 2, 50, 12), "Ask");
        auto *line = new TInputLine(TRect(2, 2, 30, 3), 41);
        line->setRoomGrows(roomGrows);
        dialog->insert(line);
        dialog->insert(new THistory(TRect(30, 2, 33, 3), line, testHistory));
        dialog->insert(new TButton(TRect(2, 6, 12, 8), "O~K~", cmOK, bfDefault));
        dialog->insert(new TInputLine(TRect(2, 4, 30, 5), 41));
        dialog->selectNext(false);
        ushort result = app->deskTop->execView(dialog);
        text = line->data;
        TObject::destroy(dialog);
        return result;
    }
};

TEST_F(HistoryTest, StoreKeepsNewestFirstWithoutDuplicates)
{
    historyAdd(1, "a");
    historyAdd(1, "b");
    historyAdd(2, "other list");
    historyAdd(1, "a");
    historyAdd(1, "");
    std::string longText(1000, 'x');
    historyAdd(1, longText.c_str());
    ASSERT_EQ(historyCount(1), 3);
    EXPECT_EQ(historyStr(1, 0), longText);
    EXPECT_STREQ(historyStr(1, 1), "a");
    EXPECT_STREQ(historyStr(1, 2), "b");
    EXPECT_EQ(historyStr(1, 3), nullptr);
    EXPECT_EQ(historyStr(1, -1), nullptr);
    EXPECT_EQ(historyCount(2), 1);
    EXPECT_EQ(historyCount(3), 0);
    EXPECT_EQ(historyStr(3, 0), nullptr);
}

TEST_F(HistoryTest, OkRecordsTheTextAndTheNextRunOffersIt)
{
    std::string text;
    screen->pushText("first");
    screen->pushKey(kbEnter);
    ASSERT_EQ(runDialog(text), cmOK);
    ASSERT_EQ(historyCount(testHistory), 1);
    EXPECT_STREQ(historyStr(testHistory, 0), "first");

    screen->pushText("second");
    screen->pushKey(kbEnter);
    ASSERT_EQ(runDialog(text), cmOK);

    // Down opens the list; the current text is recorded and shown first, so the
    // entry before it has the focus.
    screen->pushText("third");
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter);  // chooses "second"
    screen->pushKey(kbEnter);  // OK
    ASSERT_EQ(runDialog(text), cmOK);
    EXPECT_EQ(text, "second");
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_STREQ(historyStr(testHistory, 0), "second");
    EXPECT_STREQ(historyStr(testHistory, 1), "third");
}

TEST_F(HistoryTest, TheListShowsTheEntriesAndEscLeavesTheLine)
{
    historyAdd(testHistory, "older");
    historyAdd(testHistory, "newer");
    std::string text;
    screen->pushKey(kbDown);
    // Runs dry with the list open (the screen is kept), then Esc closes it and the
    // next dry run cancels the dialog.
    EXPECT_EQ(runDialog(text), cmCancel);
    ASSERT_EQ(app->dryScreens.size(), 2u);
    const std::string &shown = app->dryScreens[0];
    EXPECT_NE(shown.find(" newer "), std::string::npos);
    EXPECT_NE(shown.find(" older "), std::string::npos);
    EXPECT_EQ(text, "");
}

TEST_F(HistoryTest, LeavingTheLineRecordsIt)
{
    std::string text;
    screen->pushText("kept");
    screen->pushKey(kbTab);
    screen->pushKey(kbEsc);
    EXPECT_EQ(runDialog(text), cmCancel);
    ASSERT_EQ(historyCount(testHistory), 1);
    EXPECT_STREQ(historyStr(testHistory, 0), "kept");
}

// A line of 40 bytes takes an entry of 40 whole; one longer than that is refused with
// the bell, never cut, and the line keeps its text.
TEST_F(HistoryTest, AChosenEntryComesWholeOrNotAtAll)
{
    struct Case {
        std::string entry;
        std::string expected;
        int bells;
    };
    const Case cases[] = {{std::string(40, 'y'), std::string(40, 'y'), 0}, {std::string(100, 'y'), "", 1}};
    for (const Case &c : cases) {
        clearHistory();
        historyAdd(testHistory, c.entry.c_str());
        historyAdd(testHistory, "now");
        const int bellsBefore = screen->bellCount();
        std::string text;
        screen->pushKey(kbDown);
        screen->pushKey(kbEnter);
        screen->pushKey(kbEnter);
        EXPECT_EQ(runDialog(text), cmOK);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(screen->bellCount() - bellsBefore, c.bells);
    }
}

// An entry is taken whole: a line that grows takes any, one of 40 characters refuses a
// longer one with the bell and keeps its text.
TEST_F(HistoryTest, AChosenEntryIsTakenWholeOrRefused)
{
    const std::string longEntry = std::string(39, 'y') + "\xC3\xA4" + std::string(60, 'y');
    for (bool grows : {true, false}) {
        SCOPED_TRACE(grows ? "growing" : "bounded");
        clearHistory();
        historyAdd(testHistory, longEntry.c_str());
        const int bells = screen->bellCount();
        std::string text;
        screen->pushText("now");
        screen->pushKey(kbDown);
        screen->pushKey(kbEnter);
        screen->pushKey(kbEnter);
        EXPECT_EQ(runDialog(text, grows), cmOK);
        EXPECT_EQ(text, grows ? longEntry : "now");
        EXPECT_EQ(screen->bellCount() - bells, grows ? 0 : 1);
    }
}

TEST_F(HistoryTest, EntriesShowTheirCharactersUpToTheListsEdge)
{
    screen->setUtf8Text(true);   // as in a UTF-8 locale
    historyAdd(testHistory, "caf\xC3\xA9");
    // The list shows 27 cells: a character of four bytes in the last of them.
    historyAdd(testHistory, (std::string(26, 'z') + "\xF0\x90\x8C\xB0" "tail").c_str());
    std::string text;
    screen->pushKey(kbDown);
    EXPECT_EQ(runDialog(text), cmCancel);
    ASSERT_EQ(app->dryShownScreens.size(), 2u);
    const std::string &shown = app->dryShownScreens[0];
    EXPECT_NE(shown.find(" caf\u00E9  "), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::string(26, 'z') + "\U00010330"), std::string::npos) << shown;
}

} // namespace
} // namespace tvtest
