// The terminal screen inside a real terminal (tmux): this test binary runs itself as
// the program in the terminal, in probe mode, and shows what it decodes.
#include "tests/harness/tmux_session.h"
#include "tvision/event_queue.h"
#include "tvision/terminal_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The probe runs only when this environment variable is set; probeCommand sets it to 1 on the
// command line it gives tmux, so a plain test run skips TerminalProbe.Run.
const char *const probeVariable = "PELIX_TERMINAL_PROBE";

// Writes a full row of the screen's width, with the text cut at that width and blanks in the same
// attribute after it, so shorter text fully covers whatever longer text was on the row before.
void showLine(TScreenBackend &screen, int y, const std::string &text, TColorAttr attr)
{
    std::vector<TScreenCell> cells(size_t(screen.size().x), TScreenCell{' ', attr});
    for (size_t i = 0; i < text.size() && i < cells.size(); ++i)
        cells[i].ch = uchar(text[i]);
    screen.writeCells(0, y, cells.data(), int(cells.size()));
}

// The tmux tests look for these strings exactly, e.g. Ctrl+Home as "key 0145 char 00 scan 47": key
// code as four hex digits, char and scan as two; for any other event, `what` is printed in
// decimal.
std::string describe(const TEvent &event)
{
    char text[80];
    if (event.what == evKeyDown)
        std::snprintf(text, sizeof text, "key %04X char %02X scan %02X", event.keyDown.keyCode,
                      event.keyDown.charCode, event.keyDown.scanCode);
    else
        std::snprintf(text, sizeof text, "mouse %d at %d,%d", event.what, event.mouse.where.x,
                      event.mouse.where.y);
    return text;
}

// Rows of runs: blanks in several colours, repeated frame glyphs and letters, single
// cells; each pattern differs from the one before in almost every cell.
constexpr int patternFirstRow = 3, patternRows = 8;

// Built only from pattern, row and width with a fixed linear congruential generator, so the probe
// that draws the rows and RunsOfCellsShowAsWritten, which checks them, compute the same cells on
// their own.
std::vector<TScreenCell> patternRow(int pattern, int row, int width)
{
    const TScreenCell pieces[] = {{' ', 0x1E}, {' ', 0x30}, {' ', 0x07}, {' ', 0x4F},
                                  {0xCD, 0x1F}, {'x', 0x70}, {'-', 0x1E}, {0xB0, 0x71}};
    // Different seeds per pattern and row; e.g. pattern 1, row 0 starts from 7919 + 1 = 7920, with
    // unsigned arithmetic wrapping.
    unsigned state = unsigned(pattern * 7919 + row * 104729 + 1);
    // Each call advances the state and returns its bits above the lowest sixteen.
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    std::vector<TScreenCell> cells;
    while (int(cells.size()) < width) {
        TScreenCell piece = pieces[next() % 8];
        // About one run in three is a single cell; the others take a second draw for a length of 1
        // to 40, cut off at the row's end.
        int length = next() % 3 == 0 ? 1 : 1 + int(next() % 40);
        for (int i = 0; i < length && int(cells.size()) < width; ++i)
            cells.push_back(piece);
    }
    // A non-blank last cell keeps the captured row its full width, so every column can be
    // compared.
    cells.back() = {'|', 0x1E};   // a screen capture drops blanks at the end of a row
    return cells;
}

