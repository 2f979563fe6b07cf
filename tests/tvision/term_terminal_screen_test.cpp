#include "tvision/terminal_screen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A pseudo-terminal: the screen under test writes to and reads from its slave side;
// the test reads what was sent and types on the master side.
class Pty {
public:
    Pty(int columns, int rows)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave < 0)
            throw std::runtime_error("no pseudo-terminal slave");
        setSize(columns, rows);
        out_ = fdopen(slave, "w");
        in_ = fdopen(dup(slave), "r");
        reader_ = std::thread([this] { readOutput(); });
    }
    ~Pty()
    {
        stop_ = true;
        reader_.join();
        fclose(out_);
        fclose(in_);
        close(master_);
    }

    FILE *out() const { return out_; }
    FILE *in() const { return in_; }
    void setSize(int columns, int rows)
    {
        winsize ws = {};
        ws.ws_col = ushort(columns);
        ws.ws_row = ushort(rows);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    void type(std::string_view bytes)
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the terminal was sent since the last call: all that was written before this
    // call, as a marker written after it has come through (at most a few seconds).
    std::string takeOutput()
    {
        static const std::string marker = "<end of test output>";
        fputs(marker.c_str(), out_);
        fflush(out_);
        auto start = std::chrono::steady_clock::now();
        while (!hasOutput(marker) && std::chrono::steady_clock::now() - start < 10s)
            std::this_thread::sleep_for(1ms);
        std::lock_guard lock(mutex_);
        std::string taken = std::exchange(output_, {});
        if (size_t end = taken.find(marker); end != std::string::npos) {
            output_ = taken.substr(end + marker.size());
            taken.erase(end);
        }
        return taken;
    }
    // Waits until what was typed can be read on the terminal's side.
    bool waitForTyped()
    {
        pollfd typed = {fileno(in_), POLLIN, 0};
        return poll(&typed, 1, 10000) == 1;
    }

private:
    bool hasOutput(const std::string &text)
    {
        std::lock_guard lock(mutex_);
        return output_.find(text) != std::string::npos;
    }
    size_t outputSize()
    {
        std::lock_guard lock(mutex_);
        return output_.size();
    }
    void readOutput()
    {
        char buffer[4096];
        while (!stop_) {
            pollfd fd = {master_, POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0)
                continue;
            ssize_t got = read(master_, buffer, sizeof buffer);
            if (got > 0) {
                std::lock_guard lock(mutex_);
                output_.append(buffer, size_t(got));
            }
        }
    }

    int master_ = -1;
    FILE *out_ = nullptr;
    FILE *in_ = nullptr;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string output_;
};

std::vector<TScreenCell> cellsOf(const std::string &text, TColorAttr attr)
{
    std::vector<TScreenCell> cells;
    for (char ch : text)
        cells.push_back({uchar(ch), attr});
    return cells;
}

void write(TTerminalScreen &screen, int x, int y, const std::string &text, TColorAttr attr)
{
    auto cells = cellsOf(text, attr);
    screen.writeCells(x, y, cells.data(), int(cells.size()));
}

bool contains(const std::string &haystack, const std::string &needle)
{
    return haystack.find(needle) != std::string::npos;
}

TEvent nextEvent(TTerminalScreen &screen)
{
    TEvent event;
    for (int tries = 0; tries < 20; ++tries)
        if (screen.waitEvent(event, 100))
            return event;
    return TEvent();
}

class TerminalScreenTest : public testing::Test {
protected:
    TerminalScreenTest() { unsetenv("LINES"); unsetenv("COLUMNS"); }
    Pty pty{40, 10};
};

