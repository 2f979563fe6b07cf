#pragma once
// Locations of gdb's commands (break, tbreak, info line) that name a source file, written
// so that gdb reads back the very file name, whatever characters it holds.
//
// gdb has no escapes in locations. In "FILE:LINE" a file name in double or single quotes
// ends at the quote that gdb's scanner finds first at the top level (a quote of the other
// kind, '(' and '<' open nested levels on the way); a bare name ends at ':', ',' or a
// blank. Where no quoting holds (a name with both kinds of quotes and a blank, say),
// an explicit location "-source FILE -line LINE" may; where none does, the callers use
// the machine interface, whose arguments are C strings.

#include <optional>
#include <string>
#include <string_view>

namespace pelix::gdb {

// "FILE:LINE" or "-source FILE -line LINE", or nothing when gdb cannot read the name in
// a command line.
std::optional<std::string> FileLineLocation(std::string_view file, int line);
// "FILE:FUNCTION" (or "-source FILE -function FUNCTION"), or nothing.
std::optional<std::string> FileFunctionLocation(std::string_view file, std::string_view function);

} // namespace pelix::gdb
