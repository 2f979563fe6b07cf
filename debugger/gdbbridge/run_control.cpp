#include "debugger/gdbbridge/run_control.h"
#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/called_functions.h"
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/program_terminal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using pelix::gdb::MiRecord;
using pelix::gdb::MiValue;

int screenSwap = 1;
int uiSuspended = 0;
int silentStop = 0;

namespace {

// gdb's version goes to the output window at the first session of this run only.
bool versionShown = false;

// The program loaded with "file": its name and what identifies the file's contents.
struct LoadedProgram {
    bool set = false;
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    bool sameFile(const std::string &other, const struct stat &st) const
    {
        return set && name == other && device == st.st_dev && inode == st.st_ino && size == st.st_size
            && modified.tv_sec == st.st_mtim.tv_sec && modified.tv_nsec == st.st_mtim.tv_nsec;
    }
};

// What one gdb knows: a new gdb, started or after the old one died, begins with none of it.
struct EngineState {
    int inferiorPid = 0;   // the program's process, from gdb's reports
    int runningPid = 0;    // the program's process as of the last command's end
    int sessionCount = 0;  // above 0 while a program is loaded
    uint64_t stopAddress = 0;
    LoadedProgram loadedProgram;
    // Compilation directory of each source file seen at a stop (by full name).
    std::map<std::string, std::string> sourceDirectories;
    // What FindMainFunction returned last.
    std::string mainFileName, mainDirectory;
    // Settings a session start gives gdb, as it has them: a run resends only what changed.
    bool unwindOnSignalSet = false;
    bool startsWithShell = true;
    std::string directorySent, argumentsSent;
};
EngineState gdbState;
// Counts the programs loaded (a new gdb loads anew): answers about a program's lines
// are valid while it stays the same.
unsigned long programGeneration = 0;

void forgetLoadedProgram()
{
    gdbState.loadedProgram = LoadedProgram();
    gdbState.sourceDirectories.clear();
    ++programGeneration;
}

uint64_t parseAddress(const std::string &text) { return std::strtoull(text.c_str(), nullptr, 0); }

// The compilation directory of the file gdb stopped in ("info source" names the
// current source file, which a stop sets).
const std::string &directoryOf(const std::string &fullName)
{
    auto known = gdbState.sourceDirectories.find(fullName);
    if (known != gdbState.sourceDirectories.end())
        return known->second;
    std::string text;
    pelix::gdb::QueryConsole("info source", &text);
    return gdbState.sourceDirectories[fullName] = pelix::gdb::TextAfter(text, "Compilation directory is ");
}

std::string signalText(const MiValue &results)
{
    return results.get("signal-name") + ", " + results.get("signal-meaning");
}

void showSignal(const MiValue &results)
{
    std::string text = signalText(results);
    bool wasSuspended = uiSuspended;
    if (wasSuspended)
        debuggerHooks.resumeScreen();
    debuggerHooks.showMessage(msgSignalReceived, text.c_str());
    if (wasSuspended)
        debuggerHooks.suspendScreen();
}

// Counts the stops the user may see (in this and earlier runs).
unsigned long programStops = 0;

void programStopped(const MiValue &results)
{
    ++programStops;
    ResumeUserInterface();
    UpdateRunningState();
    const MiValue *frame = results.find("frame");
    if (!frame || !frame->find("file")) {
        debuggerHooks.stopPosition(nullptr, 0, nullptr, nullptr);
        return;
    }
    std::string file = frame->get("file"), fullName = frame->get("fullname");
    std::string directory = directoryOf(fullName);
    int line = std::atoi(frame->get("line", "0").c_str());
    debuggerHooks.stopPosition(file.c_str(), line, directory.empty() ? nullptr : directory.c_str(),
                               fullName.empty() ? nullptr : fullName.c_str());
}

// A function called from an expression stopped: the call is abandoned and the
// evaluation tells why. Only a call gdb would not abandon leaves the program moved.
void calledFunctionStopped()
{
    ResumeUserInterface();
    UpdateRunningState();
    if (!AbandonCalledFunctions(gdbState.stopAddress))
        ++programStops;
}

void programExited(int exitCode)
{
    ResumeUserInterface();
    DeleteAllGdbBreakpoints();
    NotifyProgramExited(exitCode);
}

// A signal ended the program: it is gone as after a kill, and no stop position is shown.
void programTerminated(const MiValue &results)
{
    ResumeUserInterface();
    DeleteAllGdbBreakpoints();
    ClearRunningState();
    ClearInferiorPid();
    debuggerHooks.showMessage(msgProgramTerminated, signalText(results).c_str());
    NotifyProgramKilled();
}

void send(const std::string &command, int refresh);

// gdb stopped the program where it loads libraries, as breakpoints waiting for them had
// it do: once libraries were added the breakpoints are set, and the program goes on.
void continueAfterLibraryEvent(const MiValue &results)
{
    if (results.find("added"))
        SetBreakpointsAwaitingLibraries();
    if (!pelix::gdb::EngineEnding())
        send("continue", 0);
}

void onStopped(const MiRecord &record)
{
    const MiValue &results = record.results;
    std::string reason = results.get("reason");
    if (reason == "solib-event") {
        continueAfterLibraryEvent(results);
        return;
    }
    // The first stop: the libraries the program has are loaded, or none come.
    if (BreakpointsAwaitLibraries())
        SetBreakpointsAwaitingLibraries();
    if (const MiValue *frame = results.find("frame"))
        gdbState.stopAddress = parseAddress(frame->get("addr", "0"));
    if (reason == "exited-normally") {
        programExited(0);
    } else if (reason == "exited") {
        programExited(int(std::strtol(results.get("exit-code", "0").c_str(), nullptr, 8)));
    } else if (reason == "exited-signalled") {
        programTerminated(results);
    } else if (silentStop > 0) {
        // A signal in a function an evaluation called is the evaluation's to tell.
        calledFunctionStopped();
    } else {
        if (reason == "signal-received")
            showSignal(results);
        programStopped(results);
    }
}

void onRecord(const MiRecord &record)
{
    if (record.type == MiRecord::Type::Exec && record.klass == "running") {
        SuspendUserInterface();
    } else if (record.klass == "breakpoint-created") {
        if (const MiValue *bkpt = record.results.find("bkpt"))
            OnBreakpointCreated(*bkpt);
    } else if (record.klass == "breakpoint-modified") {
        if (const MiValue *bkpt = record.results.find("bkpt"))
            OnBreakpointModified(*bkpt);
    } else if (record.klass == "breakpoint-deleted") {
        OnBreakpointDeleted(std::atoi(record.results.get("id", "-1").c_str()));
    } else if (record.klass == "thread-group-started" || record.klass == "thread-group-exited") {
        gdbState.inferiorPid = pelix::gdb::ProgramPid();
    }
}

// A new gdb holds no program, no process, no stop and no breakpoint.
void forgetEngineState()
{
    gdbState = EngineState();
    ++programGeneration;
    ForgetGdbBreakpoints();
}

// Why gdb was lost, as the user was last told: a command it failed is not told again.
std::string lossTold;

// gdb died or hangs. The next command starts a new one.
void onEngineEnded(const std::string &why)
{
    // (gdb had the program killed with it: it traces it with exit-kill.)
    forgetEngineState();
    ResumeUserInterface();
    if (pelix::gdb::EngineEnding())
        return;   // PELIX ends: no new gdb, and nothing to tell
    lossTold = why;
    std::string text = why + "; it is started again for the next command.";
    debuggerHooks.showMessage(msgEngineEnded, text.c_str());
}

// A function of the program called from an expression runs it as a run does: the screen
// is handed over (after the usual delay) until the command is complete.
bool callSuspendedInterface = false;

void onCallStarted()
{
    callSuspendedInterface = !uiSuspended;
    SuspendUserInterface();
}

void onCallEnded()
{
    if (callSuspendedInterface)
        ResumeUserInterface();
    callSuspendedInterface = false;
}

void send(const std::string &command, int refresh) { ExecuteGdbCommand(command.c_str(), refresh); }

bool readable(const char *name)
{
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

int failSession(int message)
{
    debuggerHooks.showMessage(message);
    gdbState.sessionCount = 0;
    return 0;
}

// A session start that cannot start the program: the screen is taken back and why told.
int refuseSession(const char *reason)
{
    ResumeUserInterface();
    debuggerHooks.showMessage(msgProgramNotStarted, reason);
    gdbState.sessionCount = 0;
    return 0;
}

// gdb's reason for the last command's failure: the last line of its errors.
std::string lastErrorLine() { return pelix::gdb::LastLine(gdbErrorText ? gdbErrorText : ""); }

// A run or the session start that gdb refused: the screen is taken back and gdb's
// reason shown, unless it is the loss of gdb the user was just told of. False when the
// last command did not fail.
bool reportStartFailure()
{
    if (!LastGdbCommandFailed())
        return false;
    std::string reason = lastErrorLine();
    if (!pelix::gdb::EngineStarted() && reason == lossTold)
        return true;
    if (reason.starts_with("During startup program exited")) {
        DrainProgramOutput();
        std::string words = pelix::gdb::StartupFailureWords(ProgramOutputTail());
        if (!words.empty())
            reason += " " + words;
    }
    ResumeUserInterface();
    debuggerHooks.showMessage(msgProgramNotStarted, reason.c_str());
    return true;
}

// "file" with the name quoted for gdb's argument parser.
std::string fileCommand(const std::string &name) { return "file " + pelix::gdb::DoubleQuoted(name); }

// gdb starts the program through the shell, writing the program's path into the
// shell's command line and quoting it only when it holds a blank, a quote or a few more
// characters. The path is safe there when every character means itself to the shell, or
// when gdb quotes it and it holds no '!' (which gdb writes as "\!" inside the quotes).
bool pathSafeForShell(const std::string &path)
{
    auto plain = [](unsigned char c) {
        return std::isalnum(c) || c >= 0x80 || std::strchr("/._+,:@%=-", c) != nullptr;
    };
    if (std::all_of(path.begin(), path.end(), plain))
        return true;
    return path.find_first_of(" '") != std::string::npos && path.find('!') == std::string::npos;
}

// The path gdb gives the shell: relative names are taken from the working directory.
std::string pathAsStarted(const char *name)
{
    if (name[0] == '/')
        return name;
    char *cwd = getcwd(nullptr, 0);
    std::string path = std::string(cwd ? cwd : "") + "/" + name;
    std::free(cwd);
    return path;
}

// Without the shell gdb splits the argument text at blanks, tabs and line feeds and
// hands each word over as it stands.
bool passesWithoutShell(const char *argument)
{
    return *argument && std::strpbrk(argument, " \t\n") == nullptr;
}

// Tells gdb how to start the program and with which arguments. Normally through the
// shell, each argument in single quotes, so it reaches the program's argv exactly as
// given. A program whose path the shell would read otherwise is started without the
// shell, its arguments as plain words. Empty when gdb took it; otherwise why not.
std::string sendProgramArguments(const char *programName)
{
    int count = 0;
    char **arguments = debuggerHooks.programArguments(&count);
    const bool withShell = pathSafeForShell(pathAsStarted(programName));
    std::string setArgs = "set args";
    for (int i = 0; arguments && i < count; ++i) {
        if (!withShell && !passesWithoutShell(arguments[i]))
            return "its name holds characters the shell would read, so it is started without the shell, "
                   "and then no argument can be empty or hold a blank, tab or line feed";
        setArgs += " ";
        setArgs += withShell ? pelix::gdb::ShellQuoted(arguments[i]) : std::string(arguments[i]);
    }
    if (gdbState.startsWithShell != withShell) {
        send(withShell ? "set startup-with-shell on" : "set startup-with-shell off", 0);
        if (LastGdbCommandFailed())
            return lastErrorLine();
        gdbState.startsWithShell = withShell;
    }
    if (gdbState.argumentsSent != setArgs) {
        send(setArgs, 0);
        gdbState.argumentsSent = LastGdbCommandFailed() ? "" : setArgs;
        if (LastGdbCommandFailed())
            return lastErrorLine();
    }
    return {};
}

std::string mainBreakCommand() { return std::string("tbreak ") + debuggerHooks.mainFunctionName(); }

// Starts the program when it is not running: a new session, the before-run hook, the
// hand-over and then `firstCommand` (if any: the breakpoint at the main function; a
// refused one starts nothing) and "run".
void startProgram(const char *firstCommand)
{
    if (!StartDebugSession())
        return;
    NotifyBeforeRun();
    SuspendUserInterface();
    if (firstCommand) {
        send(firstCommand, 0);
        if (LastGdbCommandFailed()) {
            ResumeUserInterface();
            debuggerHooks.showMessage(msgMainFunctionNotFound, lastErrorLine().c_str());
            return;
        }
    }
    send("run", 1);
    if (!reportStartFailure())
        ResumeUserInterface();
}

// The common step procedure of "step", "stepi", "next" and "nexti".
void StepCommand(const char *command)
{
    if (!debuggerHooks.mayRun())
        return;
    pelix::gdb::CheckEngineAlive();   // after a lost gdb the program starts anew
    if (IsProgramRunning()) {
        send(command, 1);
        ResumeUserInterface();
        return;
    }
    startProgram(mainBreakCommand().c_str());
}

// Stepping over calls takes the same road.
void NextCommand(const char *command) { StepCommand(command); }

} // namespace

const char *BaseNamePart(const char *fileName)
{
    const char *slash = std::strrchr(fileName, '/');   // a backslash is part of a Linux file name
    return slash ? slash + 1 : fileName;
}

void InstallRunControlListener()
{
    pelix::gdb::EngineListener listener;
    listener.record = onRecord;
    listener.stopped = onStopped;
    listener.ended = onEngineEnded;
    listener.started = forgetEngineState;
    listener.callStarted = onCallStarted;
    listener.callEnded = onCallEnded;
    pelix::gdb::SetEngineListener(listener);
}

namespace {

// gdb follows a program that execs another and then holds that one as its executable,
// for every later run, until the program is loaded again.
bool gdbHoldsAnotherExecutable(const struct stat &program)
{
    auto outcome = pelix::gdb::Query("-list-thread-groups");
    const MiValue *groups = outcome.results.find("groups");
    if (outcome.error || !groups)
        return false;
    for (const auto &group : groups->items) {
        std::string executable = group.second.get("executable");
        if (executable.empty())
            continue;
        struct stat held;
        return stat(executable.c_str(), &held) != 0 || held.st_dev != program.st_dev || held.st_ino != program.st_ino;
    }
    return false;
}

} // namespace

int StartDebugSession()
{
    debuggerHooks.gdbOutputWindow();
    if (!versionShown) {
        send("show version", 0);
        versionShown = true;
    }
    // What gdb has from the last session start is not sent again.
    if (!gdbState.unwindOnSignalSet) {
        send("set unwindonsignal on", 0);
        gdbState.unwindOnSignalSet = !LastGdbCommandFailed();
    }
    if (char *cwd = getcwd(nullptr, 0)) {
        if (gdbState.directorySent != cwd) {
            send(std::string("cd ") + cwd, 0);
            gdbState.directorySent = LastGdbCommandFailed() ? "" : cwd;
        }
        std::free(cwd);
    }
    InstallGdbHooks();
    ++gdbState.sessionCount;
    const char *name = debuggerHooks.programName();
    if (!name)
        return failSession(msgNoProgramName);
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode) || !readable(name)) {
        forgetLoadedProgram();
        return failSession(msgProgramNotFound);
    }
    if (std::strpbrk(name, "\r\n")) {
        forgetLoadedProgram();
        return refuseSession("its name holds a line break, which gdb's command line cannot carry");
    }
    if (!gdbState.loadedProgram.sameFile(name, st) || gdbHoldsAnotherExecutable(st)) {
        forgetLoadedProgram();
        send(fileCommand(name), 0);
        // A refused "file" fails the session even if gdb kept older symbols.
        if (LastGdbCommandFailed() || std::strstr(gdbOutputText, "No debugging symbols found")
            || std::strstr(gdbErrorText, "No debugging symbols found"))
            return failSession(readable(name) ? msgNoDebugInfo : msgProgramNotFound);
        gdbState.loadedProgram.set = true;
        gdbState.loadedProgram.name = name;
        gdbState.loadedProgram.device = st.st_dev;
        gdbState.loadedProgram.inode = st.st_ino;
        gdbState.loadedProgram.size = st.st_size;
        gdbState.loadedProgram.modified = st.st_mtim;
    }
    int directoryCount = 0;
    char **directories = debuggerHooks.sourceDirectories(&directoryCount);
    for (int i = 0; directories && i < directoryCount; ++i)
        send(std::string("directory ") + directories[i], 0);
    std::string argumentsRefused = sendProgramArguments(name);
    if (!argumentsRefused.empty())
        return refuseSession(argumentsRefused.c_str());
    SetBreakpointsAtSessionStart();
    if (pelix::gdb::EngineEnding()) {
        gdbState.sessionCount = 0;   // PELIX ends (perhaps asked to while they were set): no run
        return 0;
    }
    return 1;
}

