#pragma once
// Debugger hooks that write down every call, for driving the bridge without a screen.

#include "debugger/gdbbridge/bridge.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelix::test {

struct RecordingHooks {
    std::vector<std::string> events;   // "beforeRun", "stopPosition t.c 6", "output:...", ...
    std::string programName;
    std::vector<std::string> arguments;
    std::string mainFunction = "main";
    bool mayRun = true;
    std::string lastStopFile;
    int lastStopLine = 0;
    std::string lastStopDirectory, lastStopFullName;
    int refreshCount = 0;

    // Events whose text starts with `prefix`.
    std::vector<std::string> named(const std::string &prefix) const;
    // Position of the first event starting with `prefix` at or after `from`, or -1.
    int find(const std::string &prefix, int from = 0) const;
    void clear() { events.clear(); refreshCount = 0; }
};

// gdb's own breakpoint table ("info breakpoints"), read on the private path.
std::string gdbBreakpointTable();

// Installed as the program-runs hook by BridgeTest (and called by the tests' own relays):
// a program that has not stopped 30 seconds into a run command is killed, so that no
// test waits for ever.
int RunWatchdog();

// The hooks in force; installed by BridgeTest.
extern RecordingHooks *recording;

// Each test gets a bridge with recording hooks and an empty breakpoint table, and a
// fresh gdb.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads a fixture as the program to debug (no session is started).
    void useProgram(const std::string &fixture);
    RecordingHooks hooks;
};

} // namespace pelix::test
