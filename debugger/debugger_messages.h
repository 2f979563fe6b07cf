#pragma once
#include <cstddef>
#include <string>

// The texts of the numbered conditions the bridge reports to the user through its
// show-message hook.

enum DebuggerMessageCode {
    MessageNoCodeForLine = 1,
    MessageInvalidBreakpoint = 2, // comes with the breakpoint
    MessageProgramNotFound = 3,
    MessageProgramNotBuilt = 4,
    MessageNoDebugInfo = 5,
    MessageSignalReceived = 8, // comes with the signal's description
};

// Where a breakpoint stands, as its message describes it.
struct BreakpointPlace {
    bool onFunction = false;
    std::string functionName;
    int line = 0;
    std::string fileName;
};

// A composed message is cut to this many characters.
inline constexpr std::size_t DebuggerMessageLimit = 1023;
// Longer messages need the larger centred box.
inline constexpr std::size_t StandardBoxMessageLimit = 50;

// The translated message for a code; empty for a code that shows nothing (or for code 2
// without a breakpoint).
std::string ComposeDebuggerMessage(int code, const BreakpointPlace *breakpoint = nullptr,
                                   const char *signalDescription = nullptr);

// The text, an empty line, and the breakpoint's function or line and file in parentheses.
std::string FormatBreakpointMessage(const std::string &text, const BreakpointPlace &breakpoint);

bool NeedsCenteredMessageBox(const std::string &message);