int RestartDebugSession()
{
    if (IsProgramRunning())
        KillProgram();
    return StartDebugSession();
}

const char *LoadedProgramName()
{
    return gdbState.loadedProgram.set ? gdbState.loadedProgram.name.c_str() : nullptr;
}

const char *FindMainFunction(uint64_t *lineOrAddress, char **directory, std::string *whyNotFound)
{
    *lineOrAddress = 0;
    *directory = nullptr;
    if (whyNotFound)
        whyNotFound->clear();
    std::string name = debuggerHooks.mainFunctionName();
    if (name.find_first_of("\r\n") != std::string::npos)
        return nullptr;
    std::string text;
    if (pelix::gdb::CommandOutcome lineAnswer = pelix::gdb::QueryConsole("info line " + name, &text);
        lineAnswer.error) {
        // No function of that name; perhaps a symbol without debugging information.
        std::string address;
        if (pelix::gdb::QueryConsole("info address " + name, &address).error) {
            if (whyNotFound)
                *whyNotFound = pelix::gdb::LastLine(lineAnswer.message);
        } else {
            size_t at = address.find(" at address 0x");
            if (at == std::string::npos)
                at = address.find(" at 0x");
            if (at != std::string::npos)
                *lineOrAddress = parseAddress(address.substr(address.find("0x", at)));
        }
        return nullptr;
    }
    // Line 5 of "t.c" starts at address 0x40113a <main> and ends at ...
    // No line number information available for address 0x401126 <main>
    if (!text.starts_with("Line ")) {
        size_t at = text.find("0x");
        if (at != std::string::npos)
            *lineOrAddress = parseAddress(text.substr(at));
        return nullptr;
    }
    int line = 0;
    if (!pelix::gdb::ParseLineAnswer(text, gdbState.mainFileName, line))
        return nullptr;
    *lineOrAddress = uint64_t(line);
    std::string source;
    pelix::gdb::QueryConsole("list " + name + ",", &source);   // makes it the current source file
    pelix::gdb::QueryConsole("info source", &source);
    gdbState.mainDirectory = pelix::gdb::TextAfter(source, "Compilation directory is ");
    *directory = gdbState.mainDirectory.empty() ? nullptr : gdbState.mainDirectory.data();
    return gdbState.mainFileName.c_str();
}

