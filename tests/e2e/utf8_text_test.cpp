// Text from outside in the real PELIX under tmux at 80x25: in a UTF-8 locale a source
// line and a watched string show their UTF-8 characters beside the window frames, and a
// byte that is no UTF-8 keeps its code page 437 glyph; in the C locale all is as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;

class Utf8Text : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // PELIX on utf8_text.c in the locale `lang`, stopped after `word` was set, with
    // `word` watched.
    void start(const std::string &lang)
    {
        ASSERT_TRUE(pelix::test::copyFixture("e2e_utf8_text", dir.path() + "/utf8_text"));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.environment = {{"LANG", lang}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./utf8_text", options);
        ASSERT_TRUE(tmux->waitForText("utf8_text.c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
        tmux->sendKeys({"F8", "F8"});
        ASSERT_TRUE(tmux->waitForText(" 7:1 ")) << tmux->screenText();
        tmux->sendKey("Ctrl+F7");
        ASSERT_TRUE(tmux->waitUntilStable());
        tmux->sendKey("C-u");
        tmux->typeText("word");
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForText("word: 0x")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
    }

    // The screen row that holds `text`, or "" when none does.
    std::string rowWith(const std::string &text)
    {
        for (const std::string &row : tmux->screenLines())
            if (row.find(text) != std::string::npos)
                return row;
        return "";
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(Utf8Text, InAUtf8LocaleCharactersShowBesideTheFrames)
{
    start("C.UTF-8");
    // Each character in the cell of its first byte, blanks in the cells of the others.
    const std::string source = rowWith("printf(");
    EXPECT_EQ(source.rfind("│    printf(\"café  %s\\n\", word);", 0), 0u) << tmux->screenText();
    EXPECT_EQ(rowWith("const char").rfind("│    const char *word = \"grö ß \" \"e ü \";", 0), 0u);
    EXPECT_NE(rowWith("stray byte").find("/* a stray byte: ■ */"), std::string::npos) << tmux->screenText();
    const std::string watch = rowWith("word: 0x");
    EXPECT_NE(watch.find(" \"grö ß e ü \""), std::string::npos) << tmux->screenText();
    EXPECT_EQ(watch.rfind("║", 0), 0u) << "the watch window's frame";
    EXPECT_NE(rowWith("Watch").find("═══"), std::string::npos) << tmux->screenText();
}

TEST_F(Utf8Text, InTheCLocaleEveryByteIsCodePage437AsBefore)
{
    start("C");
    EXPECT_EQ(rowWith("printf(").rfind("│    printf(\"caf├⌐ %s\\n\", word);", 0), 0u) << tmux->screenText();
    EXPECT_NE(rowWith("stray byte").find("/* a stray byte: ■ */"), std::string::npos);
    EXPECT_NE(rowWith("word: 0x").find(R"("gr\303\266\303\237e \303\274")"), std::string::npos)
        << tmux->screenText();
}

} // namespace
