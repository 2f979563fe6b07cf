#pragma once
// Functions of the program that an expression calls (a watch, Evaluate, an inspector, a
// data window). Such a call may stop before it returns: at a breakpoint, by a signal,
// at a watchpoint. An evaluation never moves the program: the call is abandoned, the
// program stands where it stood, and the evaluation tells why it has no value.

#include <cstdint>
#include <string>

namespace pelix::gdb {
struct Capture;
}

// Pops every call gdb left the program inside and selects again the frame the user had
// selected. `innermostAddress` gets the address the program stands at afterwards (it
// keeps its value when gdb reports no frame). False when gdb would not pop a call: the
// program then stands inside it.
bool AbandonCalledFunctions(uint64_t &innermostAddress);

// The frame the user selected (by its level); it is selected again after an abandoned
// call, until the program stops.
void RememberSelectedFrame(int level);

// gdb's account of why a command that called a function of the program has no value,
// when that function stopped (the call is abandoned): where it stopped and gdb's message,
// in one line. Empty when no called function stopped in the command.
std::string AbandonedCallAccount(const pelix::gdb::Capture &capture);