TEST_F(TerminalScreenTest, DrawsColoursAndCodePageGlyphs)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    EXPECT_EQ(screen.size(), (TPoint{40, 10}));
    EXPECT_TRUE(screen.hasColours());
    EXPECT_TRUE(screen.hasMouse());
    write(screen, 2, 3, "Hi", 0x1F);
    write(screen, 5, 3, "\xC9\xCD\xB3\x01", 0x4E);
    screen.flush();
    std::string out = pty.takeOutput();
    EXPECT_TRUE(contains(out, "\x1b[?1002h\x1b[?1006h"));  // mouse tracking
    EXPECT_TRUE(contains(out, "\x1b[>4;2m"));  // extended key reports
    EXPECT_TRUE(contains(out, "\x1b[?2004h"));  // bracketed paste
    EXPECT_TRUE(contains(out, "\x1b[97m\x1b[44mHi")) << out;  // bright white on blue
    EXPECT_TRUE(contains(out, "\x1b[93m\x1b[41m╔═│☺")) << out;  // yellow on red
    EXPECT_EQ(screen.shownCell(5, 3), (TScreenCell{0xC9, 0x4E}));
}

TEST_F(TerminalScreenTest, OneChangedCellSendsOnlyTensOfBytes)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    std::string row(40, 'x');
    for (int y = 0; y < 10; ++y)
        write(screen, 0, y, row, 0x1E);
    screen.flush();
    std::string full = pty.takeOutput();
    EXPECT_GT(full.size(), 400u);
    // The same rows again with one cell changed.
    for (int y = 0; y < 10; ++y) {
        std::string again = row;
        if (y == 6)
            again[17] = 'Q';
        write(screen, 0, y, again, 0x1E);
    }
    screen.flush();
    std::string delta = pty.takeOutput();
    EXPECT_LT(delta.size(), 30u) << delta;
    EXPECT_TRUE(contains(delta, "\x1b[7;18H")) << delta;
    EXPECT_TRUE(contains(delta, "\x1b[93m\x1b[44mQ")) << delta;
    // The colours stay set between updates, and a cell two to the right is reached by
    // writing the two between again.
    write(screen, 20, 6, "R", 0x1E);
    screen.flush();
    EXPECT_EQ(pty.takeOutput(), "xxR");
    // A cursor move alone is a move.
    screen.setCursor({5, 2}, true, false);
    screen.flush();
    screen.setCursor({6, 2}, true, false);
    pty.takeOutput();
    screen.flush();
    EXPECT_EQ(pty.takeOutput(), "\x1b[3;7H");
    // Nothing changed: nothing sent.
    screen.flush();
    EXPECT_EQ(pty.takeOutput(), "");
}

TEST_F(TerminalScreenTest, SmallTerminalGetsNoWritesOutsideIt)
{
    pty.setSize(20, 5);
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    ASSERT_EQ(screen.size(), (TPoint{20, 5}));
    std::string row(80, '#');
    for (int y = -1; y < 25; ++y)
        write(screen, -3, y, row, 0x70);
    screen.setCursor({50, 20}, true, false);  // off the screen: hidden
    screen.flush();
    std::string out = pty.takeOutput();
    EXPECT_EQ(std::count(out.begin(), out.end(), '#'), 20 * 5);
    EXPECT_EQ(screen.shownCell(19, 4).ch, '#');
    EXPECT_EQ(screen.shownCell(20, 4), TScreenCell{});
}

TEST_F(TerminalScreenTest, DecodesTypedKeysMouseAndLoneEsc)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    pty.type("\x1b[1;5Hq\x1b[<0;3;2M");
    TEvent event = nextEvent(screen);
    EXPECT_EQ(event.keyDown.keyCode, kbCtrlCode | kbHome);
    event = nextEvent(screen);
    EXPECT_EQ(event.keyDown.charCode, 'q');
    event = nextEvent(screen);
    EXPECT_EQ(event.what, evMouseDown);
    EXPECT_EQ(event.mouse.where, (TPoint{2, 1}));
    pty.type("\x1b");
    std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(screen.waitEvent(event, 0));  // not yet known to be alone
    event = nextEvent(screen);
    EXPECT_EQ(event.what, evKeyDown);
    EXPECT_EQ(event.keyDown.keyCode, kbEsc);
    EXPECT_FALSE(screen.waitEvent(event, 0));
}