int IsProgramRunning() { return gdbState.runningPid; }
int SessionCount() { return gdbState.sessionCount; }
int GetInferiorPid() { return gdbState.inferiorPid; }
void ClearInferiorPid() { gdbState.inferiorPid = 0; }
void UpdateRunningState() { gdbState.runningPid = gdbState.inferiorPid; }
void ClearRunningState() { gdbState.runningPid = 0; }
uint64_t GetStopAddress() { return gdbState.stopAddress; }
unsigned long ProgramStopCount() { return programStops; }
unsigned long LoadedProgramGeneration() { return programGeneration; }

void StepLine() { StepCommand("step"); }
void StepInstruction() { StepCommand("stepi"); }
void NextLine() { NextCommand("next"); }
void NextInstruction() { NextCommand("nexti"); }

void RunOrContinue()
{
    if (!debuggerHooks.mayRun())
        return;
    pelix::gdb::CheckEngineAlive();
    if (IsProgramRunning()) {
        send("continue", 1);
        ResumeUserInterface();
        return;
    }
    startProgram(nullptr);
}

void RunToCursor(const char *fileName, int line)
{
    if (!debuggerHooks.mayRun())
        return;
    pelix::gdb::CheckEngineAlive();
    const char *command = "continue";
    if (!IsProgramRunning()) {
        command = "run";
        if (!StartDebugSession())
            return;
        NotifyBeforeRun();
        SuspendUserInterface();
    }
    // The path names the very file; gdb knows a source found elsewhere than where it was
    // built by its name only.
    bool placed = fileName && *fileName && SendFileLineBreakCommand(true, fileName, line);
    if (!placed && fileName && std::strchr(fileName, '/') && *BaseNamePart(fileName))
        placed = SendFileLineBreakCommand(true, BaseNamePart(fileName), line);
    if (!placed || lastBreakpoint.moved) {
        ResumeUserInterface();
        debuggerHooks.showMessage(msgNoCodeForLine);
        if (placed)
            send("delete " + std::to_string(lastBreakpoint.number), 0);
        return;
    }
    int temporary = lastBreakpoint.number;
    send(command, 1);
    bool refused = std::strcmp(command, "run") == 0 && reportStartFailure();
    // gdb deleted it itself when the program stopped there (a lost gdb took it with it).
    if (pelix::gdb::EngineStarted() && GdbHoldsBreakpoint(temporary))
        send("delete " + std::to_string(temporary), 0);
    if (!refused)
        ResumeUserInterface();
}

void KillProgram()
{
    ++silentStop;
    DeleteAllGdbBreakpoints();
    NotifyProgramKilled();
    send("kill", 1);
    ClearRunningState();
    --silentStop;
    ClearInferiorPid();
}

void ResetProgram()
{
    pelix::gdb::CheckEngineAlive();   // a program lost with its gdb needs no kill
    if (IsProgramRunning() || GetInferiorPid())
        KillProgram();
    DeleteAllGdbBreakpoints();
}

void SuspendUserInterface()
{
    if (!screenSwap)
        return;
    if (!uiSuspended)
        debuggerHooks.suspendScreen();
    uiSuspended = 1;
}

void ResumeUserInterface()
{
    if (!uiSuspended)
        return;
    debuggerHooks.resumeScreen();
    uiSuspended = 0;
}

void NotifyBeforeRun()
{
    ResetProgramTerminalModes();
    ForgetProgramOutputTail();
    debuggerHooks.beforeRun();
}
void NotifyProgramKilled() { debuggerHooks.programKilled(); }

void NotifyProgramExited(int exitCode)
{
    ClearRunningState();
    ClearInferiorPid();
    debuggerHooks.programExited(exitCode);
}
