#pragma once
// What the engine's wait loop needs of the program's terminal.

namespace pelix::gdb {
void CallProgramRunsHook();
int ProgramRunsWakeFd();
} // namespace pelix::gdb
