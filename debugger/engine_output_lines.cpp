/*
 * Splits captured engine text into display lines at each newline and expands its tabs to blanks.
 */
#include "debugger/engine_output_lines.h"

namespace {

constexpr std::size_t tabStop = 8;

std::string withTabsExpanded(const std::string &text, std::size_t start, std::size_t end)
{
    std::string line;
    line.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) {
        if (text[i] == '\t')
            line.append(tabStop - line.size() % tabStop, ' ');
        else
            line += text[i];
    }
    return line;
}

} // namespace

std::vector<std::string> SplitEngineOutput(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t newline; (newline = text.find('\n', start)) != std::string::npos; start = newline + 1)
        lines.push_back(withTabsExpanded(text, start, newline));
    if (start < text.size())
        lines.push_back(withTabsExpanded(text, start, text.size()));
    return lines;
}
