#pragma once
// While the breakpoints of a session file are set at start, the ones gdb refuses are
// gathered and then told together in one box, instead of one box each. Entries the file
// itself holds that cannot be taken are told in a box of the same kind.
#include "debugger/config_file.h"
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

// A session file's entry that was not read, as the box tells it: its line, key and why.
std::string RefusedEntryText(const RefusedEntry &entry);
// The box that lists the entries of a session file that were not read (none: no box).
void ShowRefusedSessionEntries(const std::vector<RefusedEntry> &entries);
