// PELIX under tmux, in a UTF-8 locale, on a program whose source lies at a path longer
// than 255 bytes: watches, breakpoints, Evaluate's expressions and the word under the
// cursor reach gdb and the session file whole, a UTF-8 character across byte 255 included.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

constexpr int ansiCyan = 6;
const std::string aUmlaut = "\xC3\xA4";

// An identifier of 301 bytes.
const std::string longName = "long_name_" + std::string(291, 'x');

std::string programSource()
{
    return "struct item {\n"
           "    int gr\xC3\xB6\xC3\x9F" "e;\n"
           "};\n"
           "int " + longName + " = 5;\n"
           "\n"
           "int main(void)\n"
           "{\n"
           "    struct item it = {7};\n"
           "    struct item *p = &it;\n"
           "    int total = 0;\n"
           "    total += p->gr\xC3\xB6\xC3\x9F" "e;\n"
           "    total += " + longName + ";\n"
           "    return total == 0;\n"
           "}\n";
}

// `prefix` and then "ä" until the text is at least `size` bytes long: the character that
// starts at byte 254 straddles byte 255 when the prefix's length is even.
std::string withUmlautsTo(const std::string &prefix, size_t size)
{
    std::string text = prefix;
    while (text.size() < size)
        text += aUmlaut;
    return text;
}

