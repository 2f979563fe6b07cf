#pragma once
// The bridge reaches the user interface only through this table and the refresh hook.
// Both hold harmless defaults until the front-end installs its own functions; fill a
// table by member name (five hooks share one type, so a slip in order would compile).
//
// "Idle" below means no gdb command is waiting for its answer: a hook called then may
// send gdb commands of its own. Strings and arrays handed to a hook live only for the
// call; those a hook returns must stay valid until its next call (the bridge reads
// them at once).

struct BreakpointRecord;

struct DebuggerHooks {
    // The function a step or next from a program that is not running stops at first,
    // and that FindMainFunction looks up. Idle.
    const char *(*mainFunctionName)();
    // The program is being killed: from KillProgram before "kill" is sent (the stop that
    // follows is not shown), or after a signal ended it. Idle; may send commands.
    void (*programKilled)();
    // The program exited; gdb's breakpoints are already deleted. Idle; may send commands.
    void (*programExited)(int exitCode);
    // A session started and the program is about to run: before the screen is handed over
    // and "run" is sent. Idle; may send commands.
    void (*beforeRun)();
    // A message for the user: one of DebuggerMessage, with the extra argument noted
    // there. Idle and may send commands, except for msgEngineEnded: that one comes from
    // inside the command that found gdb dead, and must send nothing.
    void (*showMessage)(int code, ...);
    // Hand the terminal to the program: when gdb reports it running (in the middle of
    // the command that runs it, when every other command is refused), before "run" is
    // sent, and again after a signal's message. Must send nothing.
    void (*suspendScreen)();
    // Text gdb wrote for a command, errors first (and the command itself in verbose
    // mode), once the command is answered. The text is the bridge's own buffer, which
    // the next command replaces: must send nothing.
    void (*gdbOutput)(const char *text);
    // A session starts (first in StartDebugSession): show where gdb's output goes. Idle.
    void (*gdbOutputWindow)();
    // The directories to search for sources, sent with the session's "directory"
    // commands; *count gets their number. Idle.
    char **(*sourceDirectories)(int *count);
    // The program's arguments, sent with "set args" at each session start; *count gets
    // their number. Idle.
    char **(*programArguments)(int *count);
    // The program file a session loads, or null when none is named. Idle.
    const char *(*programName)();
    // Asked first by every step, next, run and run to cursor: 0 makes it do nothing.
    // Idle.
    int (*mayRun)();
    // Take the terminal back from the program: at every stop or exit, before a signal's
    // message, after a refused run, and after gdb died (then from inside the command that
    // found it dead). Must send nothing.
    void (*resumeScreen)();
    // The program stopped where it may be shown (not in a kill): the file as gdb names
    // it, the line, its compilation directory and full name (each null when unknown; all
    // null with line 0 when the frame has no source). The screen is already taken back.
    // Idle; may send commands (the front end reads the machine code there).
    void (*stopPosition)(const char *fileName, int line, const char *directory, const char *fullName);
};

extern DebuggerHooks debuggerHooks;
// Called once after the outermost ExecuteGdbCommand with refresh set, after its answer
// and any stop it caused were handled: views read their contents anew. Idle; commands
// it sends do not refresh again.
extern void (*refreshViewsHook)();

// The table of defaults (what debuggerHooks holds at load time).
const DebuggerHooks &DefaultDebuggerHooks();

// Codes of the show-message hook and their extra argument.
enum DebuggerMessage {
    msgNoCodeForLine = 1,        // go to cursor on a line without code
    msgBreakpointInvalid = 2,    // a breakpoint could not be set; BreakpointRecord *
    msgNoProgramName = 3,
    msgProgramNotFound = 4,      // the program file does not exist or cannot be read
    msgNoDebugInfo = 5,
    msgSignalReceived = 8,       // const char *: signal name ", " meaning
    msgEngineEnded = 9,          // const char *: what happened to gdb; it is restarted on next use
    msgProgramNotStarted = 10,   // const char *: gdb's reason
    msgProgramTerminated = 11,   // const char *: signal name ", " meaning
    msgConditionRefused = 12,    // gdb refused a breakpoint's condition, so the breakpoint is not
                                 // set; BreakpointRecord *, then const char *: gdb's reason
    msgMainFunctionNotFound = 13,   // const char *: gdb's reason
    msgBreakpointNotFound = 14,  // gdb knows no such place in the program and the libraries it
                                 // loaded; BreakpointRecord *, then const char *: gdb's reason
};
