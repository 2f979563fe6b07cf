/*
 * Exercises source windows through a SourceWindows fixture derived from ShellTest, whose helpers
 * read the current window's text, cursor line and the screen attribute of a line. TearDown deletes
 * breakpoints, forgets declined missing sources and unsets the test variable so nothing carries
 * into the next case. Tests open files with OpenSourceFile and report stops with ShowStopPosition,
 * taking gdb's relative name, directory and full name. They check which window a file gets, how
 * same-named files in different directories are kept apart, the breakpoint and execution-line
 * colours, the ordered search of the source path with its expansions, questions about missing
 * sources, and load failures. Keys and text pushed before a call are consumed in order by the
 * boxes it opens.
 */
#include "debugger/debugger_commands.h"
#include "debugger/editor_services.h"
#include "debugger/front_end_hooks.h"
#include "dialogs/piped_input_line.h"
#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/source_files.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/window_list.h"
#include "mainsrc/commands/include_opener.h"
#include "mainsrc/view/editor_colors.h"
#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/text/editor_dialog.h"
#include "tests/debugger/shell_test_app.h"
#include "tvision/keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shelltest {
namespace {

constexpr ushort ctrl(ushort key) { return ushort(key | kbCtrlCode); }
constexpr ushort shift(ushort key) { return ushort(key | kbShiftCode); }

const char *const sourceText = "int f(void)\n{\n    return 1;\n}\n\nint main(void)\n{\n    return f();\n}\n";

class SourceWindows : public ShellTest {
protected:
    void TearDown() override
    {
        // Index 0 is deleted until none remain, since the remaining breakpoints shift down after
        // each deletion.
        while (GetBreakpointCount() > 0)
            DeleteBreakpoint(0);
        ForgetMissingSource();
        unsetenv("PELIX_TEST_SOURCES");
        ShellTest::TearDown();
    }

