/*
 * Holds the harmless default hooks and their table; debuggerHooks starts as a copy of that table,
 * and the refresh hook starts null until a front-end installs its own.
 */
#include "debugger/gdbbridge/debugger_hooks.h"

namespace {
const char *defaultMainFunctionName() { return "main"; }
void doNothing() {}
void ignoreExitCode(int) {}
void ignoreMessage(int, ...) {}
void ignoreText(const char *) {}
// Sets the count to zero so that a null list reads as empty rather than being walked.
char **noList(int *count)
{
    *count = 0;
    return nullptr;
}
const char *noProgramName() { return nullptr; }
// A nonzero answer lets every step, next, run and run to cursor go ahead.
int mayAlwaysRun() { return 1; }
void ignoreStopPosition(const char *, int, const char *, const char *) {}

// A hook left out of the table is an error, not a null pointer called later.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wmissing-field-initializers"
const DebuggerHooks defaults = {
    .mainFunctionName = defaultMainFunctionName,
    .programKilled = doNothing,
    .programExited = ignoreExitCode,
    .beforeRun = doNothing,
    .showMessage = ignoreMessage,
    .suspendScreen = doNothing,
    .gdbOutput = ignoreText,
    .gdbOutputWindow = doNothing,
    .sourceDirectories = noList,
    .programArguments = noList,
    .programName = noProgramName,
    .mayRun = mayAlwaysRun,
    .resumeScreen = doNothing,
    .stopPosition = ignoreStopPosition,
};
#pragma GCC diagnostic pop
} // namespace

// A copy, so replacing hooks here leaves DefaultDebuggerHooks returning the originals.
DebuggerHooks debuggerHooks = defaults;
void (*refreshViewsHook)() = nullptr;

const DebuggerHooks &DefaultDebuggerHooks() { return defaults; }
