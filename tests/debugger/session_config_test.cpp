/*
 * Checks reading and writing of the session file, whose [BREAKPOINTS], [WATCHES] and [IDE]
 * sections are held in the fixture's file member. Reading adds breakpoints, watches and source
 * directories to those already present and replaces single settings such as the tab size and the
 * main function. Program arguments given on the command line take precedence over the file's ARG
 * lines. Each test starts from InitSessionState, and TearDown deletes every breakpoint, resets the
 * flags and tab size and releases the state, because all of these are globals.
 */
#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/session_state.h"
#include "debugger/views/watches.h"
#include "mainsrc/text/editor_text.h"
#include "tests/harness/fixtures.h"
#include "tvision/screen.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class SessionConfig : public ::testing::Test {
protected:
    void SetUp() override { InitSessionState(); }
    void TearDown() override
    {
        // Deleting index 0 until none is left empties the global breakpoint list before the next
        // test.
        while (GetBreakpointCount() > 0)
            DeleteBreakpoint(0);
        verboseGdb = 0;
        EditorText::classDefaults.TabSize = 8;
        ReleaseSessionState();
    }
    std::vector<std::string> items(THeapStringList &list)
    {
        std::vector<std::string> all;
        for (ccIndex i = 0; i < list.getCount(); ++i)
            all.emplace_back(list.text(i));
        return all;
    }
    std::string read(const std::string &path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    pelix::test::TempDir dir;
    // Each breakpoint entry starts with TYPE and then gives its place, either a file and line or a
    // function name; ARG may repeat, while the other [IDE] keys appear once.
    const std::string file = "[BREAKPOINTS]\nTYPE: 3\nFILE: a.c\nLINE: 7\nTYPE: 4\nFUNCTION: f\n"
                             "[WATCHES]\ncount\n"
                             "[IDE]\nSOURCEDIR: src\nTABSIZE: 4\nVERBOSEGDB: 1\nMAIN: start\nUSE_DUAL: 1\n"
                             "PROGRAM: other\nARG: x\nARG: two words\n";
};

TEST_F(SessionConfig, ReadingAddsListsAndReplacesSettings)
{
    SetProgramFileName("prog");
    std::string path = dir.write("prog.pxd", file);
    LoadSessionConfig(path);
    EXPECT_EQ(std::string(programFileName), dir.path() + "/other")
        << "PROGRAM replaces the command line's program, beside the file";
    EXPECT_STREQ(mainFunction, "start");
    EXPECT_EQ(items(*programArgs), (std::vector<std::string>{"x", "two words"}));
    EXPECT_EQ(items(*sourceDirs), std::vector<std::string>{"src"});
    EXPECT_EQ(WatchExpressionTexts(), std::vector<std::string>{"count"});
    EXPECT_EQ(EditorText::classDefaults.TabSize, 4u);
    EXPECT_EQ(verboseGdb, 1);
    EXPECT_EQ(useDualDisplay, 1);
    ASSERT_EQ(GetBreakpointCount(), 2);
    EXPECT_EQ(GetBreakpoint(0)->line, 7);
    EXPECT_STREQ(GetBreakpoint(1)->functionName, "f");

    // Reading it again adds the lists once more; the arguments stay as they are.
    LoadSessionConfig(path);
    // Each read appends its two breakpoints, so two reads give four.
    EXPECT_EQ(GetBreakpointCount(), 4);
    EXPECT_EQ(items(*sourceDirs), (std::vector<std::string>{"src", "src"}));
    EXPECT_EQ(items(*programArgs), (std::vector<std::string>{"x", "two words"}));
}

TEST_F(SessionConfig, ArgumentsOfTheCommandLineWinAndAreWrittenBack)
{
    programArgs->add("cmd");
    std::string path = dir.write("prog.pxd", file);
    LoadSessionConfig(path);
    // A non-empty argument list from the command line stops the file's ARG lines from being taken.
    EXPECT_EQ(items(*programArgs), std::vector<std::string>{"cmd"});

    std::string saved = dir.path() + "/saved.pxd";
    // Saving writes SCREENMODE first in [IDE], from the current mode, although the file that was
    // read had none; the ARG lines come from the current arguments.
    SaveSessionConfig(saved);
    EXPECT_EQ(read(saved), "[BREAKPOINTS]\nTYPE: 3\nFILE: a.c\nLINE: 7\nTYPE: 4\nFUNCTION: f\n"
                           "[WATCHES]\ncount\n"
                           "[IDE]\nSCREENMODE: " + std::to_string(TScreen::screenMode) +
                               "\nSOURCEDIR: src\nTABSIZE: 4\nVERBOSEGDB: 1\nMAIN: start\nUSE_DUAL: 1\n"
                               "PROGRAM: other\nARG: cmd\n");
}

TEST_F(SessionConfig, AWatchTypedAfterABlankIsThereAtTheNextStart)
{
    // A watch typed with a leading blank comes back as count after the save and the load.
    AddWatch(" count", false);
    AddWatch("total", false);
    std::string saved = dir.path() + "/saved.pxd";
    SaveSessionConfig(saved);
    // Clearing the watches first means that only what was saved is read back.
    watchExpressions.clear();
    LoadSessionConfig(saved);
    EXPECT_EQ(WatchExpressionTexts(), (std::vector<std::string>{"count", "total"}));
}

TEST_F(SessionConfig, AFileThatCannotBeReadChangesNothing)
{
    SetProgramFileName("prog");
    // Reading a missing file leaves the program name and the breakpoint list untouched.
    LoadSessionConfig(dir.path() + "/missing.pxd");
    EXPECT_STREQ(programFileName, "prog");
    EXPECT_EQ(GetBreakpointCount(), 0);
    // The test only requires that saving to a path whose directory does not exist returns.
    SaveSessionConfig(dir.path() + "/no/such/dir/x.pxd");
}

} // namespace