    // Null when the current view is no source window, which several tests check.
    TSourceWindow *current() const { return dynamic_cast<TSourceWindow *>(app->deskTop->current); }
    TSourceEditor *editor() const { return current()->sourceEditor(); }
    // The buffer holds the text as loaded, with CRLF line ends as the "int other;\r\n" check
    // shows.
    std::string text() const { return std::string(editor()->buffer, editor()->bufLen); }
    // cursorY counts from 0, and the tests count lines from 1.
    int cursorLine() const { return editor()->cursorY + 1; }
    // The attribute of the first text cell of a source line (counted from 1).
    uchar lineAttribute(int line) const
    {
        TPoint where = editor()->makeGlobal(TPoint{0, line - 1 - editor()->delta.y});
        return screen->attrAt(where.x, where.y);
    }
    // The attribute the application palette gives a source window's colour class.
    uchar classAttribute(int colourClass) const
    {
        return uchar(app->getPalette()[0x40 + colourClass + 4]);
    }
};

TEST_F(SourceWindows, OpenSourceFileShowsTheLineAndRaisesTheWindowOfTheSameFile)
{
    std::string path = dir.write("prog.c", sourceText);
    // Returns 1 when the file is shown; the third argument 1 in later calls marks the line as the
    // execution line.
    ASSERT_EQ(OpenSourceFile(path.c_str(), 6, 0, 0), 1);
    app->pump();
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(cursorLine(), 6);
    EXPECT_STREQ(editor()->baseName, "prog.c");
    EXPECT_EQ(current()->size.y, app->deskTop->size.y - 7);
    TSourceWindow *first = current();

    // The same file by another name raises its window.
    ASSERT_EQ(OpenSourceFile((dir.path() + "/./prog.c").c_str(), 2, 0, 0), 1);
    EXPECT_EQ(current(), first);
    EXPECT_EQ(cursorLine(), 2);
    // A file of the same name in another directory is another file.
    std::string other = dir.write("sub/prog.c", "int other;\n");
    ASSERT_EQ(OpenSourceFile(other.c_str(), 1, 0, 0), 1);
    EXPECT_EQ(openWindows->getCount(), 2);
    EXPECT_EQ(text(), "int other;\r\n");
    // A bare name found nowhere tells no directory: its window is the first of that name.
    ASSERT_EQ(OpenSourceFile("prog.c", 3, 0, 0), 1);
    EXPECT_EQ(current(), first);
    EXPECT_EQ(cursorLine(), 3);
    // A name with a directory found nowhere is no file of another directory.
    EXPECT_EQ(OpenSourceFile("/nowhere/prog.c", 3, 0, 0), 0);
    EXPECT_TRUE(app->asked("Could not find the source file"));
    // A file gone from disk is still shown by the window of its path, however written.
    std::string gone = dir.write("gone/prog.c", "int gone;\n");
    ASSERT_EQ(OpenSourceFile(gone.c_str(), 1, 0, 0), 1);
    TSourceWindow *goneWindow = current();
    ASSERT_EQ(std::remove(gone.c_str()), 0);
    ASSERT_EQ(OpenSourceFile((dir.path() + "/gone/./../gone/prog.c").c_str(), 1, 0, 0), 1);
    EXPECT_EQ(current(), goneWindow);
}

// Two sources of the same name, as gdb names a stop in each.
class SameNamedSources : public SourceWindows {
protected:
    void SetUp() override
    {
        SourceWindows::SetUp();
        a = dir.write("a/util.c", "int a1;\nint a2;\nint a3;\nint a4;\n");
        b = dir.write("b/util.c", "int b1;\nint b2;\nint b3;\nint b4;\n");
    }
    void stopIn(const char *relative, int line)
    {
        // Passes the relative name, the directory and the full path, as gdb reports a stop.
        ShowStopPosition(relative, line, dir.path().c_str(), (dir.path() + "/" + relative).c_str());
        app->pump();
    }
    std::string a, b;
};

TEST_F(SameNamedSources, AStopIsShownInTheWindowOfItsOwnFile)
{
    stopIn("a/util.c", 2);
    TSourceWindow *windowOfA = current();
    stopIn("b/util.c", 4);
    ASSERT_NE(current(), windowOfA);
    EXPECT_EQ(text().substr(0, 7), "int b1;");
    EXPECT_EQ(executionEditor, editor());
    EXPECT_EQ(executionLine, 3);
    // F3 on either file raises that file's window.
    ASSERT_EQ(OpenSourceFile(a.c_str(), 1, 0, 0), 1);
    EXPECT_EQ(current(), windowOfA);
    ASSERT_EQ(OpenSourceFile(b.c_str(), 1, 0, 0), 1);
    EXPECT_EQ(text().substr(0, 7), "int b1;");
    EXPECT_EQ(openWindows->getCount(), 2);
}

TEST_F(SameNamedSources, BreakpointsAreSetAndColouredInTheFileOfTheWindow)
{
    ASSERT_EQ(OpenSourceFile(a.c_str(), 4, 0, 0), 1);
    ASSERT_EQ(OpenSourceFile(b.c_str(), 4, 0, 0), 1);
    key(ctrl(kbF8));   // on line 4 of b/util.c
    ASSERT_EQ(GetBreakpointCount(), 1);
    EXPECT_EQ(std::string(GetBreakpoint(0)->fileName), b);
    // Redrawn so the screen attributes reflect the breakpoints.
    editor()->drawView();
    EXPECT_EQ(lineAttribute(4), classAttribute(clBreak));
    ASSERT_EQ(OpenSourceFile(a.c_str(), 4, 0, 0), 1);
    editor()->drawView();
    EXPECT_NE(lineAttribute(4), classAttribute(clBreak)) << "a/util.c has no breakpoint";
    // An entry of an older session file names the file by its name only: every util.c.
    AddLineBreakpoint("util.c", 3);
    editor()->drawView();
    EXPECT_EQ(lineAttribute(3), classAttribute(clBreak));
}

// The program's own src/read.c is open; gdb names a stop in the C library's read.c,
// which is nowhere on disk.
class LibraryStop : public SourceWindows {
protected:
    void SetUp() override
    {
        SourceWindows::SetUp();
        ownRead = dir.write("src/read.c", "int own_read(void)\n{\n    return 0;\n}\n");
        ASSERT_EQ(OpenSourceFile(ownRead.c_str(), 1, 0, 0), 1);
        ownWindow = current();
    }
    void stopInLibrary(const char *fileName, const char *directory, const char *fullName)
    {
        ShowStopPosition(fileName, 3, directory, fullName);
        app->pump();
    }
    std::string ownRead;
    TSourceWindow *ownWindow = nullptr;
};

TEST_F(LibraryStop, IsNeverShownInAFileOfAnotherDirectory)
{
    struct Names {
        const char *fileName, *directory, *fullName;
    };
    // A relative name with a directory, a relative name without one, and a base name with a
    // directory: each names a directory other than src/, so the own read.c must not be taken.
    const Names stops[] = {
        {"../sysdeps/unix/sysv/linux/read.c", "/build/glibc/io", "/build/glibc/io/../sysdeps/unix/sysv/linux/read.c"},
        {"../sysdeps/unix/sysv/linux/read.c", "", ""},
        {"read.c", "/build/glibc/io", "/build/glibc/io/read.c"},
    };
    for (const Names &names : stops) {
        app->dryScreens.clear();
        stopInLibrary(names.fileName, names.directory, names.fullName);
        EXPECT_TRUE(app->asked("Could not find the source file")) << names.fileName;
        EXPECT_NE(executionEditor, ownWindow->sourceEditor()) << names.fileName;
        // Declined names are not asked again, so each row needs the memory cleared.
        ForgetMissingSource();
    }
    // gdb knows the file by its name alone: the window of that name, as always.
    app->dryScreens.clear();
    stopInLibrary("read.c", "", "");
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(executionEditor, ownWindow->sourceEditor());
    EXPECT_EQ(executionLine, 2);
}

TEST_F(LibraryStop, AFileChosenForItShowsItsStopsWithoutAskingAgain)
{
    const char *fileName = "../sysdeps/unix/sysv/linux/read.c";
    const char *fullName = "/build/glibc/io/../sysdeps/unix/sysv/linux/read.c";
    // The error box, the file dialog given the open file, then No to the search path.
    screen->pushKey(kbEnter);
    screen->pushText(ownRead);
    screen->pushKey(kbEnter);
    screen->pushKey(kbEsc);
    ShowStopPosition(fileName, 3, "/build/glibc/io", fullName);
    // All queued input was consumed during the call.
    EXPECT_EQ(screen->pendingEvents(), 0u) << "the box and the file dialog took the keys";
    app->pump();
    EXPECT_EQ(current(), ownWindow) << "the chosen file's window, not a second one";
    EXPECT_EQ(openWindows->getCount(), 1);
    EXPECT_EQ(executionEditor, ownWindow->sourceEditor());
    app->dryScreens.clear();
    // The chosen file is remembered for these names, so this stop asks nothing.
    stopInLibrary(fileName, "/build/glibc/io", fullName);
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(executionEditor, ownWindow->sourceEditor());
}

TEST_F(SourceWindows, AStopInAFileChangedOnDiskShowsItsNewText)
{
    std::string path = dir.write("prog.c", sourceText);
    ASSERT_EQ(OpenSourceFile(path.c_str(), 6, 1, 0), 1);
    AddLineBreakpoint(path.c_str(), 8);
    // Rebuilt from a new text at once, within the same second, three lines longer.
    std::string newText = std::string("/* 1 */\n/* 2 */\n/* 3 */\n") + sourceText;
    dir.write("prog.c", newText);
    ShowStopPosition("prog.c", 9, dir.path().c_str(), path.c_str());
    app->pump();
    EXPECT_EQ(text().substr(0, 9), "/* 1 */\r\n");
    EXPECT_EQ(cursorLine(), 9);
    EXPECT_EQ(executionLine, 8);
    // Breakpoints keep their lines: gdb's lines are the new text's.
    EXPECT_EQ(lineAttribute(8), classAttribute(clBreak));
    // Unchanged, the text is not read again.
    const char *buffer = editor()->buffer;
    ShowStopPosition("prog.c", 10, dir.path().c_str(), path.c_str());
    // An unchanged buffer pointer means the file was not reloaded.
    EXPECT_EQ(editor()->buffer, buffer);
}

TEST_F(SourceWindows, AFileNameInUtf8IsItsWindowsTitle)
{
    screen->setUtf8Text(true);   // as in a UTF-8 locale
    std::string path = dir.write("caf\xc3\xa9.c", sourceText);
    ASSERT_EQ(OpenSourceFile(path.c_str(), 1, 0, 0), 1);
    app->pump();
    int top = current()->origin.y + 1;   // below the menu bar
    EXPECT_NE(screen->shownRow(top).find("caf\xc3\xa9 .c"), std::string::npos) << screen->shownRow(top);
}

TEST_F(SourceWindows, TheEditorsFileHookOpensAWindowOnceAndThenRaisesIt)
{
    std::string path = dir.write("prog.c", sourceText);
    InstallEditorServices();
    ASSERT_TRUE(HostOpenFileWindow(path.c_str()));
    app->pump();
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->getBounds(), TRect(1, 1, 79, 20));
    EXPECT_STREQ(editor()->baseName, "prog.c");
    TSourceWindow *first = current();

