// The real PELIX under tmux given turns of the mouse wheel, as a terminal sends them,
// over each kind of list: the list scrolls, the next key acts, and a signal still ends
// PELIX at once with its session saved.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

// xterm's SGR report of a wheel turn at a 0-based screen cell.
std::string wheel(bool up, int column, int row)
{
    return "\033[<" + std::string(up ? "64" : "65") + ";" + std::to_string(column + 1) + ";" +
           std::to_string(row + 1) + "M";
}

// A list, how it is opened, a text in it to turn the wheel over, and a key that then
// acts: the text `goneAfterKey` goes.
struct ListKind {
    const char *name;
    const char *openKey;     // nullptr: the list is on the screen already
    const char *shownText;
    const char *overText;
    const char *actingKey;
    const char *goneAfterKey;
};

void PrintTo(const ListKind &kind, std::ostream *os) { *os << kind.name; }

class WheelOverAList : public testing::TestWithParam<ListKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/squares"));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.environment = {{"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}};
        tmux = std::make_unique<TmuxSession>("sh -c 'echo $$ > pelix.pid; exec " + pelix::test::pelixProgram() +
                                                 " ./squares'",
                                             options);
        ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
        // A watch, to be found in the saved session.
        tmux->sendKey("Ctrl+F7");
        ASSERT_TRUE(tmux->waitUntilStable());
        tmux->sendKey("C-u");
        tmux->typeText("total");
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForText(" total: ")) << tmux->screenText();
        if (GetParam().openKey)
            tmux->sendKey(GetParam().openKey);
        ASSERT_TRUE(tmux->waitForText(GetParam().shownText)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable());
    }
    void TearDown() override
    {
        if (tmux && !tmux->hasExited())
            pelix::test::quitPelix(*tmux);
    }

    // Turns the wheel down and up again over the last row showing the list's text.
    void turnTheWheel()
    {
        const std::vector<std::string> lines = tmux->screenLines();
        for (int row = int(lines.size()) - 1; row >= 0; --row) {
            size_t at = lines[size_t(row)].find(GetParam().overText);
            if (at == std::string::npos)
                continue;
            int column = int(glyphsBefore(lines[size_t(row)], at)) + 1;
            tmux->typeText(wheel(false, column, row) + wheel(true, column, row));
            return;
        }
        FAIL() << "no " << GetParam().overText << " on the screen\n" << tmux->screenText();
    }

    static size_t glyphsBefore(const std::string &line, size_t bytes)
    {
        size_t count = 0;
        for (size_t i = 0; i < bytes; ++i)
            count += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        return count;
    }

    pid_t pelixPid() { return std::stoi(pelix::test::readTextFile(dir.path() + "/pelix.pid")); }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_P(WheelOverAList, TheNextKeyActs)
{
    ASSERT_NO_FATAL_FAILURE(turnTheWheel());
    tmux->sendKey(GetParam().actingKey);
    EXPECT_TRUE(tmux->waitForTextGone(GetParam().goneAfterKey)) << tmux->screenText();
}

TEST_P(WheelOverAList, ASignalStillEndsPelixAtOnceWithTheSessionSaved)
{
    ASSERT_NO_FATAL_FAILURE(turnTheWheel());
    ASSERT_TRUE(tmux->waitUntilStable());
    const pid_t pid = pelixPid();
    kill(pid, SIGTERM);
    // A second, with room for a loaded machine's scheduling.
    EXPECT_TRUE(pelix::test::processEnds(pid, 1500ms)) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    const std::string saved = pelix::test::readTextFile(dir.path() + "/squares.pxd");
    EXPECT_NE(saved.find("[WATCHES]\ntotal\n"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WheelOverAList,
    testing::Values(ListKind{"WindowList", "Alt+0", "All windows on the desktop", "Output from GDB", "Esc",
                             "All windows on the desktop"},
                    ListKind{"FileList", "F3", "Open a file", "squares  ", "Esc", "Open a file"},
                    ListKind{"WatchWindow", nullptr, " total: ", " total: ", "Del", " total: "}),
    [](const testing::TestParamInfo<ListKind> &info) { return std::string(info.param.name); });

} // namespace