// Shows "ready" over a box line and then every event decoded; F2 suspends until a line
// is typed in the terminal's normal mode; F4 shows the next pattern of runs; F3 ends.
void runProbe()
{
    TTerminalScreen screen;
    TEventQueue queue(screen);
    auto drawFrame = [&] {
        showLine(screen, 0, "ready \xC9\xCD\xBB", 0x1F);
        screen.flush();
    };
    drawFrame();
    int pattern = 0;
    for (;;) {
        TEvent event;
        // After a resize the screen is blank until redrawn, so the frame is drawn again; checking
        // on every pass keeps the redraw within one 200 ms wait.
        if (screen.takeResize())
            drawFrame();
        // A wait that ends without an event only loops back to the resize check.
        if (!queue.next(event, 200))
            continue;
        if (event.what == evKeyDown && event.keyDown.keyCode == kbF3)
            break;
        if (event.what == evKeyDown && event.keyDown.keyCode == kbF4) {
            ++pattern;
            for (int row = 0; row < patternRows; ++row) {
                auto cells = patternRow(pattern, row, screen.size().x);
                screen.writeCells(0, patternFirstRow + row, cells.data(), int(cells.size()));
            }
            showLine(screen, 1, "pattern " + std::to_string(pattern), 0x07);
            screen.flush();
            continue;
        }
        // F2 hands the terminal back and reads a line through stdin in the terminal's normal mode;
        // end of input ends the probe instead of resuming.
        if (event.what == evKeyDown && event.keyDown.keyCode == kbF2) {
            screen.suspend();
            std::printf("\nin the shell; type a line\n");
            std::fflush(stdout);
            char line[200] = "";
            if (!std::fgets(line, sizeof line, stdin))
                break;
            screen.resume();
            showLine(screen, 2, std::string("typed ") + line, 0x07);
        }
        // Every event not handled above, F2 included, ends up described on row 1.
        showLine(screen, 1, describe(event), 0x07);
        screen.flush();
    }
}

TEST(TerminalProbe, Run)
{
    // The probe takes over the terminal it runs in, so it is only run inside tmux by the tests
    // below.
    if (!std::getenv(probeVariable))
        GTEST_SKIP() << "runs only inside the terminal tests";
    runProbe();
}

class TerminalInTmux : public testing::Test {
protected:
    // /proc/self/exe gives this binary's path; readlink writes no terminator, so only `length`
    // bytes are used, and a failed call (-1) gives an empty path.
    static std::string probeCommand()
    {
        char self[4096] = {};
        ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        return std::string(probeVariable) + "=1 " + std::string(self, size_t(std::max<ssize_t>(length, 0))) +
               " --gtest_filter=TerminalProbe.Run";
    }
    void SetUp() override
    {
        // "ready" is the first thing the probe draws, so seeing it means the screen is set up and
        // waiting for keys.
        tmux = std::make_unique<pelix::test::TmuxSession>(probeCommand());
        ASSERT_TRUE(tmux->waitForText("ready")) << tmux->screenText();
    }
    // F3 breaks the probe's loop; the wait gives it up to five seconds to restore the terminal and
    // exit.
    void TearDown() override
    {
        if (tmux && !tmux->hasExited()) {
            tmux->sendKey("F3");
            tmux->waitForExit(std::chrono::seconds(5));
        }
    }
    std::unique_ptr<pelix::test::TmuxSession> tmux;
};

TEST_F(TerminalInTmux, DrawsCodePageGlyphs)
{
    // The "r" of "ready" has attribute 0x1F: foreground 15, bright white, and PC background 1,
    // which is ANSI 4, blue.
    EXPECT_TRUE(tmux->waitForText("ready ╔═╗")) << tmux->screenText();
    auto cells = tmux->screenCells();
    EXPECT_EQ(cells[0][0].fg, 15);
    EXPECT_EQ(cells[0][0].bg, 4);
}

TEST_F(TerminalInTmux, KeysArriveAsKeyCodes)
{
    struct Case {
        const char *key;
        const char *shown;
    };
    // Expected texts without a scan code match only the start of describe's line, so any scan code
    // passes.
    const Case cases[] = {
        {"Ctrl+Home", "key 0145 char 00 scan 47"}, {"Shift+F8", "key 00C0 char 00"},
        {"Alt+X", "key 0218 char 00"},            {"Ctrl+F9", "key 0141 char 00"},
        {"F10", "key 0042 char 00 scan 44"},      {"BTab", "key 00AB char 00"},
        {"Ctrl+A", "key 0101 char 01"},           {"Enter", "key 002C char 0D scan 1C"},
        {"Esc", "key 001F char 1B scan 01"},      {"a", "key 0001 char 61 scan 1E"},
        {"Shift+Delete", "key 00CE char 00"},     {"Ctrl+Left", "key 0148 char 00"},
        {"PgDn", "key 004C char 00"},             {"Alt+Up", "key 0246 char 00"},
    };
    for (const Case &c : cases) {
        tmux->sendKey(c.key);
        EXPECT_TRUE(tmux->waitForText(c.shown, std::chrono::seconds(5))) << c.key << "\n"
                                                                          << tmux->screenText();
    }
}

