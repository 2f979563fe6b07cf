#pragma once
// Evaluating and changing expressions, and choosing the frame they are evaluated in.
#include <optional>
#include <string>
#include <vector>


// An evaluation never moves the program: a function of the program that an expression
// calls and that stops (a breakpoint, a signal) is abandoned, and the expression has no
// value. `whyNoValue`, when given, then gets gdb's account of it (where the call stopped
// and gdb's message, in one line); it is empty for every other reason (gdb's error goes
// to the output window as for any command).

// The value text of `expression` in the selected frame (a pointer into gdbOutputText,
// valid until the next command), or null when gdb printed no value. A blank expression
// has no value and is not sent.
char *EvaluateExpression(const char *expression, std::string *whyNoValue = nullptr);
// The value texts of several expressions at once (one round trip to gdb, unless a call
// stops); an expression gdb printed no value for has none.
std::vector<std::optional<std::string>> EvaluateExpressions(const std::vector<std::string> &expressions,
                                                            std::vector<std::string> *whyNoValue = nullptr);
// Assigns `newValue` to `expression` with the current language's assignment operator and
// returns the new value text; null (and nothing assigned) when the expression cannot be
// evaluated or gdb refuses the assignment.
char *AssignExpression(const char *expression, const char *newValue, std::string *whyNotChanged = nullptr);
void SelectFrame(int level);