// A burst longer than one read ends a read inside a sequence. Keys handled slowly
// after it (each a step of the program) must not let the escape delay run out on a
// sequence whose rest is already waiting: no key is lost, no Esc appears.
TEST_F(TerminalScreenTest, ABurstHandledSlowlyLosesNoKeyAndGetsNoStrayEsc)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    std::string burst;
    for (int i = 0; i < 400; ++i)
        burst += "\x1b[19~";   // F8
    pty.type(burst);
    ASSERT_TRUE(pty.waitForTyped());
    std::vector<ushort> keys;
    TEvent event;
    while (keys.size() < 400 && screen.waitEvent(event, 2000)) {
        if (event.what != evKeyDown)
            continue;
        keys.push_back(event.keyDown.keyCode);
        if (keys.size() == 1)   // the first key's work outlasts the escape delay
            std::this_thread::sleep_for(std::chrono::milliseconds(TTerminalScreen::escapeDelay + 50));
    }
    EXPECT_EQ(keys, std::vector<ushort>(400, kbF8));
}

TEST_F(TerminalScreenTest, WindowChangeIsTakenOnce)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    write(screen, 0, 0, "abc", 0x07);
    screen.flush();
    pty.takeOutput();
    pty.setSize(30, 8);
    raise(SIGWINCH);
    TEvent event;
    EXPECT_FALSE(screen.waitEvent(event, 5000));  // woken early, with no event
    EXPECT_TRUE(screen.takeResize());
    EXPECT_FALSE(screen.takeResize());
    EXPECT_EQ(screen.size(), (TPoint{30, 8}));
    // Everything is blank again until the caller redraws.
    EXPECT_EQ(screen.shownCell(0, 0).ch, ' ');
    EXPECT_FALSE(screen.setScreenSize({80, 25}));
    EXPECT_TRUE(screen.setScreenSize({30, 8}));
}

TEST_F(TerminalScreenTest, SuspendGivesTheTerminalBackAndResumeTakesItAgain)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    write(screen, 0, 0, "kept", 0x07);
    screen.setCursor({1, 1}, true, true);
    screen.flush();
    std::string out = pty.takeOutput();
    EXPECT_TRUE(contains(out, "\x1b[1 q")) << out;  // block cursor for insert
    screen.suspend();
    out = pty.takeOutput();
    EXPECT_TRUE(contains(out, "\x1b[?1006l\x1b[?1002l")) << out;
    EXPECT_TRUE(contains(out, "\x1b[>4m")) << out;  // extended key reports reset
    EXPECT_TRUE(contains(out, "\x1b[?2004l")) << out;  // bracketed paste reset
    EXPECT_TRUE(contains(out, "\x1b[?1049l")) << out;  // the normal screen is back
    termios mode = {};
    ASSERT_EQ(tcgetattr(fileno(pty.in()), &mode), 0);
    EXPECT_TRUE(mode.c_lflag & ICANON);
    EXPECT_TRUE(mode.c_lflag & ECHO);
    screen.resume();
    out = pty.takeOutput();
    EXPECT_TRUE(contains(out, "\x1b[?1049h")) << out;
    EXPECT_TRUE(contains(out, "\x1b[?1002h")) << out;
    EXPECT_TRUE(contains(out, "\x1b[?2004h")) << out;
    EXPECT_TRUE(contains(out, "kept")) << out;  // repainted
    ASSERT_EQ(tcgetattr(fileno(pty.in()), &mode), 0);
    EXPECT_FALSE(mode.c_lflag & ICANON);
}

TEST_F(TerminalScreenTest, AnEmergencyRestoreGivesTheTerminalBackAsSuspendDoes)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    write(screen, 0, 0, "shown", 0x1F);
    screen.setCursor({1, 1}, true, true);
    screen.flush();
    pty.takeOutput();
    screen.emergencyRestore();
    std::string out = pty.takeOutput();
    for (const char *sequence : {"\x1b[?1006l\x1b[?1002l", "\x1b[>4m", "\x1b[?2004l", "\x1b[2 q", "\x1b[?25h", "\x1b[?1049l"})
        EXPECT_TRUE(contains(out, sequence)) << out;
    EXPECT_LT(out.find("\x1b[?1002l"), out.find("\x1b[?1049l")) << out;
    termios mode = {};
    ASSERT_EQ(tcgetattr(fileno(pty.in()), &mode), 0);
    EXPECT_TRUE(mode.c_lflag & ICANON);
    EXPECT_TRUE(mode.c_lflag & ECHO);

    // Given back already: nothing more is sent.
    screen.emergencyRestore();
    EXPECT_EQ(pty.takeOutput(), "");
}

