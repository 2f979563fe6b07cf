/*
 * Text helpers for talking to gdb: quoting for gdb strings and for a shell, hex addresses, picking
 * text after a prefix or the last line of output, and reading gdb's "Line N of "file"" answers.
 */
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/mi_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pelix::gdb {

std::string EscapeQuotes(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        // Backslash and double quote each get a backslash, so a"b becomes a\"b.
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string DoubleQuoted(std::string_view text) { return "\"" + EscapeQuotes(text) + "\""; }

std::string ShellQuoted(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Closes the quote, writes an escaped quote and reopens, so it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string HexAddress(uint64_t address)
{
    char text[32];
    // The # flag prints 4096 as 0x1000, but zero as plain 0.
    std::snprintf(text, sizeof text, "%#lx", static_cast<unsigned long>(address));
    return text;
}

std::string TextAfter(const std::string &text, const char *prefix)
{
    size_t at = text.find(prefix);
    if (at == std::string::npos)
        return {};
    at += std::strlen(prefix);
    // Without a newline after the prefix, npos minus `at` makes substr take the rest of the text.
    return text.substr(at, text.find('\n', at) - at);
}

std::string LastLine(std::string text)
{
    // Trailing newlines and blanks go first, so output ending in a newline does not give an empty
    // last line.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    size_t lineStart = text.rfind('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

std::string StartupFailureWords(std::string terminalText)
{
    std::erase(terminalText, '\r');   // the terminal ends its lines with CR LF
    std::string line = LastLine(std::move(terminalText));
    // gdb's child writes its messages as records: it has the terminal for its output then.
    if (auto record = ParseMiRecord(line); record && record->type == MiRecord::Type::Log) {
        line = LastLine(record->text);
        if (line.starts_with("warning: "))
            line.erase(0, 9);
    }
    return line;
}

bool ParseLineAnswer(const std::string &text, std::string &file, int &line)
{
    if (!text.starts_with("Line "))
        return false;
    // The file name may hold quotes and blanks itself; what follows it on the line does not.
    size_t open = text.find(" of \"");
    size_t close = open == std::string::npos ? open : text.rfind("\" ", text.find('\n', open));
    if (close == std::string::npos || close < open + 5)
        return false;
    // Reads the number right after "Line ", 3 in that example.
    line = std::atoi(text.c_str() + 5);
    file = text.substr(open + 5, close - open - 5);
    return true;
}

} // namespace pelix::gdb
