#pragma once
// How the inspector breaks a value, as the engine prints it, into lines.
#include "debugsupport/plain_collection.h"

#include <string>

// The lines of a value text: a line ends after each '{' and before each '}' at the outer
// level (outside parentheses, angle brackets and quotes), and after each ',' that
// separates two members or elements; each line is indented by its brace depth.
//
// Inside a brace whose items are named ("name = value"), a comma separates members only
// when another name (or an anonymous member's '{') follows; the rest belongs to the value
// before it, as in "v = std::vector of length 3, capacity 3 = {1, 2, 3}". Inside a brace
// of unnamed elements every comma separates, except before the rest of such a summary
// ("capacity 3"). The text outside any brace is one value.
TPlainCollection *InspectorLines(const char *value);

// What stands where a value is missing: `missing` ("not available", "could not change"),
// followed by gdb's account of why when there is one.
std::string MissingValueText(const char *missing, const std::string &why);
