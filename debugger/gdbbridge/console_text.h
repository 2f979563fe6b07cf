#pragma once
// Building gdb command lines and reading gdb's console answers.

#include <cstdint>
#include <string>
#include <string_view>

namespace pelix::gdb {

// `text` with '"' and '\' escaped by a backslash, as gdb's argument parser reads them.
std::string EscapeQuotes(std::string_view text);
// `text` in double quotes, escaped (names with blanks stay one argument).
std::string DoubleQuoted(std::string_view text);
// `text` as one word for the POSIX shell that starts the program: in single quotes, a
// single quote inside written as '\''. Nothing in it is expanded, split or run.
std::string ShellQuoted(std::string_view text);
// "0x401126"
std::string HexAddress(uint64_t address);
// The rest of the line after `prefix` in `text`, or "".
std::string TextAfter(const std::string &text, const char *prefix);
// The last line of gdb's text with its trailing blanks and line feeds cut off: an error's
// reason, where gdb wrote more lines before it.
std::string LastLine(std::string text);
// Why the program could not be started, in the words gdb's start-up child or the shell
// left last on the program's terminal (`terminalText`): a log record of gdb's read as
// text, without its "warning: ", or the shell's own line. Empty when there are none.
std::string StartupFailureWords(std::string terminalText);
// Reads an "info line" answer: "Line 21 of \"stepper.c\" starts at address ...".
bool ParseLineAnswer(const std::string &text, std::string &file, int &line);

} // namespace pelix::gdb
