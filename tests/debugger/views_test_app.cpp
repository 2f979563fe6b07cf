/*
 * Sets up the debugger-view tests on an 80 by 25 in-memory screen. SetUp installs the screen, a
 * ViewsApp, the view hooks and a fresh gdb engine with no breakpoints, and TearDown undoes each
 * step in reverse order. The key and text helpers queue input on the screen and then pump the app,
 * so the views have redrawn before a test reads rows. runTo and continueTo drive the fixture
 * program under gdb, and useAnsweringGdb restarts the engine with a scripted gdb.
 */
#include "tests/debugger/views_test_app.h"

#include "debugger/front_end_hooks.h"

#include <cstdlib>
#include <utility>

namespace viewtest {

namespace {
// Lets the captureless programName hook reach the fixture's programPath. SetUp points it there and
// TearDown clears it.
std::string *currentProgram = nullptr;
}

TPalette &ViewsApp::getPalette() const
{
    // Built once, on the first call, and then shared by every later ViewsApp. Entries up to the
    // standard palette's size copy it, and each entry past that holds its own index. For example,
    // entry 150 holds 150 when the standard palette is shorter.
    static TPalette palette = [this] {
        std::string entries(202, '\0');
        const TPalette &standard = TProgram::getPalette();
        for (int i = 1; i <= 202; ++i)
            entries[size_t(i - 1)] = char(i <= standard.size() ? standard[i] : i);
        return TPalette(entries);
    }();
    return palette;
}

bool SawOnScreen(const tvtest::TestApp &app, const std::string &text)
{
    for (const std::string &shown : app.dryScreens)
        if (shown.find(text) != std::string::npos)
            return true;
    return false;
}

void ViewsApp::handleEvent(TEvent &event)
{
    // 506 is noted as quiet, 507 as show and 508 as line N. A 508 is always cleared. A 506 or 507
    // is cleared, and so answered, only for files ending with knownFile; other files go on
    // uncleared and never reach TestApp.
    if (event.what == evBroadcast && event.message.command >= 506 && event.message.command <= 508) {
        ushort command = event.message.command;
        if (command == 508) {
            sourceRequests.push_back("line " + std::to_string(event.message.infoLong));
            clearEvent(event);
            return;
        }
        std::string file = static_cast<const char *>(event.message.infoPtr);
        sourceRequests.push_back((command == 506 ? "quiet " : "show ") + file);
        if (file.ends_with(knownFile))
            clearEvent(event);
        return;
    }
    tvtest::TestApp::handleEvent(event);
}

void ViewsTest::SetUp()
{
    screen = std::make_unique<TMemoryScreen>(TPoint{80, 25});
    TScreen::setBackend(screen.get());
    app = new ViewsApp;
    app->pump();
    currentProgram = &programPath;
    debuggerHooks = DefaultDebuggerHooks();
    // Until runTo sets programPath, the empty path gives a null name.
    debuggerHooks.programName = [] { return currentProgram->empty() ? nullptr : currentProgram->c_str(); };
    InstallViewHooks();
    // The engine is stopped and every breakpoint deleted before InitGdbEngine, so no test inherits
    // a running program or breakpoints. Deleting index 0 until the count is zero empties the list.
    pelix::gdb::StopEngine();
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(0);
    ASSERT_TRUE(InitGdbEngine()) << GdbEngineError();
}

void ViewsTest::TearDown()
{
    pelix::gdb::StopEngine();
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(0);
    debuggerHooks = DefaultDebuggerHooks();
    // The hooks are reset before currentProgram is cleared, so no installed programName hook is
    // left to read a null pointer.
    refreshViewsHook = nullptr;
    currentProgram = nullptr;
    // The app is destroyed while its screen backend still exists; only then is the backend
    // removed.
    TObject::destroy(app);
    app = nullptr;
    TScreen::setBackend(nullptr);
    screen.reset();
}

void ViewsTest::runTo(const char *function)
{
    programPath = pelix::test::fixturePath(fixture);
    BreakpointRecord stop = {bfEnabled | bfFunction, -1, 0, nullptr, nullptr, const_cast<char *>(function), 0, 0};
    AddBreakpoint(&stop);
    RunOrContinue();
    ASSERT_TRUE(IsProgramRunning());
    // Removes the breakpoint at the last index once the program has stopped.
    DeleteBreakpoint(GetBreakpointCount() - 1);
    app->pump();
}

void ViewsTest::useAnsweringGdb(const std::string &match, const std::string &answer, const std::string &rewrite)
{
    const std::pair<const char *, std::string> settings[] = {
        {"PELIX_GDB", pelix::test::sourceDir() + "/tests/harness/answering_gdb.sh"},
        {"STANDIN_MATCH", match},
        {"STANDIN_ANSWER", answer},
        {"STANDIN_REWRITE", rewrite},
    };
    // The engine is stopped first so that the new start reads the variables. They are unset before
    // the assertion, so a failed start does not leave them set for later engine starts.
    pelix::gdb::StopEngine();
    for (const auto &[name, value] : settings)
        setenv(name, value.c_str(), 1);
    bool started = InitGdbEngine();
    for (const auto &setting : settings)
        unsetenv(setting.first);
    ASSERT_TRUE(started) << GdbEngineError();
}

void ViewsTest::continueTo(int line)
{
    RunToCursor("views_program.c", line);
    app->pump();
}

void ViewsTest::key(ushort code, uchar ch)
{
    screen->pushKey(code, ch);
    app->pump();
}

void ViewsTest::text(const std::string &typed)
{
    screen->pushText(typed);
    app->pump();
}

int ViewsTest::rowWith(const std::string &needle) const
{
    // Scans from the top, so the first matching row wins.
    for (int y = 0; y < screen->size().y; ++y)
        if (row(y).find(needle) != std::string::npos)
            return y;
    return -1;
}

} // namespace viewtest
