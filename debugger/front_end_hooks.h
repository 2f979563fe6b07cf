#pragma once
#include <string>
// The front-end's side of the debugger hooks: what the bridge calls when the program
// starts, stops, exits or is killed, and when it needs names or wants views refreshed.

// Fills every slot of debuggerHooks and refreshViewsHook, and installs the screen
// hand-over and the setting of breakpoints at a session's start.
void InstallFrontEndHooks();
// Only the two that keep the views up to date: the stop position and the refresh after
// every debugger command (part of InstallFrontEndHooks).
void InstallViewHooks();

const char *GetMainFunctionName();
const char *GetProgramName();
char **GetSourceDirectories(int *count);
char **GetProgramArguments(int *count);
int MayRunProgram();
void PrepareProgramRun();
void ShowExitCode(int exitCode);
void RestoreDisplayAfterKill();
void ShowStopPosition(const char *fileName, int line, const char *directory, const char *fullName);
void ReportDebuggerMessage(int code, ...);
void RefreshDebugViews();

// An error box with the text; one longer than the standard box holds gets the larger
// centred box.
void ShowErrorText(const std::string &text);

// The text of the program's exit box.
std::string ExitCodeText(int exitCode);

// Redraws the desktop's views, then the whole application.
void RedrawAll();