    std::string other = dir.write("other.c", "int other;\n");
    ASSERT_TRUE(HostOpenFileWindow(other.c_str()));
    EXPECT_NE(current(), first);
    ASSERT_TRUE(HostOpenFileWindow(path.c_str()));
    EXPECT_EQ(current(), first);
    EXPECT_EQ(openWindows->getCount(), 2);
}

TEST_F(SourceWindows, OnlyTheFourteenNavigationKeysReachTheEditor)
{
    std::string path = dir.write("prog.c", sourceText);
    ASSERT_EQ(OpenSourceFile(path.c_str(), 1, 0, 0), 1);
    app->pump();
    const std::string before = text();
    app->unhandledKeys.clear();
    // 'x' needs its character as well as its key code, so it is pushed as kbX with 'x'.
    const ushort ignored[] = {'x', kbDelete, kbBackSpace, kbEnter, ctrl(kbY), shift(kbDown), ctrl(kbUp),
                              ctrl(kbDown), kbInsert};
    for (ushort k : ignored) {
        if (k == 'x')
            key(kbX, 'x');
        else
            key(k);
    }
    EXPECT_EQ(text(), before);
    EXPECT_EQ(cursorLine(), 1);
    // ShellApp records keys still unhandled after the debugger app, so each of the nine ignored
    // keys must arrive there.
    EXPECT_EQ(app->unhandledKeys.size(), std::size(ignored)) << "every other key travels on to the application";

    // Traced on the nine-line text: Down goes from 1 to 2, PgDn to the last line, and Ctrl+PgUp
    // and Ctrl+PgDn to the first and last.
    const std::pair<ushort, int> moves[] = {
        {kbDown, 2}, {kbPgDn, 9}, {kbUp, 8}, {ctrl(kbHome), 8}, {ctrl(kbPgUp), 1}, {ctrl(kbPgDn), 9},
    };
    for (auto [k, line] : moves) {
        key(k);
        EXPECT_EQ(cursorLine(), line) << std::hex << k;
    }
    // These eight are checked through isNavigationKey alone, and with the six moves above they
    // make fourteen.
    for (ushort k : std::initializer_list<ushort>{kbHome, kbLeft, kbRight, kbEnd, kbPgUp, ctrl(kbLeft), ctrl(kbRight),
                                                  ctrl(kbEnd)})
        EXPECT_TRUE(TSourceEditor::isNavigationKey(k));
    EXPECT_EQ(text(), before);
}