class LongTexts : public testing::Test {
protected:
    // The source below a directory whose name takes it past 255 bytes, with "ä" across
    // byte 255; the program and its session file in a directory beside it, so that the
    // session names the source by its absolute path.
    void SetUp() override
    {
        std::string directory = dir.path() + "/";
        while (directory.size() < 200)
            directory += std::string(40, 'd') + "/";
        directory += std::string(254 - directory.size(), 'd');
        directory = withUmlautsTo(directory, 270);
        std::filesystem::create_directories(directory);
        source = directory + "/prog.c";
        ASSERT_GT(source.size(), 272u);
        std::ofstream(source) << programSource();
        int status = -1;
        std::filesystem::create_directories(runDirectory());
        std::string built = pelix::test::runCommand(
            "cd '" + runDirectory() + "' && gcc -g -O0 -o prog '" + source + "' 2>&1", &status);
        ASSERT_EQ(status, 0) << built;
    }
    std::string runDirectory() const { return dir.path() + "/run"; }

    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // PELIX on the program with the session file, run to the breakpoint on the return;
    // the session holds that breakpoint with the given condition (none when empty).
    void startAtTheReturn(const std::string &condition, const std::string &watches = "")
    {
        std::string session = "[BREAKPOINTS]\nTYPE: 3\nFILE: " + source + "\nLINE: 13\n";
        if (!condition.empty())
            session = "[BREAKPOINTS]\nTYPE: 11\nFILE: " + source + "\nLINE: 13\nCONDITION: " + condition + "\n";
        if (!watches.empty())
            session += "[WATCHES]\n" + watches + "\n";
        dir.write("run/prog.pxd", session);
        TmuxSession::Options options;
        options.workingDirectory = runDirectory();
        options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./prog", options);
        ASSERT_TRUE(tmux->waitForText("return total == 0;")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    void runToTheReturn()
    {
        tmux->sendKey("Ctrl+F9");
        ASSERT_TRUE(waitForReturnLineBackground(ansiCyan)) << tmux->screenText();
    }

    bool waitForReturnLineBackground(int colour)
    {
        return pelix::test::waitForSourceBackground(*tmux, "return total == 0;", colour);
    }

    // Alt+X and the session file it wrote.
    std::string quitAndReadSession()
    {
        tmux->sendKey("Alt+X");
        EXPECT_TRUE(tmux->waitForExit()) << tmux->screenText();
        return pelix::test::readTextFile(runDirectory() + "/prog.pxd");
    }

    // Ctrl+F4 with the cursor on the word that starts at `column` of the return's
    // line or the one `rowsUp` above it.
    void evaluateWordAt(int rowsUp, int column)
    {
        for (int i = 0; i < rowsUp; ++i)
            tmux->sendKey("Up");
        tmux->sendKey("Home");
        for (int i = 1; i < column; ++i)
            tmux->sendKey("Right");
        tmux->sendKey("Ctrl+F4");
        ASSERT_TRUE(tmux->waitForText("Evaluate and modify", 60s)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
    }

    pelix::test::TempDir dir;
    std::string source;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(LongTexts, ABreakpointModifiedWithoutChangeStillStopsAndIsSavedWhole)
{
    const std::string condition = withUmlautsTo("total == 12 && sizeof(\"", 600) + "\") > 1";
    ASSERT_GT(condition.size(), 511u);
    startAtTheReturn(condition);
    tmux->sendKeys({"Alt+D", "b"});
    ASSERT_TRUE(tmux->waitForText("Line/Function")) << tmux->screenText();
    tmux->sendKey("Alt+M");
    ASSERT_TRUE(tmux->waitForText("Edit Breakpoint")) << tmux->screenText();
    tmux->sendKey("Alt+O");
    ASSERT_TRUE(tmux->waitForTextGone("Edit Breakpoint")) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Line/Function")) << tmux->screenText();
    runToTheReturn();

    const std::string saved = quitAndReadSession();
    EXPECT_NE(saved.find("FILE: " + source + "\nLINE: 13\nCONDITION: " + condition + "\n"), std::string::npos)
        << saved;
}

TEST_F(LongTexts, AWatchEditedWithoutChangeIsKeptWhole)
{
    const std::string watch = withUmlautsTo("sizeof(\"", 308) + "\")";
    ASSERT_EQ(watch.size(), 310u);
    startAtTheReturn("", watch);
    runToTheReturn();
    // Windows > Watches, three up from the top of the menu.
    tmux->sendKeys({"Alt+W", "Up", "Up", "Up", "Enter"});
    ASSERT_TRUE(tmux->waitForText("Watch")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("Change the expression to watch")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Change the expression to watch")) << tmux->screenText();
    // The value follows the whole expression: the string's 150 characters of two bytes.
    tmux->sendKey("End");
    EXPECT_TRUE(tmux->waitForText("\"): 301")) << tmux->screenText();

    const std::string saved = quitAndReadSession();
    EXPECT_NE(saved.find("[WATCHES]\n" + watch + "\n"), std::string::npos) << saved;
}

TEST_F(LongTexts, CtrlF4OffersAWordOfAnyLength)
{
    startAtTheReturn("");
    runToTheReturn();
    evaluateWordAt(1, 14);
    EXPECT_NE(tmux->screenText().find("long_name_xxxx"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("║  5 ", 60s)) << tmux->screenText();
}

TEST_F(LongTexts, RightPullsWholeCharactersOfTheWordUnderTheCursor)
{
    startAtTheReturn("");
    runToTheReturn();
    evaluateWordAt(2, 14);
    ASSERT_NE(tmux->screenText().find("║  p "), std::string::npos) << tmux->screenText();
    for (int i = 0; i < 5; ++i)
        tmux->sendKey("Right");
    EXPECT_TRUE(tmux->waitForText("║  p->gr\xC3\xB6 ")) << tmux->screenText();
    // The rest of the name, then gdb's value of the whole of it.
    tmux->sendKeys({"Right", "Right"});
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("║  7 ", 60s)) << tmux->screenText();
}

TEST_F(LongTexts, EvaluateTakesATypedSumOfTwoHundredTerms)
{
    startAtTheReturn("");
    runToTheReturn();
    evaluateWordAt(0, 1);
    std::string sum = "total";
    for (int i = 1; i < 200; ++i)
        sum += "+1";
    ASSERT_GT(sum.size(), 255u);
    tmux->typeText(sum);
    tmux->sendKey("Enter");
    // 12 and 199 ones.
    EXPECT_TRUE(tmux->waitForText("║  211 ", 60s)) << tmux->screenText();
}

} // namespace
