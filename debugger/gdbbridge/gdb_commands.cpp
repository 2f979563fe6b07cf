/*
 * Runs gdb command lines for the rest of the debugger and keeps what each printed. Each command
 * run through executeCaptured pushes its own Capture onto activeCaptures, so a command issued
 * while another runs (for instance by the refresh hook) does not mix into the outer one's text.
 * When a command finishes, its capture becomes lastCapture and its texts are copied into the
 * exported gdbOutputText/gdbErrorText buffers. ExecuteGdbCommands sends a batch in one go, then
 * replays each capture through the same show-and-record steps. The Last* queries read lastCapture,
 * and commandsRun lets readers tell whether gdb's state may have changed since they looked.
 */
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/called_functions.h"
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/run_control.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

char *gdbOutputText = nullptr;
int gdbOutputLength = 0;
char *gdbErrorText = nullptr;
int gdbErrorLength = 0;
int verboseGdb = 0;
// Raised around each executeCaptured and each batch; only level 1 calls the refresh hook.
int commandNesting = 0;

namespace {

using pelix::gdb::Capture;

// One capture per active command; a nested command gets its own and leaves the outer
// command's capture alone. The last finished command's capture stays readable.
std::vector<std::unique_ptr<Capture>> activeCaptures;
// Also serves as the current capture when no command is active, so reads outside a command see the
// last finished one.
Capture lastCapture;
std::string engineError;
unsigned long commandsRun = 0;

Capture &currentCapture() { return activeCaptures.empty() ? lastCapture : *activeCaptures.back(); }

// Frees the old buffer and makes a fresh NUL-terminated copy, so any pointer taken into the old
// text is invalid afterwards. It aborts rather than leave the buffer null.
int replaceCopy(char *&text, int &length, const std::string &contents)
{
    std::free(text);
    text = static_cast<char *>(std::malloc(contents.size() + 1));
    if (!text)
        std::abort();
    std::memcpy(text, contents.data(), contents.size());
    text[contents.size()] = '\0';
    length = int(contents.size());
    return length;
}

// Truncates in place without freeing, so a pointer a caller already holds stays valid but reads
// empty; a buffer never allocated is left null.
void emptyCopy(char *text)
{
    if (text)
        text[0] = '\0';
}

} // namespace

bool InitGdbEngine()
{
    InstallRunControlListener();
    // Cleared first so that GdbEngineError reports only this attempt's reason.
    engineError.clear();
    return pelix::gdb::EnsureEngineStarted(engineError);
}

const char *GdbEngineError() { return engineError.c_str(); }

int GetGdbOutput() { return replaceCopy(gdbOutputText, gdbOutputLength, currentCapture().output); }
int GetGdbErrors() { return replaceCopy(gdbErrorText, gdbErrorLength, currentCapture().errors); }

void ClearGdbOutput()
{
    currentCapture().output.clear();
    // Notices are cleared with the output, because showCapture prints them together.
    currentCapture().notices.clear();
    emptyCopy(gdbOutputText);
}

void ClearGdbErrors()
{
    Capture &capture = currentCapture();
    capture.errors.clear();
    capture.logSeen = false;
    emptyCopy(gdbErrorText);
}

void InstallGdbHooks()
{
    // Breakpoint creation reaches the bridge through gdb's notifications, which the
    // engine listener hears from the first command on; only the captures are cleared.
    ClearGdbOutput();
    ClearGdbErrors();
}

void RunGdbCommand(const char *command)
{
    // Writes into the running command's capture, or into lastCapture outside any command. It sets
    // failed but never clears it.
    Capture &capture = currentCapture();
    if (pelix::gdb::RunConsoleCommand(command, capture).error)
        capture.failed = true;
}

std::string EngineVersionLine()
{
    static pid_t askedEngine = -1;
    static std::string versionLine;
    // The cache is keyed on gdb's process id, so a restarted gdb is asked again. A failed query
    // returns empty and leaves the cache untouched.
    if (pelix::gdb::EngineStarted() && pelix::gdb::EnginePid() == askedEngine)
        return versionLine;
    std::string text;
    if (pelix::gdb::QueryConsole("show version", &text).error)
        return {};
    askedEngine = pelix::gdb::EnginePid();
    versionLine = text.substr(0, text.find('\n'));
    return versionLine;
}

bool LastGdbCommandFailed() { return lastCapture.failed; }

std::string LastAbandonedCall() { return AbandonedCallAccount(lastCapture); }

std::string LastGdbCommandRefusal()
{
    // Precedence: an abandoned call's account, then gdb's error message, then the last line of the
    // error text.
    if (!lastCapture.failed)
        return {};
    std::string account = AbandonedCallAccount(lastCapture);
    if (!account.empty())
        return account;
    if (!lastCapture.errorMessage.empty())
        return lastCapture.errorMessage;
    return pelix::gdb::LastLine(lastCapture.errors);
}

unsigned long GdbCommandCount() { return commandsRun; }

