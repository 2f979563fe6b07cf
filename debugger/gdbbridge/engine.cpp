#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/engine_process.h"
#include "debugger/gdbbridge/gdb_notices.h"
#include "debugger/gdbbridge/program_process.h"
#include "debugger/gdbbridge/program_terminal.h"
#include "debugger/gdbbridge/program_terminal_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>
#include <poll.h>
#include <vector>

namespace pelix::gdb {

namespace {

// How long the prompt after a complete command may take.
constexpr int promptLimitMs = 2000;
// How much command text one batch writes before its answers are read (well below what a
// pipe holds, so that writing never waits for gdb).
constexpr size_t batchLimit = 16384;

struct Waiting {
    unsigned long token = 0;
    CommandOutcome *outcome = nullptr;
    bool resultSeen = false;
    bool running = false;
    bool stopped = false;
    bool calling = false;   // the program was seen running though no run was announced
    std::optional<MiRecord> stopRecord;

    bool complete() const { return running ? stopped : resultSeen; }
    bool programRuns() const { return (running || calling) && !complete(); }
};

EngineProcess process;
EngineListener listener;
EngineLimits limits;
unsigned long lastToken = 0;
unsigned long writesToGdb = 0;
std::deque<std::string> pendingLines;
Capture *activeCapture = nullptr;
Waiting *waiting = nullptr;
bool runInProgress = false;
unsigned long stopCount = 0;
// The program's process as gdb reported it, and its thread group; 0 when there is
// none. A child of the program that gdb follows (a fork) is a group of its own.
pid_t programPid = 0;
std::string programGroup;
// Why gdb can no longer be trusted (it wrote what no command asked for); empty while
// all is well.
std::string engineFault;

// Text of gdb's that is no record, read since the current command was sent.
size_t strayText = 0;

using Clock = std::chrono::steady_clock;

EngineWaitHook waitHook;
// PELIX ends (since `endingSince`): no gdb is started, waits for gdb are short.
bool ending = false;
Clock::time_point endingSince;
// The program was interrupted at `stopExpectedSince` and its stop is awaited.
bool stopExpected = false;
Clock::time_point stopExpectedSince;
// While gdb starts, no wait for it lasts past this.
std::optional<Clock::time_point> startDeadline;

int msUntil(Clock::time_point when)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

int msSince(Clock::time_point when)
{
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - when).count();
    return int(std::clamp<long long>(spent, 0, 1 << 30));
}

// Milliseconds as whole seconds for a message, rounded up: "2 s".
std::string seconds(int ms) { return std::to_string((ms + 999) / 1000) + " s"; }

// The smaller of two waits in milliseconds, -1 meaning no limit.
int sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

const char *const stoppedGdb = "gdb is stopped (by a signal) and does not answer";

// One wait for gdb: how long gdb has been silent, and when the front-end's wait hook
// and the check for a stopped gdb look at it next. Nothing of it wakes a wait that gdb
// answers within the slow limit.
class SilentWait {
public:
    explicit SilentWait(bool starting) : starting_(starting) {}
    ~SilentWait()
    {
        if (hookCalled_ && waitHook.waitEnded)
            waitHook.waitEnded();
    }
    SilentWait(const SilentWait &) = delete;
    SilentWait &operator=(const SilentWait &) = delete;

    void heard()
    {
        heard_ = Clock::now();
        if (!hookCalled_)
            nextCheck_ = heard_ + std::chrono::milliseconds(limits.slowMs);
    }
    int silentMs() const { return msSince(heard_); }

    // What else ends a read: the hook's wake descriptors while the program does not run.
    const std::vector<int> *wakeFds(bool programRuns) const
    {
        return programRuns || woken_ || !waitHook.check || waitHook.wakeFds.empty() ? nullptr : &waitHook.wakeFds;
    }

    // How long the next read may last, given the caller's own limit (-1: none).
    int sliceMs(int limitMs, bool programRuns) const
    {
        int slice = limitMs;
        if (!programRuns)
            slice = sooner(slice, msUntil(nextCheck_));
        if (ending)
            slice = sooner(slice, msUntil(endingDeadline()));
        if (programRuns && stopExpected)
            slice = sooner(slice, msUntil(stopExpectedSince + std::chrono::milliseconds(limits.stalledMs)));
        return slice;
    }

