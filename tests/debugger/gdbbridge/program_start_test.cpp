// Starting the program: its arguments reach argv untouched, and a start that gdb
// refuses is reported instead of doing nothing.
#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "tests/harness/fixtures.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>

using namespace pelix::test;

namespace {

class ProgramStart : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        BridgeTest::TearDown();
    }

    std::string readFile(const std::string &name)
    {
        std::ifstream in(dir.path() + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir dir;
    std::filesystem::path previous;
};

// What the fixture writes for these arguments.
std::string argvFile(const std::vector<std::string> &arguments)
{
    std::string text = "argc=" + std::to_string(arguments.size() + 1) + "\n";
    for (const std::string &argument : arguments)
        text += "[" + argument + "]\n";
    return text;
}

} // namespace

TEST_F(ProgramStart, AwkwardArgumentsReachArgvExactly)
{
    useProgram("bridge_argv");
    hooks.arguments = {"it's",  "say \"hi\"", "$HOME", "`touch tick`", "$(touch dollar)", "x;touch semi",
                       "a*",    "two  blanks", "",     "-n",           "back\\slash",     "'\\''", "end\\"};
    dir.write("a1", "");
    dir.write("a2", "");
    RunOrContinue();
    EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 0"});
    EXPECT_EQ(readFile("argv.txt"), argvFile(hooks.arguments));
    for (const char *sideEffect : {"tick", "dollar", "semi"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + sideEffect)) << sideEffect;

    // No arguments at all, after some: the old ones are gone.
    hooks.arguments.clear();
    RunOrContinue();
    EXPECT_EQ(readFile("argv.txt"), argvFile({}));
}

TEST_F(ProgramStart, AStartThatFailsIsReportedWithGdbsReason)
{
    std::string program = dir.path() + "/not-executable";
    std::filesystem::copy_file(fixturePath("bridge_argv"), program);
    chmod(program.c_str(), 0644);
    hooks.programName = program;
    // gdb's message, then the shell's line: "/bin/sh: 1: exec: .../not-executable: Permission denied".
    const std::regex expected("showMessage 10 During startup program exited with code 126\\. .*"
                              "not-executable: Permission denied");
    for (void (*command)() : {&RunOrContinue, &NextLine}) {
        hooks.clear();
        command();
        ASSERT_EQ(hooks.named("showMessage").size(), 1u);
        EXPECT_TRUE(std::regex_match(hooks.named("showMessage")[0], expected)) << hooks.named("showMessage")[0];
        // The screen is back before the box.
        EXPECT_EQ(uiSuspended, 0);
        EXPECT_LT(hooks.find("resumeScreen"), hooks.find("showMessage"));
        EXPECT_FALSE(IsProgramRunning());
    }
    hooks.clear();
    RunToCursor("argv_to_file.c", 7);
    ASSERT_EQ(hooks.named("showMessage").size(), 1u);
    EXPECT_TRUE(std::regex_match(hooks.named("showMessage")[0], expected)) << hooks.named("showMessage")[0];
    EXPECT_EQ(gdbBreakpointTable().find("argv_to_file.c:7"), std::string::npos) << gdbBreakpointTable();
}

// Arguments beyond what the system lets a program start with: gdb's start-up child says
// why on the program's terminal, and the box says it after gdb's message. So it is with
// and without the shell (a name the shell would read is started without it).
TEST_F(ProgramStart, ArgumentsOverTheSystemsLimitAreRefusedInGdbsWords)
{
    const std::string expected =
        "showMessage 10 During startup program exited with code 127. Error: Argument list too long";
    for (const char *name : {"argv", "p$(x)"}) {
        SCOPED_TRACE(name);
        hooks.clear();
        const std::string program = dir.path() + "/" + name;
        std::filesystem::copy_file(fixturePath("bridge_argv"), program);
        hooks.programName = program;
        hooks.arguments = {std::string(200000, 'a')};
        RunOrContinue();
        EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{expected});
        EXPECT_FALSE(IsProgramRunning());
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/argv.txt"));
    }
    // Within the limit the next run starts.
    hooks.clear();
    hooks.arguments = {"short"};
    RunOrContinue();
    EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 0"});
    EXPECT_EQ(readFile("argv.txt"), argvFile(hooks.arguments));
}

TEST_F(ProgramStart, AnArgumentGdbCannotTakeFailsTheStart)
{
    useProgram("bridge_argv");
    hooks.arguments = {"two\nlines"};
    RunOrContinue();
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{"showMessage 10 A command must be a single line."});
    EXPECT_TRUE(hooks.named("beforeRun").empty());
    EXPECT_EQ(SessionCount(), 0);
}

// A program whose path the shell would read otherwise starts as named, and nothing of its
// name runs; its plain arguments still arrive. An argument only the shell could carry is
// refused with the reason.
TEST_F(ProgramStart, AProgramNameStartsAsWrittenWithNothingOfItRun)
{
    const std::string bin = dir.path() + "/bin";
    std::filesystem::create_directory(bin);
    dir.write("bin/pelixmark", "#!/bin/sh\ntouch \"" + dir.path() + "/marker\"\n");
    chmod((bin + "/pelixmark").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    pelix::gdb::StopEngine();   // the next gdb, and the shell it starts, have that PATH
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"p`pelixmark`", {"plain", "a*", "$HOME", "it's"}},
        {"p$(pelixmark)", {}},
        {"back\\slash", {"x"}},
        {"with blank`pelixmark`", {"two words", ""}},
        {"q;pelixmark", {"-n"}},
    };
    dir.write("a1", "");
    for (const Case &c : cases) {
        hooks.clear();
        const std::string program = dir.path() + "/" + c.name;
        std::filesystem::copy_file(fixturePath("bridge_argv"), program);
        hooks.programName = program;
        hooks.arguments = c.arguments;
        RunOrContinue();
        EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 0"}) << c.name;
        EXPECT_EQ(readFile("argv.txt"), argvFile(c.arguments)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/marker")) << c.name;
        std::filesystem::remove(dir.path() + "/argv.txt");
    }

    hooks.clear();
    hooks.programName = dir.path() + "/p`pelixmark`";
    hooks.arguments = {"two words"};
    RunOrContinue();
    ASSERT_EQ(hooks.named("showMessage").size(), 1u);
    EXPECT_NE(hooks.named("showMessage")[0].find("showMessage 10 its name holds characters the shell would read"),
              std::string::npos) << hooks.named("showMessage")[0];
    EXPECT_TRUE(hooks.named("beforeRun").empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/marker"));
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(ProgramStart, AProgramNameWithALineBreakIsRefusedForWhatItIs)
{
    const std::string program = dir.path() + "/two\nlines";
    std::filesystem::copy_file(fixturePath("bridge_argv"), program);
    hooks.programName = program;
    RunOrContinue();
    EXPECT_EQ(hooks.named("showMessage"),
              std::vector<std::string>{"showMessage 10 its name holds a line break, which gdb's command line cannot carry"});
    EXPECT_EQ(SessionCount(), 0);
}
