// Running the program in the real PELIX under tmux: arguments reach argv as given
// (command line, Arguments box, configuration file), a start that fails and a program
// that a signal ends are reported, refused breakpoints and missing sources are asked
// about once, the gdb output window's tabs and the about box's engine version.
#include <gtest/gtest.h>

#include <regex>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

constexpr int ansiBlue = 4;
constexpr int ansiCyan = 6;

// `word` as one word for the shell tmux starts PELIX with.
std::string shellWord(const std::string &word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What the argv fixture writes for these arguments.
std::string argvFile(const std::vector<std::string> &arguments)
{
    std::string text = "argc=" + std::to_string(arguments.size() + 1) + "\n";
    for (const std::string &argument : arguments)
        text += "[" + argument + "]\n";
    return text;
}

// Words a shell or gdb would be tempted to read.
const std::vector<std::string> awkwardWords = {
    "it's", "say \"hi there\"", "$HOME", "a*.c", "x;touch semi", "`touch tick`", "$(touch dollar)",
    "",     "-n",               "two  blanks", "back\\slash",
};

class ProgramRun : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    void copyProgram(const std::string &fixture, const std::string &program)
    {
        ASSERT_TRUE(pelix::test::copyFixture(fixture, dir.path() + "/" + program));
    }

    // Starts PELIX on ./program with these arguments and waits for its screen.
    void launch(const std::string &program, const std::vector<std::string> &arguments = {},
                const std::string &awaited = "", int columns = 80, int rows = 25)
    {
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.columns = columns;
        options.rows = rows;
        std::string command = pelix::test::pelixProgram() + " ./" + program;
        for (const std::string &argument : arguments)
            command += " " + shellWord(argument);
        tmux = std::make_unique<TmuxSession>(command, options);
        ASSERT_TRUE(tmux->waitForText(awaited.empty() ? program + ".c" : awaited)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    // Starts PELIX on ./program in a terminal whose locale is UTF-8.
    void launchUtf8(const std::string &program)
    {
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./" + program, options);
        ASSERT_TRUE(tmux->waitForText(program + ".c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    bool waitUntil(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 200; ++i) {
            if (condition())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    std::string readFile(const std::string &name) { return pelix::test::readTextFile(dir.path() + "/" + name); }

    bool exists(const std::string &name) { return std::ifstream(dir.path() + "/" + name).good(); }

    // Runs the program to its end (Ctrl+F9) and closes the exit box.
    void runToExit(int exitCode = 0)
    {
        tmux->sendKey("Ctrl+F9");
        std::string box = "Program exit code: " + std::to_string(exitCode);
        ASSERT_TRUE(tmux->waitForText(box)) << tmux->screenText();
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForTextGone(box)) << tmux->screenText();
    }

    // Background of the source text cells in the row showing `text`.
    bool waitForBackground(const std::string &text, int colour)
    {
        return pelix::test::waitForSourceBackground(*tmux, text, colour);
    }

    // How many of the screens seen while waiting for `until` showed `text` anew.
    int timesShown(const std::string &text, const std::string &until)
    {
        int shown = 0;
        bool showing = false;
        for (int i = 0; i < 300; ++i) {
            std::string screen = tmux->screenText();
            bool now = screen.find(text) != std::string::npos;
            if (now && !showing) {
                ++shown;
                tmux->sendKey("Enter");
            }
            showing = now;
            if (!now && screen.find(until) != std::string::npos)
                return shown;
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(ProgramRun, CommandLineArgumentsReachArgvExactly)
{
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file", awkwardWords);
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile(awkwardWords));
    for (const char *sideEffect : {"semi", "tick", "dollar"})
        EXPECT_FALSE(exists(sideEffect)) << sideEffect;
}

TEST_F(ProgramRun, TheArgumentsBoxKeepsEveryWordAndTheConfigurationFileToo)
{
    const std::vector<std::string> words = {"", "say \"hi there\"", "last"};
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file", words);
    // Run > Arguments, OK without a change.
    tmux->sendKeys({"Alt+R", "a"});
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program arguments")) << tmux->screenText();
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile(words));
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_NE(readFile("argv_to_file.pxd").find("ARG: \nARG: say \"hi there\"\nARG: last\n"), std::string::npos)
        << readFile("argv_to_file.pxd");

    // The next start takes them from the file; words typed into the box replace them.
    launch("argv_to_file");
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile(words));
    tmux->sendKeys({"Alt+R", "a"});
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    // The whole line is selected: typing replaces it.
    tmux->typeText("it\\'s 'a;b' \"$HOME *\" ''");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program arguments")) << tmux->screenText();
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile({"it\\'s", "a;b", "$HOME *", ""}));
}

TEST_F(ProgramRun, ArgumentsBeyondSixtyFourKilobytesStayWholeThroughTheArgumentsBox)
{
    copyProgram("e2e_argv", "argv_to_file");
    for (int length : {32768, 70005}) {
        SCOPED_TRACE(length);
        std::remove((dir.path() + "/argv_to_file.pxd").c_str());
        // The shell makes the long word: a command that long is more than tmux takes.
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./argv_to_file \"$(head -c " +
                                                 std::to_string(length) + " /dev/zero | tr '\\0' x)\" tail",
                                             options);
        ASSERT_TRUE(tmux->waitForText("argv_to_file.c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
        tmux->sendKeys({"Alt+R", "a"});
        ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
        tmux->sendKey("Enter");   // OK without a change
        ASSERT_TRUE(tmux->waitForTextGone("Program arguments")) << tmux->screenText();
        runToExit();
        const std::string word(size_t(length), 'x');
        EXPECT_EQ(readFile("argv.txt"), argvFile({word, "tail"}));
        tmux->sendKey("Alt+X");
        ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
        EXPECT_EQ(tmux->exitStatus(), 0);
        EXPECT_NE(readFile("argv_to_file.pxd").find("ARG: " + word + "\nARG: tail\n"), std::string::npos);
    }
}

// Arguments over the system's limit (the shell's command line they make is): the run box
// says gdb's message and its reason.
TEST_F(ProgramRun, ArgumentsOverTheSystemsLimitAreRefusedWithTheReason)
{
    copyProgram("e2e_argv", "argv_to_file");
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    options.columns = 132;
    const std::string word = "\"$(head -c 50000 /dev/zero | tr '\\0' x)\"";
    tmux = std::make_unique<TmuxSession>(
        pelix::test::pelixProgram() + " ./argv_to_file " + word + " " + word + " " + word, options);
    ASSERT_TRUE(tmux->waitForText("argv_to_file.c")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText("Program could not be started")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("exited with code 127.")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("Argument list too long")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForTextGone("Program could not be started")) << tmux->screenText();
}

// In a UTF-8 terminal, 800 words (8,000 bytes) pasted into Run > Arguments and 300
// directories into Options > Directories are kept whole, to the program and the session.
TEST_F(ProgramRun, APastedArgumentListOfAnyLengthReachesTheProgramWhole)
{
    copyProgram("e2e_argv", "argv_to_file");
    launchUtf8("argv_to_file");
    std::vector<std::string> words;
    std::string pasted;
    for (int i = 0; i < 800; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "w%05d_\u00e9", i);
        words.push_back(word);
        pasted += (i ? " " : "") + words.back();
    }
    tmux->sendKeys({"Alt+R", "a"});
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    tmux->typeText(pasted);
    ASSERT_TRUE(tmux->waitForText("w00799_\u00e9")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program arguments")) << tmux->screenText();
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile(words));

    std::string directories;
    for (int i = 0; i < 300; ++i)
        directories += (i ? " " : "") + std::string("/src/project/module") + std::to_string(i) + "/include";
    tmux->sendKeys({"Alt+O", "d"});
    ASSERT_TRUE(tmux->waitForText("Pathlist for source files")) << tmux->screenText();
    tmux->typeText(directories);
    ASSERT_TRUE(tmux->waitForText("module299/include")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Pathlist for source files")) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    const std::string saved = readFile("argv_to_file.pxd");
    std::string argLines, dirLines;
    for (const std::string &word : words)
        argLines += "ARG: " + word + "\n";
    for (int i = 0; i < 300; ++i)
        dirLines += "SOURCEDIR: /src/project/module" + std::to_string(i) + "/include\n";
    EXPECT_NE(saved.find(argLines), std::string::npos) << saved.substr(0, 400);
    EXPECT_NE(saved.find(dirLines), std::string::npos) << saved.substr(0, 400);
}

// After "There is an unmatched quote" the box shows the text with the cursor at its end:
// the quote typed then closes it instead of replacing the line.
TEST_F(ProgramRun, TheMissingQuoteIsTypedAtTheEndAfterTheUnmatchedQuoteMessage)
{
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file");
    tmux->sendKeys({"Alt+R", "a"});
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    tmux->typeText("one 'two three");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("There is an unmatched quote")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("There is an unmatched quote")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    tmux->typeText("'");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program arguments")) << tmux->screenText();
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile({"one", "two three"}));
}

// A line that keeps a limit (the main function's name, 255 bytes) refuses a character
// that does not fit whole and rings the terminal's bell; the name stays valid UTF-8.
// Run > Main function keeps a name past the old 255 bytes whole, a character across
// byte 255 included, and rings no bell.
TEST_F(ProgramRun, TheMainFunctionsNameIsKeptWhole)
{
    copyProgram("e2e_argv", "argv_to_file");
    launchUtf8("argv_to_file");
    tmux->sendKeys({"Alt+R", "m"});
    ASSERT_TRUE(tmux->waitForText("Name of the main function")) << tmux->screenText();
    const std::string name = std::string(254, 'm') + "\u00e4\u00e4";
    tmux->typeText(name);
    ASSERT_TRUE(tmux->waitForText("m\u00e4")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Name of the main function")) << tmux->screenText();
    EXPECT_EQ(tmux->paneState("#{window_bell_flag}"), "0");
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_NE(readFile("argv_to_file.pxd").find("MAIN: " + name + "\n"), std::string::npos)
        << readFile("argv_to_file.pxd");
}

TEST_F(ProgramRun, ConfigurationFileArgumentsReachArgvExactly)
{
    std::string lines;
    for (const std::string &word : awkwardWords)
        lines += "ARG: " + word + "\n";
    dir.write("argv_to_file.pxd", "[IDE]\n" + lines);
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file");
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile(awkwardWords));
}

TEST_F(ProgramRun, AStartThatFailsSaysWhy)
{
    copyProgram("e2e_argv", "argv_to_file");
    pelix::test::runCommand("chmod a-x " + shellWord(dir.path() + "/argv_to_file"));
    for (auto [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}}) {
        launch("argv_to_file", {}, "", columns, rows);
        for (const char *key : {"F8", "Ctrl+F9"}) {
            tmux->sendKey(key);
            EXPECT_TRUE(tmux->waitForText("Program could not be started")) << key << "\n" << tmux->screenText();
            EXPECT_TRUE(tmux->waitForText("code 126")) << tmux->screenText();
            EXPECT_TRUE(tmux->waitForText("Permission denied")) << tmux->screenText();
            tmux->sendKey("Enter");
            EXPECT_TRUE(tmux->waitForTextGone("Program could not be started")) << tmux->screenText();
        }
        tmux->sendKey("Alt+X");
        ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    }
}

TEST_F(ProgramRun, AProgramWithoutDebuggingInformationSaysSoAtEveryTry)
{
    const std::string box = "This program has no usable debugging information.";
    copyProgram("e2e_argv_nodebug", "argv_to_file");
    launch("argv_to_file", {}, box);
    for (const char *key : {"Enter", "F8", "Enter", "Ctrl+F9", "Enter"}) {
        tmux->sendKey(key);
        if (std::string(key) == "Enter")
            EXPECT_TRUE(tmux->waitForTextGone(box)) << tmux->screenText();
        else
            EXPECT_TRUE(tmux->waitForText(box)) << key << "\n" << tmux->screenText();
    }
}

TEST_F(ProgramRun, AProgramEndedByASignalIsShownAsEnded)
{
    copyProgram("e2e_crash", "crash");
    launch("crash");
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("Program has received signal:")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(waitForBackground("*where = value;", ansiCyan)) << tmux->screenText();
    // Debug > Disassembler window: the registers of the stopped program.
    tmux->sendKeys({"Alt+D", "d"});
    ASSERT_TRUE(tmux->waitForText("Disassembler window")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForText("rip    ")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable());
    EXPECT_TRUE(std::regex_search(tmux->screenText(), std::regex("rip    [0-9A-F]*[1-9A-F]"))) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(tmux->waitForText("Program has terminated with signal:")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("SIGSEGV,")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("Segmentation fault")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program has terminated")) << tmux->screenText();
    // No registers and no execution line any more; the next run starts afresh.
    EXPECT_TRUE(tmux->waitForText("rip    0000000000000000")) << tmux->screenText();
    tmux->sendKey("Alt+F3");
    ASSERT_TRUE(tmux->waitForTextGone("Disassembler window")) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("*where = value;", ansiBlue)) << tmux->screenText();
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForBackground("int *nowhere = NULL;", ansiCyan)) << tmux->screenText();
}

TEST_F(ProgramRun, ARefusedBreakpointIsToldOncePerSession)
{
    // Line 2 of the fixture is blank: gdb has no code there, and says so at start. A
    // function of no such name might lie in a library: gdb tells once the program has
    // loaded its libraries.
    dir.write("argv_to_file.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: argv_to_file.c\nLINE: 2\n"
                                  "TYPE: 5\nFUNCTION: no_such_function\n[IDE]\n");
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file", {}, "These breakpoints are invalid");
    EXPECT_TRUE(tmux->waitForText("Breakpoint at line 2 in file argv_to_file.c")) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("no_such_function"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("These breakpoints are invalid")) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("The selected breakpoint is invalid"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("gdb finds no such place")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("Function \"no_such_function\" not defined.")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("Program exit code: 0")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program exit code")) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_EQ(timesShown("gdb finds no such place", "Program exit code: 0"), 0);
    EXPECT_EQ(tmux->screenText().find("The selected breakpoint is invalid"), std::string::npos) << tmux->screenText();
}

TEST_F(ProgramRun, AMissingSourceIsAskedForOnce)
{
    // The program's source is gone after it was built.
    std::string source = dir.path() + "/lost.c";
    dir.write("lost.c", pelix::test::readTextFile(pelix::test::sourceDir() + "/tests/e2e/fixtures/argv_to_file.c"));
    int status = -1;
    pelix::test::runCommand("cd " + shellWord(dir.path()) + " && gcc -g -O0 -o lost lost.c && rm lost.c",
                            &status);
    ASSERT_EQ(status, 0);
    launch("lost", {}, "Could not find the source file");
    // The box, then the file dialog: declined.
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("Open a file")) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Open a file")) << tmux->screenText();
    // Stops at main and steps: never asked again; the disassembler shows where it is.
    for (int step = 0; step < 3; ++step) {
        tmux->sendKey("F8");
        EXPECT_TRUE(tmux->waitForText("Disassembler window")) << tmux->screenText();
        EXPECT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
        EXPECT_EQ(tmux->screenText().find("Could not find the source file"), std::string::npos) << step;
        EXPECT_EQ(tmux->screenText().find("Open a file"), std::string::npos) << step;
    }
}

TEST_F(ProgramRun, TheGdbOutputWindowExpandsTabs)
{
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file", {}, "", 100, 30);
    tmux->sendKey("F8");
    ASSERT_TRUE(waitForBackground("FILE *out = fopen", ansiCyan)) << tmux->screenText();
    // gdb's stop report "6<Tab>    FILE *out ...", the first window of the window list.
    tmux->sendKey("Alt+0");
    ASSERT_TRUE(tmux->waitForText("Output from GDB")) << tmux->screenText();
    tmux->sendKeys({"Home", "Enter"});
    EXPECT_TRUE(tmux->waitForText("6           FILE *out = fopen(\"argv.txt\", \"w\");")) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("○"), std::string::npos) << tmux->screenText();
}