    // Why gdb is given up on now, or an empty text. `woken`: a wake descriptor was
    // readable; `limitMs`: when the silence counts as a hang.
    std::string verdict(bool programRuns, bool woken, int limitMs)
    {
        auto now = Clock::now();
        if (ending && now >= endingDeadline())
            return "gdb did not answer in time while PELIX ends";
        if (programRuns) {
            if (stopExpected && now >= stopExpectedSince + std::chrono::milliseconds(limits.stalledMs)) {
                stopExpected = false;
                if (process.stoppedBySignal())
                    return stoppedGdb;
            }
            return {};
        }
        if (!woken && now < nextCheck_)
            return {};
        woken_ = woken_ || woken;
        if (now >= nextCheck_)
            nextCheck_ = now + std::chrono::milliseconds(limits.tickMs);
        int silent = silentMs();
        if (silent >= limits.stalledMs && process.stoppedBySignal())
            return stoppedGdb;
        if (!waitHook.check)
            return {};
        hookCalled_ = true;
        return waitHook.check({.silentMs = silent, .limitMs = limitMs, .starting = starting_,
                               .slow = silent >= limits.slowMs});
    }

private:
    Clock::time_point endingDeadline() const
    {
        return std::max(started_, endingSince) + std::chrono::milliseconds(limits.endingMs);
    }

