#include "debugger/gdbbridge/debugger_hooks.h"

namespace {
const char *defaultMainFunctionName() { return "main"; }
void doNothing() {}
void ignoreExitCode(int) {}
void ignoreMessage(int, ...) {}
void ignoreText(const char *) {}
char **noList(int *count)
{
    *count = 0;
    return nullptr;
}
const char *noProgramName() { return nullptr; }
int mayAlwaysRun() { return 1; }
void ignoreStopPosition(const char *, int, const char *, const char *) {}

const DebuggerHooks defaults = {
    defaultMainFunctionName, doNothing, ignoreExitCode, doNothing, ignoreMessage, doNothing,
    ignoreText, doNothing, noList, noList, noProgramName, mayAlwaysRun, doNothing, ignoreStopPosition,
};
} // namespace

DebuggerHooks debuggerHooks = defaults;
void (*refreshViewsHook)() = nullptr;

const DebuggerHooks &DefaultDebuggerHooks() { return defaults; }
