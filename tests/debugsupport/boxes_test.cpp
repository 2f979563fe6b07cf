// The standard boxes on the in-memory screen (80 x 25: the desktop is rows 1 to 23).
#include <sstream>
#include <string>

#include "debugsupport/history_ids.h"
#include "debugsupport/standard_boxes.h"
#include "tests/tvision/test_app.h"
#include "tvision/history_list.h"
#include "tvision/input_line.h"
#include "tvision/msg_box.h"
#include "tvision/pstream.h"
#include "tvision/validator.h"

namespace {

using tvtest::AppTest;

std::string rowOf(const std::string &shot, int y)
{
    // Each row of a shot ends at a newline; for the last row find gives npos, and substr then runs
    // to the end.
    size_t start = 0;
    for (int i = 0; i < y; ++i)
        start = shot.find('\n', start) + 1;
    return shot.substr(start, shot.find('\n', start) - start);
}

// Notes the rectangles the boxes ask it for.
std::vector<TRect> factoryCalls;
// Records the bounds before delegating, so the boxes still get the default input line.
TInputLine *recordingFactory(const TRect &bounds, int maxLen)
{
    factoryCalls.push_back(bounds);
    return DefaultInputLineFactory(bounds, maxLen);
}

class BoxesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        factoryCalls.clear();
        // Restored in TearDown before the base tears the app down.
        inputLineFactory = recordingFactory;
    }
    void TearDown() override
    {
        inputLineFactory = DefaultInputLineFactory;
        AppTest::TearDown();
    }
    // The only screen kept while the box ran shows the box's frame corners there.
    void expectBoxAt(TRect r) const
    {
        // The four corners of r's frame are checked, with r.b exclusive, hence the - 1.
        ASSERT_EQ(app->dryScreens.size(), 1u);
        const std::string &shot = app->dryScreens[0];
        EXPECT_EQ(rowOf(shot, r.a.y)[size_t(r.a.x)], '\xC9');
        EXPECT_EQ(rowOf(shot, r.a.y)[size_t(r.b.x - 1)], '\xBB');
        EXPECT_EQ(rowOf(shot, r.b.y - 1)[size_t(r.a.x)], '\xC8');
        EXPECT_EQ(rowOf(shot, r.b.y - 1)[size_t(r.b.x - 1)], '\xBC');
    }
};

TEST_F(BoxesTest, BoxesAreCentredOnTheDesktop)
{
    // The desktop is 80 by 23: x is (80 - 60) / 2 = 10 and y is (23 - 15) / 2 = 4. For a height of
    // 8, y is (23 - 8) / 2 = 7 after rounding down.
    EXPECT_EQ(CentredOnDesktop(60, 15), TRect(10, 4, 70, 19));
    EXPECT_EQ(CentredOnDesktop(60, 8), TRect(10, 7, 70, 15));

    // Screen rows are one below desktop rows.
    EXPECT_EQ(CenteredMessageBox("A long message", mfError | mfOKButton), cmCancel);
    expectBoxAt(TRect(10, 5, 70, 20));

    app->dryScreens.clear();
    char buffer[20] = "text";
    EXPECT_EQ(CenteredHistoryInputBox("Title", "~L~abel", buffer, sizeof buffer, 7), cmCancel);
    // A height-8 box at desktop row 7 lies on screen rows 8 to 15.
    expectBoxAt(TRect(10, 8, 70, 16));

    app->dryScreens.clear();
    EXPECT_EQ(CenteredMessageBoxf(mfError | mfOKButton, "%d of %s", 3, "four"), cmCancel);
    // The format arguments are expanded before the box is drawn.
    EXPECT_NE(app->dryScreens.at(0).find("3 of four"), std::string::npos);
}

