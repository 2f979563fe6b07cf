#pragma once
#include <istream>
#include <string>
#include <utility>
#include <vector>

// The environment file named by $DJGPP holds "[section]" headers and NAME=value lines.
// Only the lines of the named section are taken; a missing variable or file gives nothing.

using EnvironmentEntries = std::vector<std::pair<std::string, std::string>>;

// The NAME=value lines of one section, in file order (the section name is matched
// without regard to case; lines without '=' or with an empty name are skipped).
EnvironmentEntries ReadEnvironmentSection(std::istream &file, const std::string &section);

// Puts the section's variables into the environment, replacing values already there.
void LoadEnvironmentSection(const std::string &section);
