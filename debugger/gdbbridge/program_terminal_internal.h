#pragma once
// What the engine's wait loop needs of the program's terminal.
#include <vector>

namespace pelix::gdb {
// Calls the program-runs hook; returns when it wants to be called again (ms, -1: never).
int CallProgramRunsHook();
const std::vector<int> &ProgramRunsWakeFds();
} // namespace pelix::gdb
