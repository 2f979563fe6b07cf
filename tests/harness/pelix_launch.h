#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

namespace pelix::test {

class TmuxSession;

// The pelix program of this build tree.
std::string pelixProgram();
// Copies a compiled C fixture to the given path (made executable); false when it fails.
bool copyFixture(const std::string &fixture, const std::string &destination);
// The whole contents of a file; empty when it cannot be read.
std::string readTextFile(const std::string &path);
// Waits (bounded) until the row showing `text` has the background `colour` in column 3,
// where a source window's text begins: the execution and breakpoint bars.
bool waitForSourceBackground(TmuxSession &tmux, const std::string &text, int colour);
// Whether the process has ended within the time given (a zombie counts: nothing may
// reap it).
bool processEnds(pid_t pid, std::chrono::milliseconds within);
// Leaves a PELIX still running in the session as a user would: Esc closes what is open,
// Alt+X quits.
void quitPelix(TmuxSession &tmux);

} // namespace pelix::test
