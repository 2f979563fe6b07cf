#pragma once
#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/debugger_hooks.h"

#include <cstdarg>
#include <cstddef>
#include <string>

// The texts of the numbered conditions (DebuggerMessage) that the bridge reports through
// its show-message hook.

// A composed message is cut to this many characters.
inline constexpr std::size_t DebuggerMessageLimit = 1023;
// Longer messages need the larger centred box.
inline constexpr std::size_t StandardBoxMessageLimit = 50;

// The translated message for a code and the hook's further argument: the
// BreakpointRecord * of msgBreakpointInvalid, the BreakpointRecord * and gdb's reason of
// msgConditionRefused and msgBreakpointNotFound, the text of msgSignalReceived,
// msgEngineEnded and the others that carry gdb's reason. Empty for a code that shows
// nothing.
std::string ComposeDebuggerMessage(int code, va_list arguments);

// Where a breakpoint is: "Breakpoint at line 17 in file prog.c", or at a function.
std::string BreakpointPlaceText(const BreakpointRecord &breakpoint);
// The text, an empty line, and the breakpoint's place in parentheses.
std::string FormatBreakpointMessage(const BreakpointRecord &breakpoint, const std::string &text);

bool NeedsCenteredMessageBox(const std::string &message);
