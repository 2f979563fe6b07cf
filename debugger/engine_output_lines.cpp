#include "debugger/engine_output_lines.h"

std::vector<std::string> SplitEngineOutput(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t newline; (newline = text.find('\n', start)) != std::string::npos; start = newline + 1)
        lines.push_back(text.substr(start, newline - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}
