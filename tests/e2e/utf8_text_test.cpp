// Text from outside in the real PELIX under tmux at 80x25: in a UTF-8 locale a source
// line and a watched string show their UTF-8 characters beside the window frames, and a
// byte that is no UTF-8 keeps its code page 437 glyph; in the C locale all is as before.
// Names shown elsewhere, a message box quoting a path and a window titled with an
// expression, show their characters too; a source with a path longer than DOS allowed is
// read from its whole path.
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

// PELIX started in the C.UTF-8 locale on `program` in `directory`, showing `text`.
std::unique_ptr<TmuxSession> startIn(const std::string &directory, const std::string &program, const std::string &text)
{
    TmuxSession::Options options;
    options.workingDirectory = directory;
    options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
    auto tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " " + program, options);
    EXPECT_TRUE(tmux->waitForText(text)) << tmux->screenText();
    EXPECT_TRUE(tmux->waitUntilStable());
    return tmux;
}

class Utf8Names : public Utf8Text {
protected:
    // Builds `source` as prog in `directory` below the temporary directory; its path.
    std::string build(const std::string &directory, const std::string &fileName, const std::string &source)
    {
        const std::string path = dir.path() + "/" + directory;
        pelix::test::runCommand("mkdir -p '" + path + "'");
        dir.write(directory + "/" + fileName, source);
        int status = -1;
        std::string output =
            pelix::test::runCommand("cd '" + path + "' && gcc -g -O0 -o prog '" + fileName + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << output;
        return path;
    }
};

// Ctrl+F8 on a line without code: the refusal quotes the file's path; the data window on
// a variable is titled with its name.
TEST_F(Utf8Names, AMessageAndATitleShowTheCharactersOfTheNamesTheyQuote)
{
    const std::string path = build("\xC3\xBCn\xC3\xAF dir/s\xC3\xBC" "bd\xC3\xAFr", "\xC3\xA7" "af\xC3\xA9.c",
                                   "/* no code here */\n#include <stdio.h>\n\nint main(void)\n{\n"
                                   "    int l\xC3\xA4nge = 41;\n    l\xC3\xA4nge += 1;\n"
                                   "    printf(\"%d\\n\", l\xC3\xA4nge);\n    return 0;\n}\n");
    tmux = startIn(path, "./prog", "lä nge += 1;");
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 6:1 ")) << tmux->screenText();
    for (int i = 0; i < 6; ++i)
        tmux->sendKey("Up");
    ASSERT_TRUE(tmux->waitForText(" 1:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    ASSERT_TRUE(tmux->waitForText("(Breakpoint at line 1 in file ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("dir/sü bdï r/ç afé .c)")) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("├"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("(Breakpoint at line 1")) << tmux->screenText();

    tmux->sendKeys({"Alt+D", "a"});
    ASSERT_TRUE(tmux->waitForText("Expression")) << tmux->screenText();
    tmux->typeText("l\xC3\xA4nge");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText(" lä nge ")) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("l├ñnge"), std::string::npos) << tmux->screenText();
}

// A source whose path is longer than 511 bytes, beside a file named by that path cut
// short: the source itself is shown where the program stops, and Ctrl+F8 sets a
// breakpoint in it.
TEST_F(Utf8Names, ASourceWithALongPathIsShownFromItsWholePath)
{
    const std::string directory = std::string(200, 'd') + "/" + std::string(200, 'e');
    const std::string fileName = std::string(150, 'f') + ".c";
    const std::string path = build(directory, fileName,
                                   "int main(void)\n{\n    int total = 1;\n    total += 2;\n"
                                   "    return total == 3 ? 0 : 1;\n}\n");
    const std::string full = path + "/" + fileName;
    ASSERT_GT(full.size(), 540u);
    dir.write(full.substr(dir.path().size() + 1, 511 - dir.path().size() - 1), "decoy text\n");
    tmux = startIn(path, "./prog", "int total = 1;");
    EXPECT_EQ(tmux->screenText().find("decoy"), std::string::npos) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("Could not read"), std::string::npos) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 3:1 ")) << tmux->screenText();
    tmux->sendKey("Down");
    ASSERT_TRUE(tmux->waitForText(" 4:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "total += 2;", 1)) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("decoy"), std::string::npos) << tmux->screenText();
}

} // namespace
