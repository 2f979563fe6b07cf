#pragma once
// What the kernel says of the program's process while gdb holds it.
#include <sys/types.h>

namespace pelix::gdb {

// True while one of the threads of `pid` executes or waits in a system call: neither
// stopped by the tracer nor ended. gdb lets the program run this way inside commands
// that announce no run (a function of the program called from an expression).
bool ProcessExecutes(pid_t pid);

} // namespace pelix::gdb