    bool starting_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point heard_ = started_;
    Clock::time_point nextCheck_ = started_ + std::chrono::milliseconds(limits.slowMs);
    bool hookCalled_ = false;
    bool woken_ = false;
};

// Appends to one stream of a capture as far as the capture limit allows; a note marks
// where text was dropped.
void keep(std::string &kept, const std::string &text)
{
    static const std::string dropped = "\n[gdb wrote more; the rest is not shown]\n";
    const size_t limit = std::max(limits.captureBytes, dropped.size()) - dropped.size();
    if (kept.size() >= limit)
        return;
    if (kept.size() + text.size() <= limit) {
        kept += text;
        return;
    }
    kept.append(text, 0, limit - kept.size());
    kept += dropped;
}

void deliverRecord(const MiRecord &record)
{
    if (listener.record)
        listener.record(record);
}

// The program was seen running inside a command that announced no run: a function of
// it that the command called.
void noteCall(Waiting &w)
{
    if (!w.calling && listener.callStarted)
        listener.callStarted();
    w.calling = true;
}

// Takes what it keeps of the record; the caller drops it.
void dispatch(MiRecord &&record)
{
    switch (record.type) {
    case MiRecord::Type::Console:
        if (activeCapture)
            keep(IsGdbNotice(record.text) ? activeCapture->notices : activeCapture->output, record.text);
        return;
    case MiRecord::Type::Log:
        if (activeCapture) {
            keep(activeCapture->errors, record.text);
            activeCapture->logSeen = true;
        }
        return;
    case MiRecord::Type::Target:
        if (activeCapture)
            keep(activeCapture->errors, record.text);
        return;
    case MiRecord::Type::Result:
        if (!waiting || record.token != waiting->token) {
            // Every command is waited for, so this answers none of them: the real
            // answer may never come.
            if (engineFault.empty())
                engineFault = "gdb answered a command it was not given";
            return;
        }
        if (record.klass == "running") {
            waiting->running = true;
            waiting->outcome->ran = true;
            runInProgress = true;
            return;
        }
        waiting->resultSeen = true;
        if (record.klass == "error") {
            waiting->outcome->error = true;
            waiting->outcome->message = record.results.get("msg");
            if (activeCapture)
                activeCapture->errorMessage = waiting->outcome->message;
            if (activeCapture && !activeCapture->logSeen)
                keep(activeCapture->errors, waiting->outcome->message + "\n");
        } else {
            waiting->outcome->results = std::move(record.results);
        }
        return;
    case MiRecord::Type::Exec:
        if (record.klass == "stopped") {
            runInProgress = false;
            stopExpected = false;
            ++stopCount;
            if (waiting) {
                // Heard once the command is complete (a function of the program that a
                // command calls may stop it too).
                waiting->stopped = waiting->running;
                waiting->stopRecord = std::move(record);
                if (activeCapture)
                    activeCapture->programStopped = true;
                return;
            }
            if (listener.stopped)
                listener.stopped(record);
            return;
        }
        if (record.klass == "running") {
            if (waiting && !waiting->running && !waiting->resultSeen) {
                // A function the command called runs the program (a thread it started
                // is announced so): no run is in progress once the command is complete.
                noteCall(*waiting);
                return;
            }
            runInProgress = true;
        }
        deliverRecord(record);
        return;
    case MiRecord::Type::Notify:
        if (record.klass == "thread-group-started" && programPid == 0) {
            programPid = pid_t(std::atoi(record.results.get("pid", "0").c_str()));
            programGroup = record.results.get("id");
        } else if (record.klass == "thread-group-exited" && record.results.get("id") == programGroup) {
            programPid = 0;
            programGroup.clear();
        }
        deliverRecord(record);
        return;
    case MiRecord::Type::Status:
        deliverRecord(record);
        return;
    case MiRecord::Type::Prompt:
        return;
    }
}

// Takes one complete line that was read already, if any.
bool takeLine(std::string &line)
{
    if (pendingLines.empty())
        return false;
    line = std::move(pendingLines.front());
    pendingLines.pop_front();
    return true;
}

enum class ReadResult { Line, TimedOut, Woken, Ended };

// Reads until a line is there or the time is up. The program's terminal is drained
// whenever it is readable (a program that writes must never block on it, nor must gdb's
// start-up child); while the program runs, the relay hook is called whenever something
// happened and when it asked to be called again. Only what a wait found readable is read.
// `silence` (if any) adds its wake descriptors (one readable ends the read, Woken) and
// its deadlines (one passed ends it, TimedOut).
ReadResult readLine(std::string &line, int timeoutMs, bool programRuns, bool watchProgramTerminal = true,
                    SilentWait *silence = nullptr)
{
    auto start = std::chrono::steady_clock::now();
    auto spentMs = [&] {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                       .count());
    };
    const int programTerminal = watchProgramTerminal ? ProgramTerminalFd() : -1;
    std::vector<int> readyWakeFds;
    for (;;) {
        if (takeLine(line))
            return ReadResult::Line;
        int slice = timeoutMs < 0 ? -1 : std::max(0, timeoutMs - spentMs());
        std::vector<int> watched = {programTerminal};
        if (programRuns) {
            int hookDue = CallProgramRunsHook(std::move(readyWakeFds));
            if (hookDue >= 0 && (slice < 0 || hookDue < slice))
                slice = hookDue;
            const std::vector<int> &wake = ProgramRunsWakeFds();
            watched.insert(watched.end(), wake.begin(), wake.end());
        }
        const std::vector<int> *ownWake = silence ? silence->wakeFds(programRuns) : nullptr;
        if (ownWake)
            watched.insert(watched.end(), ownWake->begin(), ownWake->end());
        bool deadlineFirst = false;
        if (silence) {
            // (The program-runs hook may have set a deadline just now.)
            int due = silence->sliceMs(-1, programRuns);
            deadlineFirst = due >= 0 && (slice < 0 || due < slice);
            slice = sooner(slice, due);
        }
        readyWakeFds.clear();
        EngineProcess::Input input;
        // What gdb prints at the stop that ends a run comes a character at a time.
        process.setWaitForWholeLines(programRuns);
        bool alive = process.wait(slice, watched, input);
        if (!input.errors.empty() && activeCapture)
            keep(activeCapture->errors, input.errors);
        size_t begin = 0;
        while (begin < input.lines.size()) {
            size_t end = input.lines.find('\n', begin);
            pendingLines.emplace_back(input.lines, begin, end - begin);
            begin = end + 1;
        }
        bool woken = false;
        for (int fd : input.readyExtras) {
            if (fd == programTerminal)
                DrainProgramOutput();
            else if (ownWake && std::find(ownWake->begin(), ownWake->end(), fd) != ownWake->end())
                woken = true;
            else
                readyWakeFds.push_back(fd);
        }
        if (process.unfinishedLineBytes() > limits.lineBytes) {
            if (engineFault.empty())
                engineFault = "gdb wrote a line too long to be an answer";
            return ReadResult::Ended;
        }
        if (!alive)
            return pendingLines.empty() ? ReadResult::Ended : ReadResult::Line;
        if (!pendingLines.empty())
            continue;
        if (woken)
            return ReadResult::Woken;
        if ((timeoutMs >= 0 && spentMs() >= timeoutMs) || (deadlineFirst && input.timedOut))
            return ReadResult::TimedOut;
    }
}

// Parses a line gdb wrote. A record that cannot be read safely is an engine fault, and
// so is endless text that is no record.
std::optional<MiRecord> parseLine(const std::string &line)
{
    std::string fault;
    auto record = ParseMiRecord(line, &fault);
    if (!fault.empty() && engineFault.empty())
        engineFault = fault;
    if (!record && fault.empty()) {
        strayText += line.size() + 1;
        if (strayText > limits.strayBytes && engineFault.empty())
            engineFault = "gdb writes endless text that answers nothing";
    }
    return record;
}

