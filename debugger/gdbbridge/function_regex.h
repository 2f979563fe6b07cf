#pragma once
// The function list's regular expressions are written in the classic single-pattern
// syntax (that of re_comp: `+` and `?` repeat, `\(`, `\)` and `\|` group and alternate,
// `{` is an ordinary character). gdb filters symbol names with POSIX basic expressions,
// where `+` and `?` are ordinary characters and `\{` counts repetitions. This turns one
// into the other, so that gdb's filter picks the very names the classic one would.

#include <string>
#include <string_view>

namespace pelix::gdb {

// Writes the expression in gdb's syntax into `basic`. Returns why the expression is
// invalid (the regular-expression library's own words), or an empty text when it is valid.
std::string ClassicToBasicRegex(std::string_view classic, std::string &basic);

} // namespace pelix::gdb
