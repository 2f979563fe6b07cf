#pragma once
// The debugger's windows on the in-memory screen, with the bridge driving gdb on a
// small C program.
#include "debugger/gdbbridge/bridge.h"
#include "debugger/gdbbridge/engine.h"
#include "tests/harness/fixtures.h"
#include "tests/tvision/test_app.h"
#include "tvision/desktop.h"
#include "tvision/scroll_bar.h"

#include <gtest/gtest.h>
#include <string>

namespace viewtest {

// The test application with a palette long enough for the debugger's windows: entry n
// is the attribute n, so a view's colour tells which entry it took.
class ViewsApp : public tvtest::TestApp {
public:
    ViewsApp() : TProgInit(&TestApp::initStatusLine, &TestApp::initMenuBar, &TApplication::initDeskTop) {}
    TPalette &getPalette() const override;
    // Answers the show-source broadcasts for files whose name ends with knownFile and
    // notes each as "quiet FILE", "show FILE" or "line N".
    void handleEvent(TEvent &event) override;

    std::string knownFile = "views_program.c";
    std::vector<std::string> sourceRequests;
};

// Whether a screen kept while a modal box waited for input showed text.
bool SawOnScreen(const tvtest::TestApp &app, const std::string &text);

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the fixture (views_program unless `fixture` names another) and runs it to
    // the start of function.
    void runTo(const char *function);
    // Runs the program on to line of the fixture.
    void continueTo(int line);
    // From here on the engine is Debian's gdb with the commands that hold `match`
    // answered by `answer` instead, and gdb's later output edited by the sed expression
    // `rewrite` (see tests/harness/answering_gdb.sh).
    void useAnsweringGdb(const std::string &match, const std::string &answer, const std::string &rewrite = "");
    void key(ushort code, uchar ch = 0);
    void text(const std::string &typed);
    std::string row(int y) const { return screen->rowText(y); }
    // The whole screen, for failure messages.
    std::string screenText() const { return screen->screenText(); }
    // The row of the screen whose text contains needle, or -1.
    int rowWith(const std::string &needle) const;

    std::unique_ptr<TMemoryScreen> screen;
    ViewsApp *app = nullptr;
    std::string programPath;
    std::string fixture = "views_program";
};

} // namespace viewtest
