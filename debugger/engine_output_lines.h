#pragma once
#include <string>
#include <vector>

// The lines the engine output window adds for one captured text: every piece before a
// newline is a line (empty ones too); a non-empty remainder after the last newline is a
// last line. Tabs become blanks up to the next multiple of eight columns.
std::vector<std::string> SplitEngineOutput(const std::string &text);