TEST_F(SourceWindows, BreakpointLinesAreDrawnInTheBreakColour)
{
    std::string path = dir.write("prog.c", sourceText);
    ASSERT_EQ(OpenSourceFile(path.c_str(), 6, 1, 0), 1);
    // A name-only breakpoint applies to the prog.c window.
    AddLineBreakpoint("prog.c", 3);
    editor()->drawView();
    EXPECT_EQ(lineAttribute(3), classAttribute(clBreak));
    EXPECT_NE(lineAttribute(2), classAttribute(clBreak));
    // The program does not run, so the execution line keeps its usual colours.
    EXPECT_NE(lineAttribute(6), classAttribute(clCPU));
    EXPECT_EQ(executionLine, 5);
}

TEST_F(SourceWindows, ShowingTheExecutionLineLeavesNothingToUndo)
{
    std::string path = dir.write("prog.c", sourceText);
    for (int line : {6, 8, 3, 8}) {
        ASSERT_EQ(OpenSourceFile(path.c_str(), line, 1, 0), 1);
        EXPECT_EQ(cursorLine(), line);
    }
    EXPECT_EQ(editor()->undoCurrent, editor()->undoOldest) << "each stop moved the cursor without an undo record";
}

TEST_F(SourceWindows, TheExecutionMarkIsForgottenWhenItsWindowCloses)
{
    std::string path = dir.write("prog.c", sourceText);
    ASSERT_EQ(OpenSourceFile(path.c_str(), 6, 1, 0), 1);
    EXPECT_EQ(executionEditor, editor());
    // Closing the window must clear both the editor and the line, so no pointer to the closed
    // editor remains.
    current()->close();
    app->pump();
    EXPECT_EQ(executionEditor, nullptr);
    EXPECT_EQ(executionLine, -1);
    ClearExecutionMark();
}

