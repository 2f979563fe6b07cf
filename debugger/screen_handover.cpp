#include "debugger/screen_handover.h"

#include "debugger/front_end_hooks.h"
#include "debugger/gdbbridge/program_terminal.h"
#include "tvision/application.h"

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool marked = false;    // the bridge handed the interface over
bool handedOver = false; // and the terminal really went to the program
Clock::time_point markedAt;
termios savedTerminal;
// The program's last unfinished output line: the terminal may put the cursor back to
// the start of that line when it is handed over again.
std::string unfinishedLine;
constexpr size_t unfinishedLineLimit = 1024;
bool terminalSaved = false;

TApplication *app() { return static_cast<TApplication *>(TProgram::application); }

bool keyWaiting()
{
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & POLLIN);
}

void writeOut(const std::string &text)
{
    size_t lineEnd = text.find_last_of("\r\n");
    if (lineEnd == std::string::npos)
        unfinishedLine += text;
    else
        unfinishedLine = text.substr(lineEnd + 1);
    // A line that never ends is not worth more than a screen row or so.
    if (unfinishedLine.size() > unfinishedLineLimit)
        unfinishedLine.erase(0, unfinishedLine.size() - unfinishedLineLimit);
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
}

// The terminal in its normal mode, but raw, so every key can be passed on as it is.
void enterRawInput()
{
    terminalSaved = tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (!terminalSaved)
        return;
    termios raw = savedTerminal;
    cfmakeraw(&raw);
    raw.c_oflag |= OPOST | ONLCR;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void leaveRawInput()
{
    if (terminalSaved)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalSaved = false;
}

void rewriteUnfinishedLine()
{
    if (unfinishedLine.empty())
        return;
    std::string text = "\r" + unfinishedLine;
    (void)!write(STDOUT_FILENO, text.data(), text.size());
}

void giveTerminalToProgram()
{
    if (app())
        app()->suspend();
    enterRawInput();
    CopyTerminalSize(STDIN_FILENO);
    rewriteUnfinishedLine();
    handedOver = true;
}

void relayKeys()
{
    char keys[256];
    while (keyWaiting()) {
        ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
        if (n <= 0)
            break;
        ForwardKeysToProgram(keys, size_t(n));
    }
}

} // namespace

void InstallScreenHandOver() { SetProgramRunsHook(&RelayProgramTerminal, STDIN_FILENO); }

void SuspendApplication()
{
    marked = true;
    markedAt = Clock::now();
}

void ResumeApplication()
{
    marked = false;
    if (!handedOver)
        return;
    DrainProgramOutput();
    writeOut(TakeProgramOutput());
    leaveRawInput();
    handedOver = false;
    if (app())
        app()->resume();
    RedrawAll();
}

bool ScreenHandedOver() { return handedOver; }

void RelayProgramTerminal()
{
    if (!marked)
        return;
    std::string output = TakeProgramOutput();
    if (!handedOver) {
        bool due = Clock::now() - markedAt >= std::chrono::milliseconds(handOverDelayMs);
        if (output.empty() && !due && !keyWaiting())
            return;
        giveTerminalToProgram();
    }
    writeOut(output);
    relayKeys();
}

void ShowUserScreen()
{
    if (app())
        app()->suspend();
    enterRawInput();
    rewriteUnfinishedLine();
    DrainProgramOutput();
    writeOut(TakeProgramOutput());
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, -1) < 0) {
    }
    char discard[64];
    (void)!read(STDIN_FILENO, discard, sizeof discard);
    leaveRawInput();
    if (app())
        app()->resume();
    RedrawAll();
}