namespace {

void echoCommand(const std::string &command)
{
    if (verboseGdb) {
        std::string echo = "executing command: " + command + "\n";
        debuggerHooks.gdbOutput(echo.c_str());
    }
}

// Shows what a command printed: errors first, then gdb's notices (which came before its
// output), then its output.
void showCapture()
{
    // Refreshes the exported copies from the current capture before handing them to the hook.
    GetGdbOutput();
    GetGdbErrors();
    debuggerHooks.gdbOutput(gdbErrorText);
    const std::string &notices = currentCapture().notices;
    debuggerHooks.gdbOutput(notices.empty() ? gdbOutputText : (notices + gdbOutputText).c_str());
}

} // namespace

namespace {

// Runs one command with a capture of its own: counted, echoed, what it printed shown,
// and with `refresh` the views refreshed by the outermost command.
template <typename Run>
void executeCaptured(const std::string &command, int refresh, Run run)
{
    // Counted before running, so anything read during the command, the refresh hook included,
    // already sees the new count.
    ++commandsRun;
    ++commandNesting;
    activeCaptures.push_back(std::make_unique<Capture>());
    echoCommand(command);
    run(*activeCaptures.back());
    showCapture();
    UpdateRunningState();
    if (commandNesting == 1 && refresh && refreshViewsHook)
        refreshViewsHook();
    // Commands sent by the refresh hook leave this command's answer readable.
    Capture &own = *activeCaptures.back();
    replaceCopy(gdbOutputText, gdbOutputLength, own.output);
    replaceCopy(gdbErrorText, gdbErrorLength, own.errors);
    // `own` refers into the element about to be popped, so it is copied and moved out before
    // pop_back.
    lastCapture = std::move(own);
    activeCaptures.pop_back();
    --commandNesting;
}

} // namespace

void ExecuteGdbCommand(const char *command, int refresh)
{
    executeCaptured(command, refresh, [&](Capture &) { RunGdbCommand(command); });
}

void ExecuteGdbCommandSilently(const char *command)
{
    // A counter rather than a flag, so nested silent commands stack correctly.
    ++silentStop;
    ExecuteGdbCommand(command, 0);
    --silentStop;
}

pelix::gdb::CommandOutcome ExecuteGdbMiCommandSilently(const std::string &command)
{
    pelix::gdb::CommandOutcome outcome;
    ++silentStop;
    executeCaptured(command, 0, [&](Capture &capture) {
        outcome = pelix::gdb::RunMiCommand(command, capture);
        // The failure flag follows gdb's MI answer, so LastGdbCommandFailed reports it.
        capture.failed = outcome.error;
    });
    --silentStop;
    return outcome;
}

std::vector<std::string> ExecuteGdbCommands(const std::vector<std::string> &commands, std::vector<bool> *failed,
                                            std::vector<std::string> *errors,
                                            std::vector<std::string> *abandonedCalls)
{
    std::vector<std::string> outputs;
    // The per-command vectors are sized before the empty-batch return, so callers can always index
    // them by command.
    if (failed)
        failed->assign(commands.size(), false);
    if (errors)
        errors->assign(commands.size(), {});
    if (abandonedCalls)
        abandonedCalls->assign(commands.size(), {});
    if (commands.empty())
        return outputs;
    // The whole batch is counted at once, and nesting is raised once; no refresh hook runs.
    commandsRun += commands.size();
    ++commandNesting;
    std::vector<Capture> captures;
    std::vector<pelix::gdb::CommandOutcome> outcomes = pelix::gdb::RunConsoleCommands(commands, captures);
    for (size_t i = 0; i < commands.size(); ++i) {
        captures[i].failed = outcomes[i].error;
        if (failed)
            (*failed)[i] = outcomes[i].error;
        // Each result becomes the active capture in turn, so showCapture and the exported buffers
        // show that command's text; after the loop lastCapture holds the final command's.
        activeCaptures.push_back(std::make_unique<Capture>(std::move(captures[i])));
        echoCommand(commands[i]);
        showCapture();
        outputs.push_back(activeCaptures.back()->output);
        if (errors)
            (*errors)[i] = activeCaptures.back()->errors;
        if (abandonedCalls)
            (*abandonedCalls)[i] = AbandonedCallAccount(*activeCaptures.back());
        lastCapture = std::move(*activeCaptures.back());
        activeCaptures.pop_back();
    }
    UpdateRunningState();
    --commandNesting;
    return outputs;
}

// For example, with 100 bytes used, 30 to add and capacity 120, 130 ≥ 120 grows the buffer to
// 130*3/2+128 = 323. A null buffer is allocated by realloc and given a leading NUL so that it
// reads as empty. The ≥ leaves room for the terminator, which the final copy includes.
void AppendToCommandBuffer(char **buffer, const char *text, int *capacity)
{
    size_t used = *buffer ? std::strlen(*buffer) : 0;
    size_t combined = used + std::strlen(text);
    if (!*buffer || combined >= size_t(*capacity)) {
        int grown = int(combined * 3 / 2 + 128);
        char *bigger = static_cast<char *>(std::realloc(*buffer, size_t(grown)));
        if (!bigger)
            std::abort();
        if (!*buffer)
            bigger[0] = '\0';
        *buffer = bigger;
        *capacity = grown;
    }
    std::memcpy(*buffer + used, text, std::strlen(text) + 1);
}