TEST_F(ProgramRun, TheAboutBoxNamesTheGdbInUse)
{
    std::string version = pelix::test::runCommand("gdb --version");
    version = version.substr(0, version.find('\n'));
    ASSERT_TRUE(version.starts_with("GNU gdb ")) << version;
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file");
    tmux->sendKeys({"Alt+Space", "l"});
    EXPECT_TRUE(tmux->waitForText("About PELIX")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("(based on GDB " + version.substr(8) + ")")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForTextGone("About PELIX")) << tmux->screenText();
}

// A paste comes as one piece of text: lines pasted into Run > Arguments are words of one
// line (a line end is not Enter, a tab not Tab, the blank after it no press of OK), and
// lines pasted into Options > Directories for sources are directories of their own.
TEST_F(ProgramRun, PastedLinesStayInTheBoxTheyWerePastedInto)
{
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file");
    tmux->sendKeys({"Alt+R", "a"});
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    tmux->pasteText("first.txt\nsecond.txt\t third.txt\n");
    ASSERT_TRUE(tmux->waitForText("first.txt second.txt  third.txt")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program arguments")) << tmux->screenText();
    runToExit();
    EXPECT_EQ(readFile("argv.txt"), argvFile({"first.txt", "second.txt", "third.txt"}));

    tmux->sendKeys({"Alt+O", "d"});
    ASSERT_TRUE(tmux->waitForText("Pathlist for source files")) << tmux->screenText();
    tmux->pasteText("/src/one\n/src/two\n/src/three\n");
    ASSERT_TRUE(tmux->waitForText("/src/one;/src/two;/src/three")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Pathlist for source files")) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_NE(readFile("argv_to_file.pxd").find("SOURCEDIR: /src/one\nSOURCEDIR: /src/two\nSOURCEDIR: /src/three\n"),
              std::string::npos)
        << readFile("argv_to_file.pxd");
}

// A megabyte of lines pasted into Run > Arguments ends up whole in the line.
TEST_F(ProgramRun, AMegabytePasteIsTakenWhole)
{
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file");
    std::string pasted, saved;
    for (int i = 0; pasted.size() < (1 << 20); ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "w%06d", i);
        pasted += std::string(word) + "\n";
        saved += "ARG: " + std::string(word) + "\n";
    }
    tmux->sendKeys({"Alt+R", "a"});
    ASSERT_TRUE(tmux->waitForText("Program arguments")) << tmux->screenText();
    tmux->pasteText(pasted);
    const std::string last = pasted.substr(pasted.size() - 8, 7);
    ASSERT_TRUE(tmux->waitForText(last, 120s)) << tmux->screenText();
    tmux->sendKey("Enter");
    // A megabyte of arguments is parsed and handed to gdb: slow in a sanitizer build.
    ASSERT_TRUE(tmux->waitForTextGone("Program arguments", 120s)) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit(60s)) << tmux->screenText();
    EXPECT_NE(readFile("argv_to_file.pxd").find(saved), std::string::npos);
}

// Where no input line has the focus, a paste changes nothing: nothing of it is keys.
// As keys, this one would open Run > Arguments and type into it.
TEST_F(ProgramRun, APasteWithoutAnInputLineChangesNothing)
{
    copyProgram("e2e_argv", "argv_to_file");
    launch("argv_to_file");
    const std::string before = tmux->screenText();
    tmux->pasteText("\x1b" "raxy");
    // The menu answers only while no box is open, and only after the paste was read.
    tmux->sendKeys({"Alt+O", "d"});
    ASSERT_TRUE(tmux->waitForText("Pathlist for source files")) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Pathlist for source files")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_EQ(tmux->screenText(), before);
}

} // namespace