TEST_F(TerminalInTmux, SuspendGivesTheTerminalBackAndResumeTakesItAgain)
{
    tmux->sendKey("F2");
    ASSERT_TRUE(tmux->waitForText("in the shell; type a line")) << tmux->screenText();
    // The program's screen disappearing shows the normal screen is back.
    EXPECT_TRUE(tmux->waitForTextGone("ready"));  // the normal screen, not the program's
    tmux->typeText("hello");
    EXPECT_TRUE(tmux->waitForText("hello")) << tmux->screenText();  // echoed: cooked mode
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("typed hello")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("ready ╔═╗")) << tmux->screenText();  // repainted
    tmux->sendKey("q");
    // A lone q decoded at once, not echoed, shows the raw mode is restored.
    EXPECT_TRUE(tmux->waitForText("key 0011 char 71")) << tmux->screenText();  // raw again
}

// The terminal back end's short forms for runs (erasing, repeating) show exactly what
// writing every cell would: with the terminal type's own capabilities (xterm-256color
// has them) and with what tmux is known to do beyond its own type's.
TEST_F(TerminalInTmux, RunsOfCellsShowAsWritten)
{
    // Maps PC colour numbers (1 blue, 4 red) to ANSI ones (4 blue, 1 red), keeping the bright bit:
    // e.g. foreground 0xF gives ansi[7] + 8 = 15.
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    auto colour = [&](int pc) { return ansi[pc & 7] + (pc & 8); };
    // Each terminal type gets its own tmux session running the probe.
    for (const char *type : {"xterm-256color", "tmux-256color"}) {
        SCOPED_TRACE(type);
        pelix::test::TmuxSession terminal(std::string("TERM=") + type + " " + probeCommand());
        ASSERT_TRUE(terminal.waitForText("ready")) << terminal.screenText();
        // Each pattern differs from the one before in almost every cell, so the runs are drawn
        // over old contents rather than a blank screen.
        for (int pattern = 1; pattern <= 3; ++pattern) {
            terminal.sendKey("F4");
            ASSERT_TRUE(terminal.waitForText("pattern " + std::to_string(pattern))) << terminal.screenText();
            auto cells = terminal.screenCells();
            for (int row = 0; row < patternRows; ++row) {
                auto wanted = patternRow(pattern, row, int(cells[0].size()));
                for (size_t x = 0; x < wanted.size(); ++x) {
                    const auto &seen = cells[size_t(patternFirstRow + row)][x];
                    const TScreenCell &cell = wanted[x];
                    std::string glyph = cell.ch == 0xCD ? "═" : cell.ch == 0xB0 ? "░" : std::string(1, char(cell.ch));
                    // The foreground of a blank cell is not compared, since nothing on screen
                    // shows it.
                    bool blank = cell.ch == ' ';
                    ASSERT_TRUE(seen.glyph == glyph && seen.bg == colour(cell.attr >> 4) &&
                                (blank || seen.fg == colour(cell.attr & 0x0F)))
                        << "pattern " << pattern << ", row " << row << ", column " << x << ": '" << seen.glyph
                        << "' " << seen.fg << " on " << seen.bg << "\n"
                        << terminal.screenText();
                }
            }
        }
        terminal.sendKey("F3");
        terminal.waitForExit(std::chrono::seconds(5));
    }
}

} // namespace
