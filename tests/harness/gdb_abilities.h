#pragma once
#include <gtest/gtest.h>

#include <string>

namespace pelix::test {

// What this machine's gdb says when it is asked to call a function of the program it
// debugs and cannot (some processors' state cannot be written back by gdb 13, so every
// call fails); empty when the call works. Asked once per test program, on a program of
// its own.
const std::string &GdbCannotCallFunctions();
// The same question asked anew of the gdb on PATH now, not remembered.
std::string AskGdbToCallAFunction();

} // namespace pelix::test

// Skips the rest of the test, with gdb's own words as the reason, where gdb cannot call
// the program's functions. Only a test that needs such a call uses it.
#define PELIX_SKIP_UNLESS_GDB_CAN_CALL_FUNCTIONS()                                                     \
    do {                                                                                               \
        if (const std::string &pelixGdbRefusal = ::pelix::test::GdbCannotCallFunctions();              \
            !pelixGdbRefusal.empty())                                                                  \
            GTEST_SKIP() << "this machine's gdb cannot call the program's functions: "                 \
                         << pelixGdbRefusal;                                                           \
    } while (0)
