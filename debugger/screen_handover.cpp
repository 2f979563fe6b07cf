#include "debugger/screen_handover.h"

#include "debugger/front_end_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/program_terminal.h"
#include "debugger/gdbbridge/run_control.h"
#include "debugger/typed_ahead_keys.h"
#include "debugger/wait_notice.h"
#include "platform/interrupt_request.h"
#include "platform/message_translation.h"
#include "tvision/application.h"
#include "tvision/screen.h"
#include "tvision/terminal_screen.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool marked = false;    // the bridge handed the interface over
bool delayStarted = false;  // the program runs since `runningSince`
bool handedOver = false; // and the terminal really went to the program
bool interruptSent = false;  // this run was interrupted for PELIX's end
bool typedAheadKept = false;  // a run command kept the keys typed before it
// During a run the user expects to end at once, the interface's command keys typed while
// the program has the screen stay the interface's.
bool commandKeysStay = true;
// The last keys read when they may be the start of a longer key, with when they came.
std::string unfinishedKey;
Clock::time_point unfinishedKeySince;
Clock::time_point runningSince;
Clock::time_point lastCtrlC;
bool ctrlCSeen = false;
termios savedTerminal;
// The program's last unfinished output line: the terminal may put the cursor back to
// the start of that line when it is handed over again.
std::string unfinishedLine;
constexpr size_t unfinishedLineLimit = 1024;
bool terminalSaved = false;
TPoint sizeGivenToProgram;

TApplication *app() { return static_cast<TApplication *>(TProgram::application); }

bool readable(int fd)
{
    pollfd poller = {fd, POLLIN, 0};
    return fd >= 0 && poll(&poller, 1, 0) > 0 && (poller.revents & POLLIN);
}

bool keyWaiting() { return readable(STDIN_FILENO); }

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

// The user screen: the interface gives the terminal back and what the program wrote
// since it was last shown follows on the program's own screen.
void showProgramScreen()
{
    if (app())
        app()->suspend();
    enterRawInput();
    rewriteUnfinishedLine();
    writeOut(TakeProgramOutput());
}

void showInterfaceAgain()
{
    leaveRawInput();
    if (app())
        app()->resume();  // at the terminal's size of now
    RedrawAll();
}

void interruptProgram()
{
    if (pid_t pid = GetInferiorPid(); pid > 0) {
        kill(pid, SIGINT);
        pelix::gdb::ExpectStop();
    }
}

// Passes one read of keys on. A program that reads Ctrl+C as a byte gets the first one;
// a second within a second interrupts it instead, as the Break key would.
void forwardKeys(const char *keys, size_t length)
{
    if (ProgramTerminalMakesSignals()) {
        ForwardKeysToProgram(keys, length);
        if (std::memchr(keys, '\003', length))
            pelix::gdb::ExpectStop();   // the program stops with SIGINT: gdb is to report it
        return;
    }
    while (length > 0) {
        const char *ctrlC = static_cast<const char *>(std::memchr(keys, '\003', length));
        size_t before = ctrlC ? size_t(ctrlC - keys) : length;
        ForwardKeysToProgram(keys, before);
        if (!ctrlC)
            return;
        auto now = Clock::now();
        if (ctrlCSeen && now - lastCtrlC <= std::chrono::milliseconds(doubleCtrlCMs)) {
            ctrlCSeen = false;
            interruptProgram();
        } else {
            ctrlCSeen = true;
            lastCtrlC = now;
            ForwardKeysToProgram(ctrlC, 1);
        }
        keys = ctrlC + 1;
        length -= before + 1;
    }
}

void forwardKeys(const std::string &keys) { forwardKeys(keys.data(), keys.size()); }

// The interface's command keys go to its queue, to be acted on in order once the program
// stopped; the rest goes to the program. A key whose start only was read waits for its
// rest.
void sortKeys(const std::string &keys)
{
    TypedAheadKeys sorted = SplitTypedAheadKeys(keys);
    if (TScreenBackend *backend = TScreen::backend())
        backend->feedInput(sorted.forInterface);
    forwardKeys(sorted.forProgram);
    unfinishedKey = std::move(sorted.unfinished);
    unfinishedKeySince = Clock::now();
}

// A program that reads its terminal key by key gets every key while it has the screen, as
// during a run that lasts: it may well read function keys itself. While the interface is
// on the screen its command keys are its own.
bool commandKeysStayNow() { return !handedOver || (commandKeysStay && ProgramTerminalReadsLines()); }

void passKeysOn(std::string keys)
{
    keys.insert(0, std::exchange(unfinishedKey, {}));
    if (commandKeysStayNow())
        sortKeys(keys);
    else
        forwardKeys(keys);
}