void resetEngineState()
{
    process.stop();
    pendingLines.clear();
    runInProgress = false;
    stopExpected = false;
    programPid = 0;
    programGroup.clear();
    engineFault.clear();
}

void engineEnded(const std::string &why)
{
    resetEngineState();
    if (listener.ended)
        listener.ended(why);
}

// Why gdb's output ended: what it wrote last and how it ended.
std::string endedReason()
{
    if (!engineFault.empty())
        return engineFault;
    return "gdb has ended unexpectedly: " + process.finish(500);
}

// How long gdb may stay silent in a wait that is not a run, counted from the wait's start.
int silentLimitMs()
{
    int limit = limits.silentMs;
    if (startDeadline)
        limit = std::min(limit, msUntil(*startDeadline));
    return limit;
}

// Reads records until `w` is complete and its prompt is read. False when gdb died or
// hung, or was given up on (the reason is in `why`). A command that announced no run
// looks now and then whether the program runs: then it is treated as a run, and gdb may
// stay silent for as long as the program runs.
bool awaitCompletion(Waiting &w, std::string &why)
{
    bool promptSeen = false;
    SilentWait silence(startDeadline.has_value());
    const int silentLimit = silentLimitMs();
    while (!(w.complete() && promptSeen)) {
        bool mayCall = !w.complete() && !w.running && programPid > 0;
        int limit = w.complete() ? promptLimitMs : w.running ? -1 : std::max(0, silentLimit - silence.silentMs());
        if (mayCall)
            limit = std::min(limit, limits.callCheckMs);
        const bool programRuns = w.programRuns();
        const Clock::time_point limitEnd = Clock::now() + std::chrono::milliseconds(std::max(limit, 0));
        std::string line;
        ReadResult got = readLine(line, silence.sliceMs(limit, programRuns), programRuns, true, &silence);
        if (got == ReadResult::Ended) {
            why = endedReason();
            return false;
        }
        if (got == ReadResult::TimedOut || got == ReadResult::Woken) {
            why = silence.verdict(programRuns, got == ReadResult::Woken, silentLimit);
            if (!why.empty())
                return false;
            if (limit < 0 || Clock::now() < limitEnd)
                continue;   // only a look in between
            if (w.complete())
                return true;   // no prompt after all; the command is done
            if (mayCall && ProcessExecutes(programPid)) {
                silence.heard();
                noteCall(w);
                continue;
            }
            if (mayCall && silence.silentMs() < silentLimit)
                continue;
            why = startDeadline ? "it did not answer within " + seconds(limits.startMs)
                                : "gdb has not answered for " + seconds(silentLimit);
            return false;
        }
        silence.heard();
        auto record = parseLine(line);
        if (record && record->type == MiRecord::Type::Prompt)
            promptSeen = w.complete();
        else if (record)
            dispatch(std::move(*record));
        else if (activeCapture && engineFault.empty())
            keep(activeCapture->output, line + "\n");
        if (!engineFault.empty()) {
            why = engineFault;
            return false;
        }
    }
    return true;
}

// Reads (without waiting) what gdb wrote after the last command was complete. False
// (with gdb ended) when that was an engine fault.
bool drainStrayRecords(std::string &why)
{
    std::string line;
    strayText = 0;
    while (engineFault.empty() && readLine(line, 0, false, false) == ReadResult::Line)
        if (auto record = parseLine(line))
            dispatch(std::move(*record));
    if (engineFault.empty())
        return true;
    why = engineFault;
    engineEnded(why);
    return false;
}

// Waits for gdb's first prompt until the start-up deadline, however much else it writes.
// Returns why it did not come, or an empty text.
std::string awaitFirstPrompt()
{
    SilentWait silence(true);
    for (;;) {
        int left = msUntil(*startDeadline);
        std::string line;
        ReadResult got = left <= 0 ? ReadResult::TimedOut
                                   : readLine(line, silence.sliceMs(left, false), false, true, &silence);
        if (got == ReadResult::Ended)
            return process.finish(500);
        if (got != ReadResult::Line) {
            std::string why = silence.verdict(false, got == ReadResult::Woken, limits.startMs);
            if (!why.empty())
                return why;
            if (msUntil(*startDeadline) > 0)
                continue;
            return "it did not answer within " + seconds(limits.startMs);
        }
        silence.heard();
        auto record = ParseMiRecord(line);
        if (record && record->type == MiRecord::Type::Prompt)
            return {};
    }
}

