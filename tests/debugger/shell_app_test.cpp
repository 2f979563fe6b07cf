/*
 * Drives the debugger application through the ShellTest fixture on an 80x25 in-memory screen: keys
 * are pushed and the app is pumped, and screen rows are read back. Modal boxes that run out of
 * input are recorded in dryScreens and closed with Esc, so asked() tells whether some box showed a
 * text. The tests check the texts on screen, the mapping of keys to commands, the results of
 * command handlers, line numbers past 16 bits, palettes, the about and exit boxes, the refusals of
 * the options dialogs, quitting, the interrupt question and the handover of arguments. Tests that
 * change global state such as the engine-ending flag or the SIGINT handler restore it before they
 * end.
 */
#include "debugger/gdbbridge/engine.h"
#include "debugger/app_commands.h"
#include "debugger/app_palette.h"
#include "debugger/debugger_commands.h"
#include "debugger/file_dialogs.h"
#include "debugger/front_end_hooks.h"
#include "debugger/source_files.h"
#include "mainsrc/view/editor_colors.h"
#include "platform/interrupt_request.h"
#include "tests/debugger/shell_test_app.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tvision/dialog.h"
#include "tvision/keys.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace shelltest {
namespace {

// These helpers OR a modifier flag into a key code so tables can name chords such as Alt+X.
constexpr ushort alt(ushort key) { return ushort(key | kbAltRCode); }
constexpr ushort ctrl(ushort key) { return ushort(key | kbCtrlCode); }
constexpr ushort shift(ushort key) { return ushort(key | kbShiftCode); }

TEST_F(ShellTest, MenuBarAndStatusLineShowTheirTexts)
{
    // Row 0 is the menu bar and row 24 the status line; the substr limits the comparison to the
    // part holding text.
    EXPECT_EQ(row(0).substr(0, 40), "  \xF0  File  Run  Debug  Options  Windows ");
    EXPECT_EQ(row(24).substr(0, 70), " F7 Trace  F8 Step  F4 Goto  ^F2 Reset  ^F8 Break  ^F4 Eval  ^F9 Run  ");
}

TEST_F(ShellTest, MenusListTheirItemsWithTheirKeys)
{
    struct Case {
        ushort opener;
        std::vector<std::string> items;
    } cases[] = {
        {alt(kbF), {"Open              F3", "Quit           Alt+X", "Goto Line...  Ctrl+J", "Jump to function  Alt+F2"}},
        {alt(kbR),
         {"Run                       Ctrl+F9", "Step over (No display swap)  Shift+F8",
          "Trace into (No display swap)  Shift+F7", "Go to cursor (No display swap)  Shift+F4",
          "Program reset             Ctrl+F2", "Main function", "Arguments ..."}},
        {alt(kbD), {"Set/Reset Breakpoint", "Ctrl+F8", "Evaluate/Modify", "Disassembler window", "Inspect data"}},
        {alt(kbO), {"Directories for sources", "Preferences", "Save options", "Load options"}},
        {alt(kbW), {"Size/move", "Ctrl+F5", "Watches", "User screen", "Alt+F5", "Window list", "Alt+0"}},
        {alt(kbSpace), {"about PELIX"}},
    };
    // Each menu opens by its Alt key and runs modally until it runs dry, which records its screen.
    for (const Case &c : cases) {
        // Cleared so asked() sees only this menu's screen.
        app->dryScreens.clear();
        key(c.opener);
        ASSERT_FALSE(app->dryScreens.empty());
        for (const std::string &item : c.items) {
            // Only the text before the first double space is searched, since menus pad between
            // label and shortcut: "Open              F3" gives "Open", while "Ctrl+F8" has no
            // double space and is searched whole.
            std::string words = item.substr(0, item.find("  "));
            EXPECT_TRUE(app->asked(words)) << item << "\n" << app->dryScreens.front();
        }
    }
}

TEST_F(ShellTest, KeysBecomeTheDebuggerCommands)
{
    // With noteCommands set, ShellApp records commands 300 to 334 and clears them instead of
    // running them.
    app->noteCommands = true;
    const std::pair<ushort, ushort> cases[] = {
        {kbF8, cmStepOver},           {kbF7, cmTraceInto},         {ctrl(kbF9), cmRun},
        {ctrl(kbF2), cmProgramReset}, {kbF4, cmGoToCursor},        {kbF3, cmOpenFile},
        {alt(kbX), cmQuitDebugger},   {alt(kbF5), cmUserScreen},   {alt(kb0), cmWindowList},
        {ctrl(kbF8), cmToggleBreakpoint}, {ctrl(kbF4), cmEvaluate}, {ctrl(kbF7), cmAddWatch},
        {ctrl(kbF3), cmCallStack},    {alt(kbF2), cmJumpToFunction}, {shift(kbF8), cmStepOverNoSwap},
        {shift(kbF7), cmTraceIntoNoSwap}, {shift(kbF4), cmGoToCursorNoSwap}, {ctrl(kbF6), cmInspect},
    };
    for (auto [keyCode, command] : cases) {
        app->commands.clear();
        key(keyCode);
        // Comparing whole vectors requires each key to yield exactly one command.
        EXPECT_EQ(app->commands, std::vector<ushort>{command}) << "key " << std::hex << keyCode;
    }
}

TEST_F(ShellTest, CommandsWithoutAHandlerStayUncleared)
{
    // False means the command was left for another handler.
    for (ushort command : {ushort(cmGotoLine), ushort(cmJumpToFunction), ushort(312), ushort(319),
                           ushort(cmIsSourceEditor)})
        EXPECT_FALSE(RunDebuggerCommand(command)) << command;
    // Without a source window, go to cursor and toggling a breakpoint do nothing.
    EXPECT_TRUE(RunDebuggerCommand(cmGoToCursor));
    // Both still report handled, and no box appears.
    EXPECT_TRUE(RunDebuggerCommand(cmToggleBreakpoint));
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(ShellTest, ShowSourceLineWithoutAPendingSourceIsLeftAlone)
{
    // Without a prior cmShowSource naming a file, the line broadcast is refused; its pointer
    // argument carries the line number 12, not an address.
    EXPECT_FALSE(HandleSourceBroadcast(cmShowSourceLine, reinterpret_cast<void *>(12L)));
}

TEST_F(ShellTest, ShowSourceLineOpensTheWholeLineNumber)
{
    // Lines around the 16-bit limits: none may wrap or lose its high bits.
    pelix::test::TempDir dir;
    std::string text;
    // 100000 lines, so every wanted line exists in the file.
    for (int line = 1; line <= 100000; ++line)
        text += "line " + std::to_string(line) + "\n";
    const std::string path = dir.write("long.c", text);
    // Values on both sides of 2^15 and 2^16: kept in 16 bits, 65536 would read as 0 and 70001 as
    // 4465.
    for (int wanted : {32767, 32768, 65535, 65536, 70001, 97325}) {
        // cmShowSource names the file first; the next broadcast passes the line inside the pointer
        // through intptr_t and opens the window there.
        ASSERT_TRUE(HandleSourceBroadcast(cmShowSource, const_cast<char *>(path.c_str())));
        ASSERT_TRUE(HandleSourceBroadcast(cmShowSourceLine, reinterpret_cast<void *>(intptr_t(wanted))));
        int line = 0, column = 0;
        const char *name = nullptr;
        // The result is the current source window's file name, with line and column filled in.
        ASSERT_EQ(GetSourceCursorPosition(&line, &column, &name), path);
        EXPECT_EQ(line, wanted);
    }
}

TEST_F(ShellTest, PalettesHoldTheDebuggersEntries)
{
    const std::string &colour = DebuggerColourPalette();
    ASSERT_EQ(colour.size(), 202u);
    EXPECT_EQ(uchar(colour[0]), 0x71);
    EXPECT_EQ(uchar(colour[63]), 0x17);  // entry 64, the blue source window's frame
    EXPECT_EQ(uchar(colour[83]), 0x30);  // entry 84: CPU in a blue source window
    EXPECT_EQ(uchar(colour[84]), 0x4F);  // entry 85: Break
    EXPECT_EQ(uchar(colour[154]), 0x0F); // entry 155
    EXPECT_EQ(uchar(colour[201]), 0x30);
    const std::string &mono = DebuggerMonochromePalette();
    ASSERT_EQ(mono.size(), 191u);
    EXPECT_EQ(uchar(mono[0]), 0x07);
    EXPECT_EQ(uchar(mono[81]), 0x70);
    EXPECT_EQ(uchar(mono[190]), 0x00);

    // Setting the flag and then changing appPalette checks that getPalette notices the new setting
    // and resets the flag.
    editorColorMapLoaded = true;
    TProgram::appPalette = apMonochrome;
    EXPECT_EQ(app->getPalette().size(), 191);
    EXPECT_FALSE(editorColorMapLoaded) << "a new palette setting rebuilds the editor's colour map";
    // Black-and-white uses the colour-sized table.
    TProgram::appPalette = apBlackWhite;
    EXPECT_EQ(app->getPalette().size(), 202);
    TProgram::appPalette = apColor;
    // The palette's index counts entries from 1, so index 85 is entry 85, the byte at [84] of the
    // string above.
    EXPECT_EQ(app->getPalette()[85], 0x4F);
}

TEST_F(ShellTest, AboutBoxShowsTheVersionCentred)
{
    // The dialog comes back uninserted: the test inserts it, pumps to draw it, and destroys it at
    // the end.
    TDialog *about = MakeAboutBox();
    EXPECT_EQ(about->size, TPoint({60, 17}));
    app->deskTop->insert(about);
    app->pump();
    EXPECT_NE(rowWith(" About PELIX "), -1);
    // The engine as the gdb in use reports itself: "GNU gdb (Debian 13.1-3) 13.1".
    std::string version = pelix::test::runCommand("gdb --version");
    // Only the first line is kept, and substr(8) below drops the eight characters of "GNU gdb ".
    version = version.substr(0, version.find('\n'));
    ASSERT_TRUE(version.starts_with("GNU gdb ")) << version;
    const std::string lines[] = {"PELIX Version 1.5", "(Dec  2 2004)", "PELIX is a source level debugger",
                                 "with Turbo Vision interface", "(based on GDB " + version.substr(8) + ")"};
    // The static text spans 50 columns from column 5 of the dialog.
    int left = about->origin.x + 5;
    for (const std::string &line : lines) {
        int y = rowWith(line);
        ASSERT_NE(y, -1) << line;
        // before is the line's offset inside the 50-column text and after is what is left; they
        // may differ by at most 1, so a 31-character line leaves 19 columns, split 9 and 10.
        int before = int(row(y).find(line)) - left;
        int after = 50 - before - int(line.size());
        EXPECT_LE(std::abs(before - after), 1) << line;
    }
    EXPECT_NE(rowWith(" OK "), -1);
    TObject::destroy(about);
}

TEST_F(ShellTest, TheExitBoxShowsTheCodeInDecimalAndHexadecimal)
{
    // The hex part has four lowercase digits, zero-padded: 10 gives 0x000a.
    EXPECT_EQ(ExitCodeText(0), "Program exit code: 0 (0x0000)");
    EXPECT_EQ(ExitCodeText(10), "Program exit code: 10 (0x000a)");
    EXPECT_EQ(ExitCodeText(255), "Program exit code: 255 (0x00ff)");
    ShowExitCode(255);
    EXPECT_TRUE(app->asked("Program exit code: 255 (0x00ff)"));
}

// Load and Save options refuse a FIFO by a message instead of waiting on it.
TEST_F(ShellTest, OptionsFilesThatAreNoRegularFilesAreRefusedWithAMessage)
{
    pelix::test::TempDir dir;
    pelix::test::Fifo fifo(dir.path() + "/prog.pxd");
    const std::pair<ushort, const char *> cases[] = {
        {cmLoadOptions, "a regular file."},
        {cmSaveOptions, "not a regular file."},
    };
    for (auto [command, said] : cases) {
        app->dryScreens.clear();
        // The FIFO's path is typed into the file dialog and Enter accepts it; the refusal box then
        // runs dry.
        screen->pushText(fifo.path());
        screen->pushKey(kbEnter);
        // returnsPromptly fails if the command blocks, as opening a FIFO would while waiting for
        // its other end; the binding is copied into the lambda.
        EXPECT_TRUE(fifo.returnsPromptly([&, command = command] { RunDebuggerCommand(command); })) << command;
        EXPECT_TRUE(app->asked(said)) << command << "\n" << (app->dryScreens.empty() ? "" : app->dryScreens.back());
    }
    struct stat status;
    // lstat on the path checks that saving did not replace the FIFO with a regular file.
    ASSERT_EQ(lstat(fifo.path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(ShellTest, OptionsSavedByHandKeepTheSessionFile)
{
    pelix::test::TempDir dir;
    // The flag starts false, and a save into a directory that does not exist must leave it so.
    EXPECT_FALSE(sessionWorthSaving);
    screen->pushText(dir.path() + "/no/such/dir/x.pxd");   // refused: nothing saved
    screen->pushKey(kbEnter);
    RunDebuggerCommand(cmSaveOptions);
    EXPECT_FALSE(sessionWorthSaving);
    screen->pushText(dir.path() + "/saved.pxd");
    screen->pushKey(kbEnter);
    // Only a save that succeeds sets the flag.
    RunDebuggerCommand(cmSaveOptions);
    EXPECT_TRUE(sessionWorthSaving);
}

TEST_F(ShellTest, SavingOptionsOverAnExistingFileAsksFirstAndNoKeepsIt)
{
    pelix::test::TempDir dir;
    const std::string keptText = "int main(void) { return 0; }\n";
    const std::string source = dir.write("keep.c", keptText);
    // Reads the file's bytes whole so any change by the save shows.
    auto contents = [&] {
        std::ifstream in(source, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    screen->pushText(source);
    screen->pushKey(kbEnter);   // the box that asks runs dry: Esc, so no
    RunDebuggerCommand(cmSaveOptions);
    EXPECT_TRUE(app->asked("already exists. Replace it?"));
    // Declining keeps the other file's text and leaves the flag unset.
    EXPECT_EQ(contents(), keptText);
    EXPECT_FALSE(sessionWorthSaving);

    app->dryScreens.clear();
    screen->pushText(source);
    screen->pushKey(kbEnter);
    // The second Enter takes the replace box's Yes.
    screen->pushKey(kbEnter);   // Yes
    RunDebuggerCommand(cmSaveOptions);
    // No box ran dry, since both had input.
    EXPECT_TRUE(app->dryScreens.empty());
    // The file now holds session text with a breakpoints section.
    EXPECT_NE(contents().find("[BREAKPOINTS]"), std::string::npos) << contents();
    EXPECT_TRUE(sessionWorthSaving);
}

TEST_F(ShellTest, QuitEndsTheEventLoopOnce)
{
    TEvent quit;
    quit.what = evCommand;
    quit.message.command = cmQuit;
    app->putEvent(quit);
    // execute() returns the ending command and marks the engine ending; the flag is reset
    // afterwards because it is global.
    EXPECT_EQ(app->execute(), cmQuit);
    EXPECT_TRUE(pelix::gdb::EngineEnding());
    pelix::gdb::SetEngineEnding(false);
}

TEST_F(ShellTest, AnInterruptIsAskedAboutFromTheEventLoopAndNoKeepsPelixRunning)
{
    InstallInterruptHandler();
    // raise delivers the signal at once, so the handler has already run when the next line checks
    // that it asked nothing.
    std::raise(SIGINT);
    EXPECT_TRUE(app->dryScreens.empty()) << "the handler itself asks nothing";
    // The question comes only from idle(), so an interrupt is asked about from the event loop.
    app->idle();
    EXPECT_TRUE(app->asked("Do you really want to interrupt"));
    app->dryScreens.clear();
    std::raise(SIGINT);
    app->idle();
    EXPECT_TRUE(app->asked("Do you really want to interrupt")) << "the next interrupt asks again";
    // The default action is restored so later tests keep no handler.
    std::signal(SIGINT, SIG_DFL);
}

TEST_F(ShellTest, ProgramArgumentsAreHandedOverAsPointers)
{
    int count = -1;
    // With no arguments the result is null and the count 0.
    EXPECT_EQ(GetProgramArguments(&count), nullptr);
    EXPECT_EQ(count, 0);
    programArgs->add("one");
    // An argument with a space stays one argument.
    programArgs->add("two words");
    char **arguments = GetProgramArguments(&count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(arguments[0], "one");
    EXPECT_STREQ(arguments[1], "two words");
    EXPECT_EQ(GetSourceDirectories(&count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(FileDialogName, ATypedNameJoinsTheDirectoryUnlessItIsAbsolute)
{
    const struct {
        const char *directory, *typed, *joined;
    } cases[] = {
        {"/home/a/", "x.c", "/home/a/x.c"},
        {"/home/a", "x.c", "/home/a/x.c"},
        {"/home/a/", "/tmp/y.c", "/tmp/y.c"},
        {"/home/a/", "sub/z.c", "/home/a/sub/z.c"},
    };
    // A slash is added when the directory lacks one, and an absolute typed name replaces the
    // directory.
    for (const auto &c : cases)
        EXPECT_EQ(JoinDialogName(c.directory, c.typed), c.joined) << c.directory << " + " << c.typed;
}

} // namespace
} // namespace shelltest
