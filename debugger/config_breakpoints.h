#pragma once
#include "debugger/config_file.h"

#include <vector>

// The bridge's breakpoint table as the configuration file keeps it, in table order.
std::vector<SavedBreakpoint> SavedBreakpointTable();

// Adds every record to the table as a new entry (its flags recomputed from its fields);
// with a program loaded, gdb gets them at once, many commands in one round trip, and
// `progress` hears how far that is.
void AddSavedBreakpoints(const std::vector<SavedBreakpoint> &breakpoints, const BreakpointProgress &progress = {});