// Called when the keyboard was found readable: one read takes all that waits, unless
// it filled the buffer.
void relayKeys()
{
    char keys[4096];
    ssize_t n;
    do {
        n = read(STDIN_FILENO, keys, sizeof keys);
        if (n > 0)
            passKeysOn(std::string(keys, size_t(n)));
    } while (n == ssize_t(sizeof keys) && keyWaiting());
}

// A key's start that waited the escape delay for its rest is a key of its own (an Esc)
// or one cut short: the program's. Returns when to look again (-1: nothing waits).
int passUnfinishedKeyOn()
{
    if (unfinishedKey.empty())
        return -1;
    auto due = unfinishedKeySince + std::chrono::milliseconds(TTerminalScreen::escapeDelay) - Clock::now();
    if (due > Clock::duration::zero())
        return int(std::chrono::ceil<std::chrono::milliseconds>(due).count());
    forwardKeys(std::exchange(unfinishedKey, {}));
    return -1;
}

// A run with the interface kept on the screen (the commands without display swap): once it
// lasts, the bottom line says so and Ctrl+C and Alt+X are answered.
constexpr int runNoticeDelayMs = 500;
bool runNoticeShown = false;
unsigned long noticedCommand = ~0ul;
Clock::time_point noticedRunSince;

// What wakes the wait for the program: a resize and a signal always, the keyboard only
// while the program has the terminal (until then, keys are the interface's and wait) or
// the interface answers keys during the run.
void watchForRelay()
{
    std::vector<int> wake = {TTerminalScreen::resizeWakeFd(), SignalWakeFd()};
    if (handedOver || runNoticeShown)
        wake.push_back(STDIN_FILENO);
    SetProgramRunsWakeFds(std::move(wake));
}

// Reads what was typed so far into the interface's queue: those keys are its own.
void keepKeysTypedSoFar()
{
    if (TScreenBackend *backend = TScreen::backend())
        backend->takeWaitingInput();
}

// Keys typed ahead, the ones the interface read and did not handle yet (text in the
// same read as the key that started the run) and the ones not read yet: the interface's
// command keys (F8 typed ahead, say) stay its own; the rest was typed for the program.
void sortKeysTypedAhead()
{
    TScreenBackend *backend = TScreen::backend();
    std::string typed = backend ? backend->takeUnreadInput() : std::string();
    char keys[4096];
    while (keyWaiting()) {
        ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
        if (n <= 0)
            break;
        typed.append(keys, size_t(n));
    }
    sortKeys(typed);
}

void giveTerminalToProgram()
{
    sortKeysTypedAhead();
    showProgramScreen();
    handedOver = true;
    ctrlCSeen = false;
    watchForRelay();
}

void takeTerminalBack()
{
    // Keys typed while the program had the screen are its own, the last ones too, but for
    // the interface's command keys during a run that ends at once. The start of a key
    // whose rest has not come is the interface's now: its own wait tells an Esc.
    if (keyWaiting())
        relayKeys();
    if (TScreenBackend *backend = TScreen::backend())
        backend->feedInput(std::exchange(unfinishedKey, {}));
    writeOut(TakeProgramOutput());
    handedOver = false;
    watchForRelay();
    showInterfaceAgain();
}

bool foundReadable(int fd)
{
    const std::vector<int> &ready = ProgramRunsReadyFds();
    return std::find(ready.begin(), ready.end(), fd) != ready.end();
}

void endRunNotice()
{
    if (!runNoticeShown)
        return;
    runNoticeShown = false;
    RemoveWaitNotice();
    // The start of a key whose rest has not come is the interface's now: its own wait
    // tells an Esc.
    if (TScreenBackend *backend = TScreen::backend())
        backend->feedInput(std::exchange(unfinishedKey, {}));
    watchForRelay();
}

// The relay's part while the program runs with the interface on the screen.
int answerRunWithInterfaceShown()
{
    auto now = Clock::now();
    if (GdbCommandCount() != noticedCommand) {
        noticedCommand = GdbCommandCount();
        noticedRunSince = now;
        endRunNotice();
    }
    if (!runNoticeShown) {
        auto due = noticedRunSince + std::chrono::milliseconds(runNoticeDelayMs) - now;
        if (due > Clock::duration::zero())
            return int(std::chrono::ceil<std::chrono::milliseconds>(due).count());
        runNoticeShown = true;
        ShowWaitNotice(TranslateText("The program runs.  Ctrl+C: stop it  Alt+X: quit"));
        watchForRelay();
    }
    if (foundReadable(STDIN_FILENO)) {
        // Text goes to the program (one waiting for a line gets it); the interface's
        // command keys wait in its queue, but for the two that act now.
        relayKeys();
        for (WaitKey key; (key = TakeWaitKey()) != WaitKey::none;) {
            if (key == WaitKey::ctrlC)
                interruptProgram();
            else if (key == WaitKey::altX)
                RequestTermination();   // answered at the relay's next call
        }
    }
    return passUnfinishedKeyOn();
}

