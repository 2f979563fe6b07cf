#pragma once
// The session file's breakpoints at start: they are set once the interface is on the
// screen, under the progress window when there are many, and the ones gdb refuses are
// told together in one box.
#include "debugger/config_file.h"

#include <vector>

// Breakpoints fewer than this are set without the progress window.
inline constexpr size_t manyBreakpoints = 200;

void AddSessionBreakpoints(const std::vector<SavedBreakpoint> &breakpoints);