TEST_F(SourceWindows, NoExecutionMarkOutlivesTheProgramsRun)
{
    std::string path = dir.write("prog.c", sourceText);
    // A program lost with its gdb, and a program started anew, stand on no line yet.
    for (auto end : {+[] { ReportDebuggerMessage(msgEngineEnded, "gdb was killed"); }, +[] { PrepareProgramRun(); }}) {
        ASSERT_EQ(OpenSourceFile(path.c_str(), 6, 1, 0), 1);
        ASSERT_EQ(executionLine, 5);
        end();
        app->pump();
        EXPECT_EQ(executionLine, -1);
    }
}

TEST_F(SourceWindows, TheSourcePathIsSearchedInOrderWithExpandedDirectories)
{
    // first does not exist, so the search must move on.
    std::string first = dir.path() + "/first";
    std::string second = dir.path() + "/second";
    dir.write("second/prog.c", "second");
    dir.write("third/prog.c", "third");
    setenv("PELIX_TEST_SOURCES", dir.path().c_str(), 1);
    sourceDirs->add(first.c_str());
    // $(PELIX_TEST_SOURCES) expands from the environment set above.
    sourceDirs->add("$(PELIX_TEST_SOURCES)/second");
    sourceDirs->add("$(PELIX_TEST_SOURCES)/third");

    char *base = nullptr;
    int found = -1;
    // second precedes third in the list, so its copy wins; base receives an allocated base name
    // that FreeString releases.
    EXPECT_EQ(std::string(FindSourceFile("/elsewhere/prog.c", &base, &found)), second + "/prog.c");
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(base, "prog.c");
    FreeString(&base);

    // The name as given wins when that file exists.
    std::string given = dir.write("given/prog.c", "given");
    // An existing file under the given name wins over the source path.
    EXPECT_EQ(std::string(FindSourceFile(given.c_str(), &base, &found)), given);
    FreeString(&base);

    // When nothing is found, the name comes back as given with found 0.
    EXPECT_EQ(std::string(FindSourceFile("/elsewhere/none.c", &base, &found)), "/elsewhere/none.c");
    EXPECT_EQ(found, 0);
    FreeString(&base);
}

TEST_F(SourceWindows, TheEditorLooksFilesUpAlongTheSourcePath)
{
    InstallEditorServices();
    const std::string copy = dir.write("sources/prog.c", "copy");
    sourceDirs->add((dir.path() + "/sources").c_str());
    char *found = nullptr;
    // On success a new string is returned through found; on failure it stays null.
    EXPECT_EQ(HostLocateFile("/elsewhere/prog.c", found), 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), copy);
    FreeString(&found);
    EXPECT_EQ(HostLocateFile("/elsewhere/none.c", found), 0);
    EXPECT_EQ(found, nullptr);
}

