#include "tvision/terminal_screen.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// A 200x60 xterm whose output goes to a temporary file, emptied after each count.
class CountedTerminal {
public:
    CountedTerminal()
    {
        setenv("LINES", "60", 1);
        setenv("COLUMNS", "200", 1);
        out_ = tmpfile();
        in_ = fopen("/dev/null", "r");
        screen_ = new TTerminalScreen(out_, in_, "xterm-256color");
        screen_->flush();
        takeBytes();
    }
    ~CountedTerminal()
    {
        delete screen_;
        fclose(out_);
        fclose(in_);
        unsetenv("LINES");
        unsetenv("COLUMNS");
    }
    TTerminalScreen &screen() { return *screen_; }

    // Bytes written since the last call.
    long takeBytes()
    {
        fflush(out_);
        struct stat status = {};
        fstat(fileno(out_), &status);
        if (ftruncate(fileno(out_), 0) != 0 || lseek(fileno(out_), 0, SEEK_SET) != 0)
            return -1;
        return long(status.st_size);
    }

private:
    FILE *out_;
    FILE *in_;
    TTerminalScreen *screen_;
};

void fillScreen(TTerminalScreen &screen, uchar ch, TColorAttr attr)
{
    TPoint size = screen.size();
    std::vector<TScreenCell> row(size_t(size.x), TScreenCell{ch, attr});
    for (int y = 0; y < size.y; ++y)
        screen.writeCells(0, y, row.data(), size.x);
}

// Times change() and the update that sends it, and reports the bytes sent per update.
template <class Change>
void measureUpdates(benchmark::State &state, CountedTerminal &terminal, Change change)
{
    long bytes = 0;
    for (auto _ : state) {
        change();
        terminal.screen().flush();
        state.PauseTiming();
        bytes += terminal.takeBytes();
        state.ResumeTiming();
    }
    state.counters["bytes_per_update"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}

} // namespace

// One cell of a full 200x60 screen changes between updates.
static void BM_TerminalOneCellChange(benchmark::State &state)
{
    CountedTerminal terminal;
    TTerminalScreen &screen = terminal.screen();
    fillScreen(screen, 0xB1, 0x17);
    screen.flush();
    terminal.takeBytes();
    uchar toggle = 0;
    measureUpdates(state, terminal, [&] {
        TScreenCell cell{uchar('A' + (toggle ^= 1)), 0x4F};
        screen.writeCells(123, 37, &cell, 1);
    });
}
BENCHMARK(BM_TerminalOneCellChange)->Unit(benchmark::kMicrosecond);

// An editor's arrow key: the cursor moves one cell to the right and back, and the
// indicator's column number in the frame changes with it.
static void BM_TerminalCursorMove(benchmark::State &state)
{
    CountedTerminal terminal;
    TTerminalScreen &screen = terminal.screen();
    fillScreen(screen, 'x', 0x1E);
    screen.setCursor({40, 10}, true, false);
    screen.flush();
    terminal.takeBytes();
    int column = 40;
    measureUpdates(state, terminal, [&] {
        column ^= 1;
        TScreenCell digit{uchar('1' + (column & 1)), 0x1F};
        screen.writeCells(12, 58, &digit, 1);
        screen.setCursor({column, 10}, true, false);
    });
}
BENCHMARK(BM_TerminalCursorMove)->Unit(benchmark::kMicrosecond);

// Every cell of a 200x60 screen changes between updates.
static void BM_TerminalFullRedraw(benchmark::State &state)
{
    CountedTerminal terminal;
    bool flip = false;
    measureUpdates(state, terminal, [&] {
        flip = !flip;
        fillScreen(terminal.screen(), flip ? 0xB0 : 'x', flip ? 0x1E : 0x70);
    });
}
BENCHMARK(BM_TerminalFullRedraw)->Unit(benchmark::kMicrosecond);
