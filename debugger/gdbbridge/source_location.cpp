#include "debugger/gdbbridge/source_location.h"

#include <cctype>

namespace pelix::gdb {

namespace {

// Where gdb's scanner for quoted location text finds `c` at the top level of `text` from
// `from` on: text in the other quotes (with backslash escapes inside) and levels opened
// by '(' and '<' are stepped over. npos when it finds none.
size_t findTopLevel(std::string_view text, size_t from, char c)
{
    char quoted = 0;
    int depth = 0;
    for (size_t i = from; i < text.size(); ++i) {
        char s = text[i];
        if (quoted) {
            if (s == quoted)
                quoted = 0;
            else if (s == '\\' && i + 1 < text.size())
                ++i;
        } else if (s == c && depth == 0) {
            return i;
        } else if (s == '"' || s == '\'') {
            quoted = s;
        } else if (s == '(' || s == '<') {
            ++depth;
        } else if ((s == ')' || s == '>') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Whether gdb's location scanner ends the quoted file name `text` (which starts with the
// opening quote) at the closing quote at `close`, followed by ':' and the rest.
bool linespecQuoteEndsAt(std::string_view text, size_t close)
{
    char quote = text[0];
    size_t p = findTopLevel(text, 1, quote), last = p;
    while (p != std::string_view::npos && p < text.size() && text[p] != ':') {
        p = findTopLevel(text, p, quote);
        if (p != std::string_view::npos)
            last = p++;
    }
    return last == close;
}

// A name gdb reads as it stands: no character that ends or quotes a location, nothing
// that would read as an option.
bool plainName(std::string_view name)
{
    if (name.empty() || name[0] == '-' || name[0] == '+')
        return false;
    for (char c : name)
        if (std::isspace(static_cast<unsigned char>(c)) || std::string_view(",:'\"()<>\\").find(c) != std::string_view::npos)
            return false;
    // gdb's scanner treats C++ operator names apart.
    return name.find("operator") == std::string_view::npos;
}

// "FILE:rest" with FILE bare or in the quotes gdb reads back; nothing when none does.
std::optional<std::string> linespec(std::string_view file, std::string_view rest)
{
    if (plainName(file))
        return std::string(file) + ":" + std::string(rest);
    if (file.find("operator") != std::string_view::npos)
        return std::nullopt;
    for (char quote : {'"', '\''}) {
        std::string text = quote + std::string(file) + quote + ":" + std::string(rest);
        if (linespecQuoteEndsAt(text, file.size() + 1))
            return text;
    }
    return std::nullopt;
}

// One argument of an explicit location: bare up to a blank or ',', or quoted up to the
// first closing quote at the top level.
std::optional<std::string> explicitArgument(std::string_view value)
{
    if (value.empty() || value.find("operator") != std::string_view::npos)
        return std::nullopt;
    bool bare = std::string_view("-+'\"").find(value[0]) == std::string_view::npos;
    for (char c : value)
        bare = bare && c != ',' && !std::isspace(static_cast<unsigned char>(c));
    if (bare)
        return std::string(value);
    for (char quote : {'"', '\''}) {
        std::string text = quote + std::string(value) + quote;
        if (findTopLevel(text, 1, quote) == value.size() + 1)
            return text;
    }
    return std::nullopt;
}

std::optional<std::string> explicitLocation(std::string_view file, const char *option, std::string_view value)
{
    auto source = explicitArgument(file), argument = explicitArgument(value);
    if (!source || !argument)
        return std::nullopt;
    return "-source " + *source + " " + option + " " + *argument;
}

} // namespace

std::optional<std::string> FileLineLocation(std::string_view file, int line)
{
    std::string number = std::to_string(line);
    if (auto location = linespec(file, number))
        return location;
    return explicitLocation(file, "-line", number);
}

std::optional<std::string> FileFunctionLocation(std::string_view file, std::string_view function)
{
    if (auto location = linespec(file, function))
        return location;
    return explicitLocation(file, "-function", function);
}

} // namespace pelix::gdb