// A resize reaches the program's terminal always, and the interface at once while it is
// on the screen (when the program has it, the interface follows when it comes back).
void followResize()
{
    TTerminalScreen::drainResizeWake();
    if (!handedOver && app()) {
        app()->followScreenResize();
        TScreen::flush();
        ShowWaitNoticeAgain();
    }
    CopyTerminalSize(STDIN_FILENO);
}

} // namespace

int HandOverDelayMs()
{
    static const int delay = [] {
        const char *given = std::getenv("PELIX_HANDOVER_DELAY_MS");
        int value = given ? std::atoi(given) : 0;
        return value > 0 ? value : 150;
    }();
    return delay;
}

void InstallScreenHandOver()
{
    SetProgramRunsHook(&RelayProgramTerminal, {});
    watchForRelay();
    CopyTerminalSize(STDIN_FILENO);
    if (TScreenBackend *backend = TScreen::backend())
        backend->watchDescriptor(ProgramTerminalFd());
}

void KeepKeysTypedBeforeRun(RunExpected run)
{
    keepKeysTypedSoFar();
    typedAheadKept = true;
    commandKeysStay = run == RunExpected::endsAtOnce;
}

void EndRunCommand()
{
    typedAheadKept = false;
    commandKeysStay = true;
}

void SuspendApplication()
{
    if (!typedAheadKept)
        keepKeysTypedSoFar();
    typedAheadKept = false;
    marked = true;
    delayStarted = false;
    interruptSent = false;
}

void ResumeApplication()
{
    marked = false;
    if (handedOver)
        takeTerminalBack();   // (if not, the interface never left the screen: the output stays kept)
    commandKeysStay = true;   // a function called for an expression next ends at once
}

bool ScreenHandedOver() { return handedOver; }

int RelayProgramTerminal()
{
    if (foundReadable(TTerminalScreen::resizeWakeFd()))
        followResize();
    if (foundReadable(SignalWakeFd()))
        DrainSignalWake();  // the requests stay; the event loop answers them after the run
    if (TerminationRequested() && !interruptSent) {
        // PELIX is to end: the program stops, then the Quit command's way ends it all.
        // A gdb that does not report the stop at once is not waited for.
        interruptSent = true;
        pelix::gdb::SetEngineEnding();
        interruptProgram();
    }
    if (!marked)
        return answerRunWithInterfaceShown();
    if (!handedOver) {
        // The delay counts from the program's start (the relay is first called then),
        // not from the session's preparation. Keys typed meanwhile are the interface's:
        // the screen keeps them for its own queue when it is given away.
        if (!delayStarted) {
            delayStarted = true;
            runningSince = Clock::now();
        }
        auto due = runningSince + std::chrono::milliseconds(HandOverDelayMs()) - Clock::now();
        if (due > Clock::duration::zero())
            return int(std::chrono::ceil<std::chrono::milliseconds>(due).count());
        giveTerminalToProgram();
    }
    // The wait read what the program wrote as soon as there was some.
    writeOut(TakeKeptProgramOutput());
    if (foundReadable(STDIN_FILENO))
        relayKeys();
    return passUnfinishedKeyOn();
}

void KeepProgramTerminalIdle()
{
    endRunNotice();   // the run is over
    TScreenBackend *backend = TScreen::backend();
    if (!backend || backend->takeReadable(ProgramTerminalFd()))
        DrainProgramOutput();
    TPoint size = {TScreen::screenWidth, TScreen::screenHeight};
    if (size != sizeGivenToProgram) {
        sizeGivenToProgram = size;
        CopyTerminalSize(STDIN_FILENO);
    }
}

void ShowUserScreen()
{
    showProgramScreen();
    // Until a key or click; what the program's children write meanwhile is shown as it
    // comes. The key may have been read with Alt+F5 already (typed right after it); keys
    // typed after it stay the interface's. The screen's own wait tells a lone Esc from
    // the start of a longer sequence, also one that came in the read of Alt+F5.
    TScreenBackend *backend = TScreen::backend();
    for (TEvent event {}; backend;) {
        if (backend->waitEvent(event, -1)) {
            if (event.what & (evKeyDown | evMouseDown))
                break;
            continue;
        }
        if (backend->inputEnded())
            break;  // no key can come any more
        if (backend->takeReadable(ProgramTerminalFd()))
            writeOut(TakeProgramOutput());
        CopyTerminalSize(STDIN_FILENO);  // a resize, too, ends the wait
        if (readable(SignalWakeFd()))
            break;  // a signal: the event loop answers it
    }
    showInterfaceAgain();
}
