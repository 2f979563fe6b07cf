#pragma once
// Setting many breakpoints: the session file's at start, once the interface is on the
// screen, and those gdb does not hold when a program starts (after a setting that was
// stopped, or a lost gdb). When they are many, the progress window shows how far the
// setting is; Esc or Ctrl+C stops it, Alt+X, a signal or a lost terminal end PELIX, and
// the ones gdb refuses are told together in one box.
#include "debugger/config_file.h"

#include <vector>

// Breakpoints fewer than this are set without the progress window.
inline constexpr size_t manyBreakpoints = 200;

void AddSessionBreakpoints(const std::vector<SavedBreakpoint> &breakpoints);
// Has a session's start set the breakpoints gdb does not hold as above.
void InstallBreakpointSettingHook();
