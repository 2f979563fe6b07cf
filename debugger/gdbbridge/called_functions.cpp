#include "debugger/gdbbridge/called_functions.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/run_control.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using pelix::gdb::CommandOutcome;
using pelix::gdb::MiValue;

namespace {

// gdb's name for the frame of a call it made itself.
const char *const callDummy = "<function called from gdb>";

struct SelectedFrame {
    int level = 0;
    unsigned long stop = 0;   // the stop it belongs to
};
SelectedFrame userFrame;

uint64_t addressIn(const MiValue &frame) { return std::strtoull(frame.get("addr", "0").c_str(), nullptr, 0); }

// Lines of gdb's message about a stopped call that say what gdb does next, which no
// longer holds once the call is abandoned here.
bool outdatedOnceAbandoned(const std::string &line)
{
    for (const char *start : {"When the function is done executing", "GDB remains in the frame",
                              "To change this behavior use"})
        if (line.starts_with(start))
            return true;
    return false;
}

std::string firstLine(const std::string &text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.find_first_not_of(" \t") != std::string::npos)
            return line;
    return {};
}

} // namespace

void RememberSelectedFrame(int level) { userFrame = {level, ProgramStopCount()}; }

bool AbandonCalledFunctions(uint64_t &innermostAddress)
{
    CommandOutcome listed = pelix::gdb::Query("-stack-list-frames");
    const MiValue *stack = listed.error ? nullptr : listed.results.find("stack");
    if (!stack || stack->items.empty())
        return true;
    innermostAddress = addressIn(stack->items.front().second);
    // The outermost call gdb made holds every later one (a watch evaluated inside an
    // earlier call that stopped): popping it pops them all.
    int outermostCall = -1;
    for (const auto &item : stack->items)
        if (item.second.get("func") == callDummy)
            outermostCall = std::atoi(item.second.get("level", "-1").c_str());
    if (outermostCall < 0)
        return true;   // gdb unwound it itself (a signal)
    std::vector<std::string> commands = {"-stack-select-frame " + std::to_string(outermostCall), "-exec-return"};
    bool reselect = userFrame.level > 0 && userFrame.stop == ProgramStopCount();
    if (reselect)
        commands.push_back("-stack-select-frame " + std::to_string(userFrame.level));
    std::vector<CommandOutcome> answers = pelix::gdb::QueryAll(commands);
    if (answers[1].error)
        return false;
    if (const MiValue *frame = answers[1].results.find("frame"))
        innermostAddress = addressIn(*frame);
    return true;
}

std::string AbandonedCallAccount(const pelix::gdb::Capture &capture)
{
    if (!capture.programStopped || !capture.failed)
        return {};
    // Where it stopped: "Breakpoint 1, work (n=1) at x.c:3", "Program received signal ...".
    std::string account = firstLine(capture.output);
    if (!account.empty() && account.back() != '.')
        account += '.';
    std::istringstream lines(capture.errorMessage);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || outdatedOnceAbandoned(line))
            continue;
        if (!account.empty())
            account += ' ';
        account += line;
    }
    return account;
}
