#pragma once
// The engine layer under the bridge: one gdb child, commands with tokens and their
// completion, per-command capture of gdb's stream output, and the private query path.
//
// Completion: a command is complete at its ^done/^error; after ^running at the next
// *stopped. Either way the (gdb) prompt that follows is read too, so that the
// notifications of a command (=breakpoint-deleted after *stopped) belong to it.
// No command is sent while a run command is in progress.

#include "debugger/gdbbridge/mi_record.h"

#include <string>
#include <vector>
#include <sys/types.h>

namespace pelix::gdb {

// What one command printed: console records are its output, except gdb's notices of
// threads, forks and inferiors (see gdb_notices.h), which are kept apart; log and target
// records and gdb's standard error are its errors.
struct Capture {
    std::string output;
    std::string notices;
    std::string errors;
    bool logSeen = false;   // a log record carried the error message already
    bool failed = false;    // the command ended with an error
    std::string errorMessage;     // gdb's message when the command ended with an error
    bool programStopped = false;  // the program stopped while the command ran
};

struct CommandOutcome {
    bool error = false;        // ^error, or the command could not be sent
    std::string message;       // the ^error message, or why the command was not sent
    MiValue results;           // the results of ^done
    bool ran = false;          // the program ran (^running)
};

// Who hears gdb's asynchronous records. `record` gets every exec and notify record as it
// arrives, except *stopped, which goes to `stopped` once the command that ran the
// program is complete (so `stopped` may send commands of its own). `ended` is told when
// gdb died or stopped answering; the engine has been stopped and starts anew on next use.
// A command that announces no run may still run the program (a function of it called
// from an expression): `callStarted` is told when the program is seen running inside
// such a command, and `callEnded` once that command is complete; meanwhile the
// program-runs hook relays as during a run.
struct EngineListener {
    void (*record)(const MiRecord &record) = nullptr;
    void (*stopped)(const MiRecord &record) = nullptr;
    void (*ended)(const std::string &why) = nullptr;
    void (*started)() = nullptr;   // a new gdb runs: nothing the old one held is valid
    void (*callStarted)() = nullptr;
    void (*callEnded)() = nullptr;
};
void SetEngineListener(const EngineListener &listener);

// How long gdb may take to show its first prompt, however much else it writes, and how
// long it may stay silent while the program does not run before it counts as hung (a
// command during which the program runs has no limit). How often a command that
// announced no run looks whether the program runs. How long one line may grow (the longest real records hold tens of megabytes)
// and how much text that is no record gdb may write while one command is answered (the
// output of a shell command comes so) before it counts as broken. Of each stream of one
// command's output a capture keeps `captureBytes`; gdb is read on beyond it.
// A wait for gdb counts as long after `slowMs`: from then on the wait hook is called
// every `tickMs`. A gdb found stopped by a signal (SIGSTOP) is given up on once it has
// kept a command or an interrupted program waiting `stalledMs`; once PELIX ends, no wait
// for gdb lasts longer than `endingMs`.
struct EngineLimits {
    int startMs = 60000;
    int silentMs = 120000;
    int callCheckMs = 50;
    int slowMs = 500;
    int tickMs = 250;
    int stalledMs = 2000;
    int endingMs = 500;
    size_t lineBytes = size_t(512) << 20;
    size_t strayBytes = size_t(256) << 20;
    size_t captureBytes = size_t(64) << 20;
};
void SetEngineLimits(const EngineLimits &limits);

// What the front-end does while gdb is waited for and the program does not run (the
// program-runs hook has that time while it runs). `check` is called when one of
// `wakeFds` is readable (a signal came; it is then not watched again in that wait) and,
// once the wait has lasted the slow limit, every tick. It returns an empty text to wait
// on, or why gdb is given up on: gdb is stopped and the command fails with that reason.
// `waitEnded` follows every wait in which `check` was called.
struct EngineWait {
    int silentMs = 0;          // how long gdb has said nothing
    int limitMs = 0;           // when it counts as hung
    bool starting = false;     // gdb is being started
    bool slow = false;         // the wait has lasted the slow limit
};
struct EngineWaitHook {
    std::string (*check)(const EngineWait &wait) = nullptr;
    void (*waitEnded)() = nullptr;
    std::vector<int> wakeFds;
};
void SetEngineWaitHook(const EngineWaitHook &hook);

// The program was interrupted (Ctrl+C reached it): when gdb reports no stop within the
// stalled limit and is then found stopped by a signal, it is given up on.
void ExpectStop();
// PELIX ends: no gdb is started any more, and no wait for gdb lasts longer than the
// ending limit from now on. (False takes that back, for tests that go on.)
void SetEngineEnding(bool ends = true);
bool EngineEnding();
// Looks whether gdb has ended since it was last heard, and if so tells the listener now
// (the next command starts a new one). False when it had ended.
bool CheckEngineAlive();

// Starts gdb if it is not running (with the start-up settings and the program's
// terminal). False with a one-line reason when gdb cannot be started.
bool EnsureEngineStarted(std::string &error);
bool EngineStarted();
pid_t EnginePid();
// Stops gdb (if running) without telling the listener.
void StopEngine();

// Sends one MI command and waits for it; stream output lands in `capture`.
CommandOutcome RunMiCommand(const std::string &command, Capture &capture);
// Sends an engine command line through gdb's console interpreter. Lines with a line
// break are refused, so a user's text cannot carry a second command.
CommandOutcome RunConsoleCommand(const std::string &line, Capture &capture);

// Sends every line through the console interpreter before reading any answer, then
// reads the answers in order, so that the lines cost one round trip together. Line i's
// output lands in captures[i]; a line with a line break is refused alone. Meant for
// commands that do not run the program (gdb reads the next line only when the one
// before is complete).
std::vector<CommandOutcome> RunConsoleCommands(const std::vector<std::string> &lines,
                                               std::vector<Capture> &captures);

// The private path: the answer never reaches the output window or another capture.
// MI commands written together before their answers are read: one round trip.
std::vector<CommandOutcome> QueryAll(const std::vector<std::string> &miCommands);
CommandOutcome Query(const std::string &miCommand, std::string *consoleText = nullptr);
CommandOutcome QueryConsole(const std::string &line, std::string *consoleText = nullptr);

// True while a run command waits for the program to stop.
bool RunInProgress();
// The program's process as gdb last reported it (a child gdb follows is not it); 0 when
// there is none.
pid_t ProgramPid();
// How many times the program stopped so far: views that compare what they show with the
// last stop (changed registers, the selected frame) look at it.
unsigned long StopCount();

// What PELIX has asked of gdb so far: commands sent, and the writes that carried them
// (a batch is one write, so one round trip).
struct EngineTraffic {
    unsigned long commands = 0;
    unsigned long roundTrips = 0;
};
EngineTraffic Traffic();

} // namespace pelix::gdb
