/*
 * Reads the NAME=value lines of one bracketed section from the file named by $DJGPP and puts them
 * into the environment. Every header switches the section state, so repeated headers with the
 * matching name all contribute. LoadEnvironmentSection sets the entries in file order, so the last
 * line for a name wins.
 */
#include "platform/environment_file.h"

#include "tvision/regular_file.h"

#include <cstdlib>
#include <sstream>
#include <strings.h>

namespace {

void dropLineEnd(std::string &line)
{
    // A CRLF line would otherwise end in '\r' and fail the header test.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

bool isHeader(const std::string &line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

bool headerNames(const std::string &line, const std::string &section)
{
    // isHeader has ensured at least two characters, so cutting the brackets is in range.
    std::string name = line.substr(1, line.size() - 2);
    return strcasecmp(name.c_str(), section.c_str()) == 0;
}

} // namespace

EnvironmentEntries ReadEnvironmentSection(std::istream &file, const std::string &section)
{
    EnvironmentEntries entries;
    bool inSection = false;
    std::string line;
    while (std::getline(file, line)) {
        dropLineEnd(line);
        if (isHeader(line)) {
            inSection = headerNames(line, section);
            continue;
        }
        if (!inSection || line.empty() || line.front() == '#')
            continue;
        std::string::size_type equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        // The value is everything after the first '=' and may be empty or hold further '='.
        entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return entries;
}

void LoadEnvironmentSection(const std::string &section)
{
    const char *fileName = std::getenv("DJGPP");
    if (!fileName || !*fileName)
        return;
    std::string contents;
    if (!ReadRegularFile(fileName, contents))
        return;
    std::istringstream file(contents);
    for (const auto &[name, value] : ReadEnvironmentSection(file, section))
        setenv(name.c_str(), value.c_str(), 1);
}
