#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SyntaxDefinition;

// The options a newly loaded file of one language starts with ("deflopts.txt").
// The editor applies a record as: local option bits = (bits & keepMask) | setMask;
// then a non-zero tab size, indent size and wrap column replace the editor's; then
// column markers, when the record has any, replace the editor's list.
struct DefaultOptions {
    std::uint32_t setMask = 0;
    std::uint32_t keepMask = 0xFFFFFFFF;
    std::uint16_t tabSize = 0;
    std::uint16_t indentSize = 0;
    std::uint16_t wrapColumn = 0;
    std::vector<int> columnMarkers; // 1-based columns, ascending; empty: none
};

// Tab sizes and column markers from the file are bounded so that no file can
// make the editor allocate or draw out of bounds.
constexpr int largestTabSize = 31;
constexpr int largestMarkerColumn = 30000;

enum class LocalOptionKind { flag, integer, text };

struct LocalOptionEntry {
    const char *name;
    int matchLength;
    LocalOptionKind kind;
    std::uint32_t bitOrField; // flag bit, or field: integer 1 tab size, 2 wrap column,
                              // 3 indent size; text 1 column markers
};

extern const LocalOptionEntry localOptionTable[22];

// The record of files of no syntax language (section "None").
DefaultOptions &noneDefaultOptions();

// Resets the records of the definitions and reads "deflopts.txt" through the
// data-file lookup. Malformed lines are skipped silently; a tab size beyond
// largestTabSize, which the drawing could not take, is refused and said so in
// defaultOptionsRefusals().
void LoadDefaultOptions(SyntaxDefinition *definitions, int count);
// The same with an explicit file.
void LoadDefaultOptions(SyntaxDefinition *definitions, int count, const char *path);
// Applies one option line: text is what follows the sign ('+' or '-').
void ParseOptionLine(const char *text, DefaultOptions &record, char sign);
// What the last load refused, one text for each refused value.
const std::vector<std::string> &defaultOptionsRefusals();
// Cuts a line at its first CR or LF.
void StripLineEnd(char *text);

// Reads decimal numbers, each followed by one separator character, until no
// number follows; returns them sorted ascending. Columns outside 1 to
// largestMarkerColumn are dropped.
std::vector<int> parseColMarkers(const char *text);
