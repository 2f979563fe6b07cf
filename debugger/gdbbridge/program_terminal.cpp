/*
 * Keeps one pseudo-terminal for the debugged program in file-scope state; OpenProgramTerminal
 * opens it once and this code never closes it. Output read from the non-blocking master goes two
 * ways: into keptOutput, which the Take functions hand over and empty, and into a tail cut at line
 * starts, which only ForgetProgramOutputTail empties. Keys go the other way through the same
 * master. The run hook and its wake list are globals; CallProgramRunsHook fills the ready list
 * only for the length of one hook call.
 */
#include "debugger/gdbbridge/program_terminal.h"
#include "debugger/gdbbridge/program_terminal_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
int masterFd = -1;
int slaveFd = -1;   // kept open so that the master never sees a hang-up between runs
std::string slaveName;
// Captured from the slave at open; when tcgetattr failed, initialModesKnown stays false and
// ResetProgramTerminalModes does nothing.
termios initialModes {};
bool initialModesKnown = false;
std::string keptOutput;
std::string outputTail;
// The tail may grow to twice this before it is cut back to at most this much.
constexpr size_t outputTailLimit = 4096;
int (*runsHook)() = nullptr;
std::vector<int> runsWakeFds;
std::vector<int> runsReadyFds;
} // namespace

bool OpenProgramTerminal()
{
    if (masterFd >= 0)
        return true;
    char name[256];
    int master, slave;
    winsize size {};
    // The size of standard input is used only when both dimensions are nonzero; otherwise openpty
    // picks its default.
    bool sized = ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    if (openpty(&master, &slave, name, nullptr, sized ? &size : nullptr) != 0)
        return false;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    // Non-blocking, so the drain loop ends on EAGAIN instead of waiting for more output.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    masterFd = master;
    slaveFd = slave;
    slaveName = name;
    initialModesKnown = tcgetattr(slave, &initialModes) == 0;
    return true;
}

void ResetProgramTerminalModes()
{
    if (slaveFd >= 0 && initialModesKnown)
        tcsetattr(slaveFd, TCSANOW, &initialModes);
}

const char *ProgramTerminalName() { return slaveName.c_str(); }
int ProgramTerminalFd() { return masterFd; }

namespace {

// Keeps the last lines of the output, cut at a line's start.
void keepInTail(const char *bytes, size_t length)
{
    outputTail.append(bytes, length);
    if (outputTail.size() <= 2 * outputTailLimit)
        return;
    // For example, an 8200-byte tail is searched for '\n' from index 4104; a line feed at 4200
    // erases 4201 bytes and keeps 3999. With no line feed there, the whole tail is dropped.
    size_t lineStart = outputTail.find('\n', outputTail.size() - outputTailLimit);
    outputTail.erase(0, lineStart == std::string::npos ? outputTail.size() : lineStart + 1);
}

} // namespace

std::string ProgramOutputTail() { return outputTail; }
void ForgetProgramOutputTail() { outputTail.clear(); }

size_t DrainProgramOutput()
{
    if (masterFd < 0)
        return 0;
    size_t total = 0;
    char chunk[4096];
    for (;;) {
        ssize_t n = read(masterFd, chunk, sizeof chunk);
        if (n > 0) {
            // Once keptOutput passes 2 MiB it is cut back to its last 1 MiB.
            keptOutput.append(chunk, size_t(n));
            keepInTail(chunk, size_t(n));
            total += size_t(n);
            // Cut in big steps, so that a flood of output costs linear time.
            if (keptOutput.size() > 2 * keptOutputLimit)
                keptOutput.erase(0, keptOutput.size() - keptOutputLimit);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Reached on end of file, on EAGAIN once nothing is left, or on any other error; each case
        // returns the bytes read so far.
        return total;
    }
}

std::string TakeKeptProgramOutput()
{
    std::string out;
    // The swap leaves keptOutput empty for the next output.
    out.swap(keptOutput);
    return out;
}

std::string TakeProgramOutput()
{
    DrainProgramOutput();
    return TakeKeptProgramOutput();
}

void ForwardKeysToProgram(const char *keys, size_t length)
{
    while (masterFd >= 0 && length > 0) {
        ssize_t n = write(masterFd, keys, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The master's input buffer is full.
            if (errno == EAGAIN) {
                DrainProgramOutput();   // the echo may fill the other direction
                usleep(1000);
                continue;
            }
            return;
        }
        keys += n;
        length -= size_t(n);
    }
}

namespace {

// Whether the pseudo-terminal has `localMode` on; true when it cannot be told.
bool hasLocalMode(tcflag_t localMode)
{
    termios modes {};
    return masterFd < 0 || tcgetattr(masterFd, &modes) != 0 || (modes.c_lflag & localMode);
}

} // namespace

bool ProgramTerminalMakesSignals() { return hasLocalMode(ISIG); }
bool ProgramTerminalReadsLines() { return hasLocalMode(ICANON); }

void CopyTerminalSize(int terminalFd)
{
    winsize size {};
    if (masterFd >= 0 && ioctl(terminalFd, TIOCGWINSZ, &size) == 0)
        ioctl(masterFd, TIOCSWINSZ, &size);
}

void SetProgramRunsHook(int (*hook)(), std::vector<int> wakeFds)
{
    runsHook = hook;
    runsWakeFds = std::move(wakeFds);
}

void SetProgramRunsWakeFds(std::vector<int> wakeFds) { runsWakeFds = std::move(wakeFds); }

const std::vector<int> &ProgramRunsReadyFds() { return runsReadyFds; }

namespace pelix::gdb {

int CallProgramRunsHook(std::vector<int> readyFds)
{
    runsReadyFds = std::move(readyFds);
    // Without a hook, -1 means the wait wakes only on events; the list is cleared afterwards, so
    // it is empty outside the hook.
    int due = runsHook ? runsHook() : -1;
    runsReadyFds.clear();
    return due;
}

const std::vector<int> &ProgramRunsWakeFds() { return runsWakeFds; }

} // namespace pelix::gdb
