#pragma once
// What the engine's wait loop needs of the program's terminal.
#include <vector>

namespace pelix::gdb {
// Calls the program-runs hook, telling it which wake descriptors the last wait found
// readable; returns when it wants to be called again (ms, -1: never).
int CallProgramRunsHook(std::vector<int> readyFds);
const std::vector<int> &ProgramRunsWakeFds();
} // namespace pelix::gdb
