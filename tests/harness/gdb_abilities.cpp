/*
 * Probes whether gdb can call a function in a live program. It builds a small C program, runs it
 * under gdb up to main and asks for a call whose answer is known. An empty result means the call
 * worked; otherwise gdb's last non-empty line is returned as the reason. GdbCannotCallFunctions
 * keeps one probe per process, while AskGdbToCallAFunction asks again each time.
 */
#include "tests/harness/gdb_abilities.h"
#include "tests/harness/fixtures.h"

#include <sstream>

namespace pelix::test {

namespace {

// The last line gdb printed that is not one of its notes on starting the program: on a
// refused call, its reason.
std::string lastWords(const std::string &output)
{
    std::istringstream lines(output);
    std::string line, last;
    // Empty lines are skipped, so blank lines after gdb's message do not hide it.
    while (std::getline(lines, line))
        if (!line.empty())
            last = line;
    return last;
}

} // namespace

std::string AskGdbToCallAFunction()
{
    TempDir dir;
    const std::string source = dir.write("twice.c", "int twice(int x) { return 2 * x; }\n"
                                                    "int main(void) { return twice(1); }\n");
    const std::string program = dir.path() + "/twice";
    int status = -1;
    // -O0 keeps twice a real function that gdb can call, rather than folding it into main.
    std::string built = runCommand("gcc -g -O0 -o " + program + " " + source + " 2>&1", &status);
    if (status != 0)
        return "the probe program could not be built: " + lastWords(built);
    // A call needs a running process, hence the breakpoint on main and run first. Stdin from
    // /dev/null keeps gdb from waiting for input. twice(21) gives 42, the first value gdb records,
    // so it prints $1 = 42.
    const std::string answer = runCommand("gdb -nx -batch -ex 'break main' -ex run -ex 'print twice(21)' " +
                                          program + " 2>&1 </dev/null");
    if (answer.find("$1 = 42") != std::string::npos)
        return {};
    const std::string why = lastWords(answer);
    return why.empty() ? "gdb gave no answer" : why;
}

const std::string &GdbCannotCallFunctions()
{
    // A function-local static runs the probe once, on first use, even when several threads ask.
    static const std::string refusal = AskGdbToCallAFunction();
    return refusal;
}

} // namespace pelix::test
