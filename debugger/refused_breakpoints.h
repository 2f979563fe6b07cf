#pragma once
// While the breakpoints of a session file are set at start, the ones gdb refuses are
// gathered and then told together in one box, instead of one box each.
#include "debugger/gdbbridge/breakpoints.h"

#include <string>
#include <vector>

void BeginGatheringRefusedBreakpoints();
bool GatheringRefusedBreakpoints();
// Keeps a refused breakpoint's place while gathering, and below it gdb's reason when it
// gave one of its own.
void GatherRefusedBreakpoint(const BreakpointRecord &breakpoint, const std::string &gdbReason = {});
// Ends the gathering and returns the places gathered.
std::vector<std::string> EndGatheringRefusedBreakpoints();

// The box: gdb's usual reason, then the list of places (it scrolls).
void ShowRefusedBreakpoints(const std::vector<std::string> &places);