TEST_F(SourceWindows, ASourceDirectoryRunsNoCommandWhenSourcesAreLookedUp)
{
    const std::string made = dir.path() + "/made";
    sourceDirs->add(("$(shell touch " + made + ")").c_str());
    char *base = nullptr;
    int found = -1;
    FindSourceFile("/elsewhere/prog.c", &base, &found);
    FreeString(&base);
    EXPECT_EQ(found, 0);
    // The file the command would make must not exist.
    EXPECT_NE(access(made.c_str(), F_OK), 0) << "the command ran";
    EXPECT_STREQ(sourceDirs->text(0), ("$(shell touch " + made + ")").c_str()) << "the item is kept as given";
}

TEST_F(SourceWindows, ASourceDirectoryThatCannotExpandIsToldOnceAndLeftOut)
{
    dir.write("good/prog.c", "good");
    std::string deep;
    // 20000 nested $(strip ...) wrap the path, which cannot be expanded at that depth.
    for (int level = 0; level < 20000; ++level)
        deep += "$(strip ";
    deep += dir.path() + "/deep" + std::string(20000, ')');
    // The box names it by its beginning, cut between characters.
    std::string named;
    // Eleven two-byte sequences make 22 bytes; the box shows the first 20, which are 10 whole
    // characters, before "... is not".
    for (int i = 0; i < 11; ++i)
        named += "\xC3\xBC";
    deep = named + deep;
    sourceDirs->add(deep.c_str());
    sourceDirs->add((dir.path() + "/good").c_str());
    // Run twice: the good directory is searched both times, but the message appears only on the
    // first pass.
    for (int again = 0; again < 2; ++again) {
        app->dryScreens.clear();
        char *base = nullptr;
        int found = -1;
        EXPECT_EQ(std::string(FindSourceFile("/elsewhere/prog.c", &base, &found)), dir.path() + "/good/prog.c");
        FreeString(&base);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(app->asked("nests more than"), again == 0) << again;
        EXPECT_EQ(app->asked(named.substr(0, 20) + "... is not"), again == 0) << again;
    }
}

TEST_F(SourceWindows, AMissingSourceIsAskedForOncePerName)
{
    // The fourth argument 1 asks nothing and still returns 1.
    EXPECT_EQ(OpenSourceFile("/nowhere/missing.c", 1, 0, 1), 1) << "quiet: no question";
    EXPECT_TRUE(app->dryScreens.empty());

    // The error box (Esc), then the file dialog (Esc: cancelled).
    EXPECT_EQ(OpenSourceFile("/nowhere/missing.c", 1, 0, 0), 0);
    EXPECT_TRUE(app->asked("Could not find the source file"));
    EXPECT_TRUE(app->asked("Open a file"));
    app->dryScreens.clear();
    EXPECT_EQ(OpenSourceFile("/nowhere/missing.c", 1, 0, 0), 0);
    EXPECT_TRUE(app->dryScreens.empty()) << "declined before";

    EXPECT_EQ(OpenSourceFile("/nowhere/other.c", 1, 0, 0), 0);
    EXPECT_TRUE(app->asked("Could not find the source file")) << "another name asks";
}

TEST_F(SourceWindows, AFileChosenForAMissingSourceAddsItsNormalisedDirectory)
{
    dir.write("sub/keep", "");
    std::string path = dir.write("prog.c", sourceText);
    // The error box, the file dialog given a name through "sub/..", then Yes to adding its directory.
    screen->pushKey(kbEnter);
    screen->pushText(dir.path() + "/sub/../prog.c");
    screen->pushKey(kbEnter);
    screen->pushKey(kbEnter);
    ASSERT_EQ(OpenSourceFile("/nowhere/prog.c", 2, 0, 0), 1);
    app->pump();
    ASSERT_GT(sourceDirs->getCount(), 0);
    // The added directory is the chosen file's directory with sub/.. removed.
    EXPECT_EQ(sourceDirs->text(sourceDirs->getCount() - 1), dir.path());
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(std::string(editor()->fileName), path);
}