// gdb runs with untranslated messages and its own shell; the program gets the user's
// own settings.
void addProgramEnvironment(std::vector<std::string> &commands)
{
    for (const char *name : {"LC_MESSAGES", "LANGUAGE", "LC_ALL", "LANG", "SHELL"}) {
        const char *value = std::getenv(name);
        commands.push_back(value ? std::string("set environment ") + name + "=" + value
                                 : std::string("unset environment ") + name);
    }
}

const char *const startupCommands[] = {
    "set width 0", "set height 0", "set confirm off", "set breakpoint pending off",
    "set print entry-values no", "set print frame-arguments all", "set print asm-demangle on",
    "set debuginfod enabled off", "set print null-stop", "set print vtbl on",
};

} // namespace

void SetEngineListener(const EngineListener &newListener) { listener = newListener; }
void SetEngineLimits(const EngineLimits &newLimits) { limits = newLimits; }

bool EngineStarted() { return process.started(); }
pid_t EnginePid() { return process.pid(); }
bool RunInProgress() { return runInProgress; }
pid_t ProgramPid() { return programPid; }
unsigned long StopCount() { return stopCount; }
EngineTraffic Traffic() { return {lastToken, writesToGdb}; }

void StopEngine() { resetEngineState(); }

void SetEngineWaitHook(const EngineWaitHook &hook) { waitHook = hook; }

void ExpectStop()
{
    stopExpected = true;
    stopExpectedSince = Clock::now();
}

void SetEngineEnding(bool ends)
{
    if (ends && !ending)
        endingSince = Clock::now();
    ending = ends;
}

bool EngineEnding() { return ending; }

bool CheckEngineAlive()
{
    if (!process.started() || process.alive())
        return true;
    engineEnded(endedReason());
    return false;
}

bool EnsureEngineStarted(std::string &error)
{
    if (process.started())
        return true;
    if (ending) {
        error = "PELIX is ending";
        return false;
    }
    if (!OpenProgramTerminal()) {
        error = "cannot open a terminal for the program";
        return false;
    }
    if (!process.start(EnginePath(), error))
        return false;
    // gdb announces itself with a prompt once it reads commands; it has the start-up
    // limit for that and its first commands together.
    startDeadline = Clock::now() + std::chrono::milliseconds(limits.startMs);
    std::string why = awaitFirstPrompt();
    if (why.empty()) {
        if (listener.started)
            listener.started();
        // All written at once: gdb answers them in one round trip.
        std::vector<std::string> commands(std::begin(startupCommands), std::end(startupCommands));
        commands.push_back(std::string("set inferior-tty ") + ProgramTerminalName());
        addProgramEnvironment(commands);
        std::vector<Capture> captures;
        std::vector<CommandOutcome> outcomes = RunConsoleCommands(commands, captures);
        if (!process.started())
            why = outcomes.empty() ? "it has ended" : outcomes.front().message;
    }
    startDeadline.reset();
    if (why.empty())
        return true;
    resetEngineState();
    error = "cannot start gdb (" + EnginePath() + "): " + why;
    return false;
}

namespace {

// Why no command can be sent now, or an empty text when one can (gdb is started then).
std::string whyNotReady()
{
    if (waiting || runInProgress)
        return "The program is running; the command waits until it stops.";
    CheckEngineAlive();   // a gdb that ended meanwhile is replaced before the command
    std::string error;
    if (!EnsureEngineStarted(error))
        return error;
    std::string why;
    if (!drainStrayRecords(why))
        return why;
    if (!process.started())
        return "gdb has ended unexpectedly";
    return {};
}

void refuse(CommandOutcome &outcome, Capture &capture, const std::string &why)
{
    outcome.error = true;
    outcome.message = why;
    capture.errors += why + "\n";
}

// Reads the answer of the command sent with `token` into `capture` and `outcome`. False
// when gdb died or hung: then the engine has ended and `outcome` says so. A stop the
// command caused goes to the listener, or into `heldStop` when answers to other commands
// are still to be read (the listener may send commands of its own).
bool collectAnswer(unsigned long token, Capture &capture, CommandOutcome &outcome,
                   std::optional<MiRecord> *heldStop = nullptr)
{
    Waiting w;
    w.token = token;
    w.outcome = &outcome;
    strayText = 0;
    Capture *outerCapture = activeCapture;
    activeCapture = &capture;
    waiting = &w;
    std::string why;
    bool ok = awaitCompletion(w, why);
    waiting = nullptr;
    activeCapture = outerCapture;
    if (w.calling && listener.callEnded)
        listener.callEnded();
    if (!ok) {
        if (why.empty())
            why = endedReason();
        refuse(outcome, capture, why);
        engineEnded(why);
        return false;
    }
    if (w.stopRecord && heldStop)
        *heldStop = std::move(w.stopRecord);
    else if (w.stopRecord && listener.stopped)
        listener.stopped(*w.stopRecord);
    return true;
}

} // namespace

