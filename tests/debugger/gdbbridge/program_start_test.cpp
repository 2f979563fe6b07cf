// Starting the program: its arguments reach argv untouched, and a start that gdb
// refuses is reported instead of doing nothing.
#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "tests/harness/fixtures.h"

#include <filesystem>
#include <fstream>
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
    const std::string expected = "showMessage 10 During startup program exited with code 126.";
    for (void (*command)() : {&RunOrContinue, &NextLine}) {
        hooks.clear();
        command();
        ASSERT_EQ(hooks.named("showMessage"), std::vector<std::string>{expected});
        // The screen is back before the box.
        EXPECT_EQ(uiSuspended, 0);
        EXPECT_LT(hooks.find("resumeScreen"), hooks.find("showMessage"));
        EXPECT_FALSE(IsProgramRunning());
    }
    hooks.clear();
    RunToCursor("argv_to_file.c", 7);
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{expected});
    EXPECT_EQ(gdbBreakpointTable().find("argv_to_file.c:7"), std::string::npos) << gdbBreakpointTable();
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