TEST_F(SourceWindows, AStopInAMissingSourceAsksOnceAndNeverAgainForThatFile)
{
    // gdb names the file three ways; none of them exists.
    auto stop = [] { ShowStopPosition("../libio/ioputs.c", 35, "/build/glibc/libio", "/build/glibc/libio/ioputs.c"); };
    stop();
    int questions = 0;
    // Three names for one stop must still raise exactly one question.
    for (const std::string &screen : app->dryScreens)
        questions += screen.find("Could not find the source file") != std::string::npos;
    EXPECT_EQ(questions, 1);
    for (int again = 0; again < 3; ++again) {
        app->dryScreens.clear();
        stop();
        EXPECT_TRUE(app->dryScreens.empty()) << again;
    }
    // New source directories may hold it: asked again.
    ForgetMissingSource();
    stop();
    EXPECT_TRUE(app->asked("Could not find the source file"));
}

TEST_F(SourceWindows, CursorPositionAndWordComeFromTheCurrentSourceWindow)
{
    int line = 0, column = 0;
    const char *name = nullptr;
    // With no source window both calls return null.
    EXPECT_EQ(GetSourceCursorPosition(&line, &column, &name), nullptr);
    EXPECT_EQ(GetWordAtSourceCursor(), nullptr);

    std::string path = dir.write("prog.c", sourceText);
    ASSERT_EQ(OpenSourceFile(path.c_str(), 3, 0, 0), 1);
    key(kbEnd);
    ASSERT_EQ(GetSourceCursorPosition(&line, &column, &name), path);
    EXPECT_EQ(line, 3);
    // "    return 1;" has 13 characters, so End leaves cursorX at 13, reported as column 14.
    EXPECT_EQ(column, 14);
    // At the end of "return 1;" the word left of the cursor is taken.
    key(kbLeft);
    char *word = GetWordAtSourceCursor();
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word, "1");
    // The caller owns the word and frees it with delete[].
    delete[] word;
    EXPECT_EQ(editor()->cursorX, 12) << "the cursor is put back";
}

TEST_F(SourceWindows, AnInputLinePullsTheRestOfTheWordTakenFromTheSourceWindow)
{
    InstallEditorServices();
    std::string path = dir.write("prog.c", sourceText);
    ASSERT_EQ(OpenSourceFile(path.c_str(), 8, 0, 0), 1);
    app->pump();
    // Line 8 is "    return f();": take the word "return" as the evaluate dialog does.
    for (int i = 0; i < 4; ++i)
        key(kbRight);
    char *word = editor()->wordUnderCursor(256, 0);
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word, "return");
    delete[] word;
    std::string pulled;
    // Indices count from the start of the taken word: 0 to 5 are "return", so 6 to 9 pull " f()".
    for (uint32_t n = 6; n < 10; ++n)
        pulled += char(pipedWordChar(n));
    EXPECT_EQ(pulled, " f()");
}

// A file that cannot be shown is said in a box, not left as an empty window.
TEST_F(SourceWindows, AFileThatCannotBeLoadedIsSaid)
{
    // Saved and restored at the end, so the dialog hook set here does not remain for later tests.
    const TEditorDialog previous = editorDialog;
    InstallEditorServices();
    struct Case {
        std::string name;
        std::string makeIt; // shell command run in the directory
        std::string said;
    };
    const Case cases[] = {
        {"damaged.c", "printf 'int x;\\n' | gzip | head -c 20 > damaged.c", "Could not read the file"},
        {"bomb.c", "head -c 40000000 /dev/zero | gzip > bomb.c", "16777216 bytes, far more than"},
        {"long.c", "head -c 70000 /dev/zero | tr '\\0' x > long.c", "65535 bytes and cannot be shown"},
    };
    for (const Case &c : cases) {
        int status = -1;
        pelix::test::runCommand("cd '" + dir.path() + "' && " + c.makeIt, &status);
        ASSERT_EQ(status, 0) << c.makeIt;
        app->dryScreens.clear();
        EXPECT_EQ(OpenSourceFile((dir.path() + "/" + c.name).c_str(), 1, 0, 0), 0);
        app->pump();
        EXPECT_TRUE(app->asked(c.said)) << c.name;
        // A file that fails to load must leave no window open.
        EXPECT_EQ(current(), nullptr) << c.name << ": no empty window stays";
    }
    editorDialog = previous;
}

} // namespace
} // namespace shelltest
