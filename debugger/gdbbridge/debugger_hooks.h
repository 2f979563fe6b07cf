#pragma once
// The bridge reaches the user interface only through this table and the refresh hook.
// Both hold harmless defaults until the front-end installs its own functions.

struct BreakpointRecord;

struct DebuggerHooks {
    const char *(*mainFunctionName)();
    void (*programKilled)();
    void (*programExited)(int exitCode);
    void (*beforeRun)();
    void (*showMessage)(int code, ...);
    void (*suspendScreen)();
    void (*gdbOutput)(const char *text);
    void (*gdbOutputWindow)();
    char **(*sourceDirectories)(int *count);
    char **(*programArguments)(int *count);
    const char *(*programName)();
    int (*mayRun)();
    void (*resumeScreen)();
    void (*stopPosition)(const char *fileName, int line, const char *directory, const char *fullName);
};

extern DebuggerHooks debuggerHooks;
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
};
