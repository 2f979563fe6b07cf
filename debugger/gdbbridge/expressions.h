#pragma once
// Evaluating and changing expressions, and choosing the frame they are evaluated in.
#include <optional>
#include <string>
#include <vector>


// The value text of `expression` in the selected frame (a pointer into gdbOutputText,
// valid until the next command), or null when gdb printed no value. A blank expression
// has no value and is not sent.
char *EvaluateExpression(const char *expression);
// The value texts of several expressions at once (one round trip to gdb); an expression
// gdb printed no value for has none.
std::vector<std::optional<std::string>> EvaluateExpressions(const std::vector<std::string> &expressions);
// Assigns `newValue` to `expression` with the current language's assignment operator and
// returns the new value text; null (and nothing assigned) when the expression cannot be
// evaluated.
char *AssignExpression(const char *expression, const char *newValue);
void SelectFrame(int level);