CommandOutcome RunMiCommand(const std::string &command, Capture &capture)
{
    CommandOutcome outcome;
    std::string why = whyNotReady();
    if (!why.empty()) {
        refuse(outcome, capture, why);
        return outcome;
    }
    unsigned long token = ++lastToken;
    ++writesToGdb;
    if (!process.writeLine(std::to_string(token) + command)) {
        refuse(outcome, capture, endedReason());
        engineEnded(outcome.message);
        return outcome;
    }
    collectAnswer(token, capture, outcome);
    return outcome;
}

namespace {

// Writes the MI commands (untokened) in batches and reads their answers in order.
std::vector<CommandOutcome> runBatch(const std::vector<std::string> &lines, std::vector<Capture> &captures)
{
    std::vector<CommandOutcome> outcomes(lines.size());
    captures.resize(lines.size());
    std::vector<bool> answered(lines.size(), false);
    std::optional<MiRecord> heldStop;
    std::string why = whyNotReady();
    size_t next = 0;
    while (why.empty() && next < lines.size()) {
        // A batch never fills the pipe to gdb: gdb's answers are read before more is written.
        size_t first = next;
        std::vector<unsigned long> tokens;
        std::string batch;
        for (; next < lines.size() && batch.size() < batchLimit; ++next) {
            if (lines[next].find_first_of("\r\n") != std::string::npos) {
                refuse(outcomes[next], captures[next], "A command must be a single line.");
                answered[next] = true;
                tokens.push_back(0);
                continue;
            }
            tokens.push_back(++lastToken);
            batch += std::to_string(lastToken) + lines[next] + "\n";
        }
        if (!batch.empty()) {
            batch.pop_back();
            ++writesToGdb;
            if (!process.writeLine(batch)) {
                why = endedReason();
                engineEnded(why);
                next = first;
                break;
            }
        }
        for (size_t i = first; i < next && why.empty(); ++i) {
            if (tokens[i - first] == 0)
                continue;
            answered[i] = true;
            if (!collectAnswer(tokens[i - first], captures[i], outcomes[i], &heldStop))
                why = outcomes[i].message;
        }
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (!answered[i])
            refuse(outcomes[i], captures[i], why);
    if (heldStop && listener.stopped && process.started())
        listener.stopped(*heldStop);
    return outcomes;
}

} // namespace

std::vector<CommandOutcome> RunConsoleCommands(const std::vector<std::string> &lines, std::vector<Capture> &captures)
{
    std::vector<std::string> commands;
    for (const std::string &line : lines)   // a line of more than one is refused as it stands
        commands.push_back(line.find_first_of("\r\n") != std::string::npos
                               ? line
                               : "-interpreter-exec console " + QuoteCString(line));
    return runBatch(commands, captures);
}

std::vector<CommandOutcome> QueryAll(const std::vector<std::string> &miCommands)
{
    std::vector<Capture> captures;
    return runBatch(miCommands, captures);
}

CommandOutcome RunConsoleCommand(const std::string &line, Capture &capture)
{
    if (line.find_first_of("\r\n") != std::string::npos) {
        CommandOutcome outcome;
        outcome.error = true;
        outcome.message = "A command must be a single line.";
        capture.errors += outcome.message + "\n";
        return outcome;
    }
    return RunMiCommand("-interpreter-exec console " + QuoteCString(line), capture);
}

CommandOutcome Query(const std::string &miCommand, std::string *consoleText)
{
    Capture capture;
    CommandOutcome outcome = RunMiCommand(miCommand, capture);
    if (consoleText)
        *consoleText = std::move(capture.output);
    return outcome;
}

CommandOutcome QueryConsole(const std::string &line, std::string *consoleText)
{
    Capture capture;
    CommandOutcome outcome = RunConsoleCommand(line, capture);
    if (consoleText)
        *consoleText = std::move(capture.output);
    return outcome;
}

} // namespace pelix::gdb