TEST_F(BoxesTest, TheHistoryBoxPlacesItsControlsAfterTheLabel)
{
    char buffer[41] = "old";
    HistoryInputBox(TRect(0, 0, 60, 8), "Arguments", "~P~rogram ar", buffer, sizeof buffer, 12);
    ASSERT_EQ(factoryCalls.size(), 1u);
    // The input line starts after the 12-character label and runs to column 56, where the history
    // arrow begins.
    EXPECT_EQ(factoryCalls[0], TRect(16, 2, 56, 3));  // label of 12 characters

    // The box lies at desktop (0, 0), screen (0, 1): its rows are screen rows 1 to 8.
    const std::string &shot = app->dryScreens.at(0);
    // Desktop row 2 of the box is screen row 3.
    EXPECT_EQ(rowOf(shot, 3).substr(2, 14), " Program ar   ");
    EXPECT_EQ(rowOf(shot, 3).substr(17, 3), "old");
    EXPECT_EQ(rowOf(shot, 3).substr(56, 3), "\xDE\x19\xDD");
    EXPECT_EQ(rowOf(shot, 5).substr(36, 21), "    OK   \xDC    Cancel ");
    // The box registers its history id.
    EXPECT_EQ(historyIds.back(), 12);
}

TEST_F(BoxesTest, OnlyOKReturnsTheEditedText)
{
    char buffer[20] = "before";
    screen->pushText("after");
    screen->pushKey(kbEnter);
    EXPECT_EQ(CenteredHistoryInputBox("T", "~L~", buffer, sizeof buffer, 3), cmOK);
    EXPECT_STREQ(buffer, "after");

    screen->pushText("lost");
    screen->pushKey(kbEsc);
    EXPECT_EQ(CenteredHistoryInputBox("T", "~L~", buffer, sizeof buffer, 3), cmCancel);
    // The text typed before Esc is dropped and the buffer keeps the last accepted text.
    EXPECT_STREQ(buffer, "after");

    // A buffer smaller than the text typed keeps what fits.
    char small[4] = "ab";
    screen->pushText("abcdef");
    screen->pushKey(kbEnter);
    EXPECT_EQ(CenteredHistoryInputBox("T", "~L~", small, sizeof small, 3), cmOK);
    // A 4-byte buffer holds 3 characters and the terminator, so "abc".
    EXPECT_STREQ(small, "abc");
}

TEST_F(BoxesTest, TheRangeBoxTakesAPlainLineWithTheValidator)
{
    char buffer[12] = "";
    screen->pushText("x12");
    screen->pushKey(kbEnter);
    EXPECT_EQ(RangeInputBox("Register", "~V~alue", buffer, sizeof buffer, new TRangeValidator(0, 99)), cmOK);
    // The range box builds its own plain line rather than asking the factory.
    EXPECT_TRUE(factoryCalls.empty());
    EXPECT_STREQ(buffer, "12");  // the validator refused the letter
}

TEST_F(BoxesTest, HistoryIdsAreRegisteredOnceAndTheHookRunsOnClearing)
{
    ClearHistories();
    RegisterHistoryId(4);
    RegisterHistoryId(9);
    // A repeated id is not added again, and the first order stays.
    RegisterHistoryId(4);
    EXPECT_EQ(historyIds, (std::vector<int>{4, 9}));

    // Static, because the captureless lambda stored in the hook cannot capture a local.
    static int cleared;
    cleared = 0;
    historyClearedHook = [] { ++cleared; };
    ClearHistories();
    EXPECT_TRUE(historyIds.empty());
    EXPECT_EQ(cleared, 1);
    // Put back as a no-op so later tests do not touch the counter.
    historyClearedHook = [] {};
}

TEST_F(BoxesTest, HistoriesComeBackFromAStreamInTheirOrder)
{
    clearHistory();
    ClearHistories();
    RegisterHistoryId(5);
    RegisterHistoryId(8);
    historyAdd(5, "oldest");
    historyAdd(5, "middle");
    historyAdd(5, "newest");
    historyAdd(8, "only");

    std::stringbuf buffer;
    opstream out(&buffer);
    WriteHistories(out);
    clearHistory();
    // Disturbs the state after writing; the read must give back exactly what was written.
    historyAdd(5, "stray");
    ClearHistories();

    ipstream in(&buffer);
    ReadHistories(in);
    EXPECT_EQ(historyIds, (std::vector<int>{5, 8}));
    ASSERT_EQ(historyCount(5), 3);
    // Index 0 is the newest entry, and a count of 3 shows the stray entry is not kept.
    EXPECT_STREQ(historyStr(5, 0), "newest");
    EXPECT_STREQ(historyStr(5, 2), "oldest");
    ASSERT_EQ(historyCount(8), 1);
    EXPECT_STREQ(historyStr(8, 0), "only");
    clearHistory();
    ClearHistories();
}

} // namespace
