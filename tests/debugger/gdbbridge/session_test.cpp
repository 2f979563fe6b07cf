/*
 * Checks how the bridge starts a debug session: which message each kind of unusable program shows,
 * when gdb is told to load the program file again, how arguments and the working directory reach
 * gdb, and how the main function's place is found. Each test sets the program through hooks, calls
 * StartDebugSession and then reads the recorded hook events. With verboseGdb set, gdb's echoed
 * commands appear among those events, and fileCommands counts the loads from them.
 */
#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "tests/harness/fixtures.h"
#include "tests/harness/unprivileged.h"

#include <filesystem>
#include <sys/stat.h>
#include <fcntl.h>
#include <ctime>

using namespace pelix::test;

class Session : public BridgeTest {
protected:
    // How often gdb was told to load a program, from the verbose echoes.
    int fileCommands() const
    {
        // Only echoes are counted, so the result stays 0 unless verboseGdb was set before the
        // start.
        int count = 0;
        for (const auto &event : hooks.events)
            if (event.starts_with("output:executing command: file "))
                ++count;
        return count;
    }
};

TEST_F(Session, FailedStartsGiveTheirMessages)
{
    TempDir dir;
    struct Case {
        std::string program;
        const char *message;
    } cases[] = {
        {"", "showMessage 3"},
        {dir.path() + "/missing", "showMessage 4"},
        {dir.path(), "showMessage 4"},   // a directory is no program
        {fixturePath("bridge_nodebug"), "showMessage 5"},
        {dir.write("notes.txt", "not a program\n"), "showMessage 5"},
    };
    // A failed start must show exactly its one message and leave no session and no loaded program
    // name.
    for (const auto &c : cases) {
        hooks.clear();
        hooks.programName = c.program;
        EXPECT_EQ(StartDebugSession(), 0) << c.program;
        EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{c.message}) << c.program;
        EXPECT_EQ(SessionCount(), 0);
        EXPECT_EQ(LoadedProgramName(), nullptr);
    }
}

TEST_F(Session, UnreadableProgramGivesMessage4)
{
    TempDir dir;
    std::string program = dir.path() + "/locked";
    std::filesystem::copy_file(fixturePath("bridge_stepper"), program);
    // Mode 0 makes the copy unreadable; the start runs under Unprivileged because root could read
    // the file whatever its mode, and the test stops if that cannot be set up.
    chmod(program.c_str(), 0);
    hooks.programName = program;
    Unprivileged user(dir);
    ASSERT_TRUE(user.ok());
    EXPECT_EQ(StartDebugSession(), 0);
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{"showMessage 4"});
}

TEST_F(Session, RefusedFileFailsEvenWithOldSymbolsLoaded)
{
    TempDir dir;
    useProgram("bridge_stepper");
    ASSERT_EQ(StartDebugSession(), 1);
    // A file that starts with the ELF magic but is otherwise broken is refused with message 5, and
    // the session of the earlier good program is not kept.
    hooks.programName = dir.write("garbage", std::string("\177ELF broken"));
    hooks.clear();
    EXPECT_EQ(StartDebugSession(), 0);
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{"showMessage 5"});
    EXPECT_EQ(SessionCount(), 0);
}

TEST_F(Session, ProgramIsReloadedOnlyWhenItsFileChanged)
{
    TempDir dir;
    std::string program = dir.path() + "/prog";
    std::filesystem::copy_file(fixturePath("bridge_stepper"), program);
    hooks.programName = program;
    verboseGdb = 1;
    ASSERT_EQ(StartDebugSession(), 1);
    EXPECT_EQ(fileCommands(), 1);
    EXPECT_STREQ(LoadedProgramName(), program.c_str());
    EXPECT_NE(LoadedProgramName(), hooks.programName.c_str());   // a copy

    // Starting again on an unchanged file issues no second file command.
    ASSERT_EQ(StartDebugSession(), 1);
    EXPECT_EQ(fileCommands(), 1);
    // Reading the file (access time) is no change; a new modification time is.
    auto touch = [&](bool access) {
        // UTIME_OMIT leaves a time as it is; the lambda moves either the access time (index 0) or
        // the modification time (index 1) 100 seconds ahead.
        struct timespec now[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
        now[access ? 0 : 1] = {time(nullptr) + 100, 0};
        utimensat(AT_FDCWD, program.c_str(), now, 0);
    };
    touch(true);
    ASSERT_EQ(StartDebugSession(), 1);
    EXPECT_EQ(fileCommands(), 1);
    touch(false);
    ASSERT_EQ(StartDebugSession(), 1);
    EXPECT_EQ(fileCommands(), 2);
    // A rebuilt program under the same name (a new file).
    std::filesystem::remove(program);
    // The new file under the same name counts as changed and is loaded a third time.
    std::filesystem::copy_file(fixturePath("bridge_stepper"), program);
    touch(false);
    ASSERT_EQ(StartDebugSession(), 1);
    EXPECT_EQ(fileCommands(), 3);
}

TEST_F(Session, ArgumentsAndWorkingDirectoryWithBlanks)
{
    TempDir dir;
    std::string where = dir.path() + "/a directory with blanks";
    std::filesystem::create_directories(where);
    auto previous = std::filesystem::current_path();
    // The session starts inside a directory whose name holds blanks, and the old directory is
    // restored right after the start.
    std::filesystem::current_path(where);
    useProgram("bridge_echo");
    hooks.arguments = {"two words", "quote\"inside", "back\\slash", "plain"};
    verboseGdb = 1;
    ASSERT_EQ(StartDebugSession(), 1);
    std::filesystem::current_path(previous);
    // Each argument reaches gdb single-quoted, with its double quote and backslash left as typed.
    EXPECT_GE(hooks.find("output:executing command: set args 'two words' 'quote\"inside' 'back\\slash' 'plain'\n"),
              0);
    // pwd shows gdb's working directory, which must be the blank-holding directory the session
    // started in.
    ExecuteGdbCommand("pwd", 0);
    EXPECT_NE(std::string(gdbOutputText).find(where), std::string::npos) << gdbOutputText;
}

TEST_F(Session, FindMainFunctionGivesFileLineAndDirectory)
{
    useProgram("bridge_stepper");
    ASSERT_EQ(StartDebugSession(), 1);
    uint64_t line = 0;
    char *directory = nullptr;
    // Returns the file holding main and writes its line and its compilation directory through the
    // pointers.
    const char *file = FindMainFunction(&line, &directory);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(std::string(file).ends_with("stepper.c"));
    EXPECT_EQ(line, 25u);
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(std::string(directory), buildDir() + "/tests/debugger/gdbbridge");

    std::string whyNotFound;
    // With the optional third argument, a success leaves whyNotFound empty.
    EXPECT_NE(FindMainFunction(&line, &directory, &whyNotFound), nullptr);
    EXPECT_EQ(whyNotFound, "");

    // hooks.mainFunction names the function looked for; when gdb does not know it, null comes
    // back, the line is reset to 0 and gdb's message is passed on.
    hooks.mainFunction = "no_such_function";
    EXPECT_EQ(FindMainFunction(&line, &directory, &whyNotFound), nullptr);
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(whyNotFound, "Function \"no_such_function\" not defined.");
}
