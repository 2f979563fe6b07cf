#pragma once
// gdb's notices among what it prints on its console: a thread started or ended, a fork
// detached, another inferior started or ended, the thread library found. gdb prints
// them as they happen, so they may come before the answer of a command that runs the
// program (a function called to print a value); they are never part of that answer.

#include <string_view>

namespace pelix::gdb {

// True when the text of one console record is such a notice, whole:
// "[New Thread 0x7ffff7dcf6c0 (LWP 19741)]\n", "[Detaching after fork from child process 19743]\n".
bool IsGdbNotice(std::string_view consoleText);

} // namespace pelix::gdb