TEST_F(TerminalScreenTest, WaitingKeysTakenBeforeSuspendComeAfterResume)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    pty.type("\x1b[19~\x1b[19~");   // F8 twice, not yet read
    ASSERT_TRUE(pty.waitForTyped());
    screen.takeWaitingInput();
    screen.suspend();
    // Whoever has the terminal now finds nothing of them.
    pollfd input = {fileno(pty.in()), POLLIN, 0};
    EXPECT_EQ(poll(&input, 1, 0), 0);
    screen.resume();
    for (int i = 0; i < 2; ++i) {
        TEvent event = nextEvent(screen);
        EXPECT_EQ(event.what, evKeyDown);
        EXPECT_EQ(event.keyDown.keyCode, kbF8);
    }
}

TEST_F(TerminalScreenTest, AResizeWhileSuspendedIsTakenAfterResumeAndWakesWaiters)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    screen.suspend();
    TTerminalScreen::drainResizeWake();
    pty.setSize(33, 9);
    raise(SIGWINCH);
    pollfd wake = {TTerminalScreen::resizeWakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&wake, 1, 0), 1);  // whoever has the terminal meanwhile hears of it
    TTerminalScreen::drainResizeWake();
    EXPECT_FALSE(screen.takeResize());
    screen.resume();
    EXPECT_EQ(screen.size(), (TPoint{33, 9}));
    EXPECT_TRUE(screen.takeResize());
    EXPECT_FALSE(screen.takeResize());
}

TEST_F(TerminalScreenTest, AWatchedDescriptorEndsAWaitWithoutAnEvent)
{
    TTerminalScreen screen(pty.out(), pty.in(), "xterm-256color");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    screen.watchDescriptor(fds[0]);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    TEvent event;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(screen.takeReadable(fds[0]));  // no wait found it readable yet
    EXPECT_FALSE(screen.waitEvent(event, 20000));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(screen.takeReadable(fds[0]));   // the caller reads it now
    EXPECT_FALSE(screen.takeReadable(fds[0]));  // once
    pty.type("k");
    ASSERT_TRUE(screen.waitEvent(event, 5000));  // input still comes first
    EXPECT_EQ(event.keyDown.charCode, 'k');
    screen.unwatchDescriptor(fds[0]);
    EXPECT_FALSE(screen.waitEvent(event, 50));  // the pipe, still readable, is not looked at
    close(fds[0]);
    close(fds[1]);
}

TEST_F(TerminalScreenTest, TerminalWithoutColoursOrMouse)
{
    TTerminalScreen screen(pty.out(), pty.in(), "vt100");
    EXPECT_FALSE(screen.hasColours());
    EXPECT_FALSE(screen.hasMouse());
    pty.takeOutput();
    write(screen, 0, 0, "R", 0x70);
    screen.flush();
    std::string out = pty.takeOutput();
    EXPECT_TRUE(contains(out, "\x1b[0;7m")) << out;  // reverse
    EXPECT_FALSE(contains(out, "\x1b[?1002h"));
    EXPECT_FALSE(contains(out, "\x1b[>4;2m"));
    EXPECT_FALSE(contains(out, "\x1b[?2004h"));
}

TEST_F(TerminalScreenTest, ClosedInputEndsWaitsWithoutEvents)
{
    FILE *closed = fopen("/dev/null", "r");
    {
        TTerminalScreen screen(pty.out(), closed, "xterm-256color");
        EXPECT_FALSE(screen.hasMouse());
        EXPECT_FALSE(screen.inputEnded());
        TEvent event;
        EXPECT_FALSE(screen.waitEvent(event, -1));
        EXPECT_TRUE(screen.inputEnded());
        EXPECT_FALSE(screen.waitEvent(event, -1));
    }
    fclose(closed);
}

TEST(TerminalScreen, UnknownTerminalTypeIsAClearError)
{
    Pty pty(80, 25);
    EXPECT_THROW(TTerminalScreen(pty.out(), pty.in(), "no-such-terminal-type"), std::runtime_error);
}

} // namespace
