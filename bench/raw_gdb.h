#pragma once
// A gdb driven with nothing but MI lines over pipes: the floor the benchmarks compare
// PELIX's own paths with.
#include "debugger/gdbbridge/engine_process.h"

#include <string>
#include <vector>

namespace pelix::bench {

class RawGdb {
public:
    // Loads the program and runs it to main (or only loads it). False when gdb cannot be
    // started.
    bool start(const std::string &program, bool runToMain = true);
    void next() { send("-exec-next", "*stopped"); }
    // Writes every line before reading any answer, then waits for the last one's result.
    void sendAll(const std::vector<std::string> &lines);
    void send(const std::string &command, const char *until);

private:
    void waitFor(const char *start);

    pelix::gdb::EngineProcess process_;
    std::string lines_;
    unsigned long token_ = 0;
};

// A program whose every step over stays on one of three lines of main.
inline const char *const loopSource = R"(
int main(void)
{
    volatile long i;
    long sum = 0;
    for (i = 0;; i++) {
        sum += i;
        sum ^= i;
    }
}
)";

// Compiles a C source with the test programs' flags; false when gcc fails.
bool compileProgram(const std::string &source, const std::string &program);

} // namespace pelix::bench
