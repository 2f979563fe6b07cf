// Words of a C program in the real PELIX under tmux at 80x25, in a UTF-8 locale: the
// word under the cursor keeps its UTF-8 letters, and user words listed in capitals
// take the user-word colour as C spells them.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::ScreenCell;
using pelix::test::TmuxSession;

class Utf8SourceWords : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // PELIX on utf8_words.c, stopped on line 8 (after café was set), with a
    // userword.txt beside the program.
    void start()
    {
        ASSERT_TRUE(pelix::test::copyFixture("e2e_utf8_words", dir.path() + "/utf8_words"));
        std::ofstream(dir.path() + "/userword.txt") << ".C/C++\n+counter_total\n+MYWORD\n+Total_Count\n";
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./utf8_words", options);
        ASSERT_TRUE(tmux->waitForText("utf8_words.c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
        // One step at a time: on a loaded machine starting the program takes a while.
        tmux->sendKey("F8");
        ASSERT_TRUE(tmux->waitForText(" 7:1 ", std::chrono::seconds(60))) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
        tmux->sendKey("F8");
        ASSERT_TRUE(tmux->waitForText(" 8:1 ", std::chrono::seconds(60))) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
    }

    // The cell that shows the first character of `text` on the screen, found by the
    // row that holds it; null when no row does.
    const ScreenCell *cellOf(const std::vector<std::vector<ScreenCell>> &cells, const std::string &text)
    {
        const std::vector<std::string> lines = tmux->screenLines();
        for (size_t row = 0; row < lines.size(); ++row) {
            const size_t at = lines[row].find(text);
            if (at == std::string::npos)
                continue;
            // A cell a character: count the characters before the text.
            size_t column = 0;
            for (size_t i = 0; i < at; ++i)
                column += (static_cast<unsigned char>(lines[row][i]) & 0xC0) != 0x80;
            return column < cells[row].size() ? &cells[row][column] : nullptr;
        }
        return nullptr;
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(Utf8SourceWords, CtrlF4OffersTheWholeWordUnderTheCursor)
{
    start();
    // Onto the "a" of "café" on line 7.
    tmux->sendKey("Up");
    for (int i = 0; i < 9; ++i)
        tmux->sendKey("Right");
    ASSERT_TRUE(tmux->waitForText(" 7:10 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F4");
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify", std::chrono::seconds(60))) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable());
    EXPECT_NE(tmux->screenText().find("║  café "), std::string::npos) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("║  41 ", std::chrono::seconds(60))) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("not available"), std::string::npos) << tmux->screenText();
}

TEST_F(Utf8SourceWords, UserWordsInCapitalsTakeTheUserWordColour)
{
    start();
    const auto cells = tmux->screenCells();
    const ScreenCell *listed[] = {cellOf(cells, "counter_total ="), cellOf(cells, "MYWORD ="),
                                  cellOf(cells, "Total_Count =")};
    const ScreenCell *identifier = cellOf(cells, "myword =");
    ASSERT_NE(identifier, nullptr) << tmux->screenText();
    for (const ScreenCell *cell : listed) {
        ASSERT_NE(cell, nullptr) << tmux->screenText();
        EXPECT_EQ(cell->fg, listed[0]->fg);
        EXPECT_EQ(cell->bg, listed[0]->bg);
    }
    EXPECT_TRUE(identifier->fg != listed[0]->fg || identifier->bg != listed[0]->bg)
        << "an identifier that is no user word keeps its own colour";
}

} // namespace
