/*
 * Reads deflopts.txt into each syntax definition's DefaultOptions. LoadDefaultOptions resets the
 * records, then a line ".name" picks a definition by exact name, or the shared "None" record.
 * Lines beginning with '+' or '-' under that section go to ParseOptionLine. Flags fill two masks,
 * setMask from '+' and keepMask from '-', while integer and text options fill fields. Out-of-range
 * values are dropped, and a too-large tab size is also noted in refusals, which each load clears.
 */
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/default_options.h"

#include "mainsrc/syntax/syntax_definitions.h"
#include "platform/data_files.h"
#include "tvision/regular_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Entries are tried in order and match on only their first matchLength characters, ignoring case.
// "ShowMatchPairFly" comes before "ShowMatchPair" because the shorter prefix would also match the
// longer name. bitOrField is the flag bit, or for integer and text entries the field number the
// apply functions switch on.
const LocalOptionEntry localOptionTable[22] = {
    {"AutoIndent", 10, LocalOptionKind::flag, 0x2},
    {"ColMarkersArray", 15, LocalOptionKind::text, 1},
    {"ColumnMarkers", 13, LocalOptionKind::flag, 0x80000},
    {"CrossCursorInCol", 16, LocalOptionKind::flag, 0x20},
    {"CrossCursorInRow", 16, LocalOptionKind::flag, 0x40},
    {"DontPurgeSpaces", 15, LocalOptionKind::flag, 0x20000},
    {"IndentSize", 10, LocalOptionKind::integer, 3},
    {"IntelIndent", 11, LocalOptionKind::flag, 0x10},
    {"NoInsideTabs", 12, LocalOptionKind::flag, 0x4000},
    {"OptimalFill", 11, LocalOptionKind::flag, 0x800},
    {"Overwrite", 9, LocalOptionKind::flag, 0x1},
    {"PersistentBlocks", 16, LocalOptionKind::flag, 0x8},
    {"SeeTabs", 7, LocalOptionKind::flag, 0x2000},
    {"ShowMatchPairFly", 16, LocalOptionKind::flag, 0x100},
    {"ShowMatchPair", 13, LocalOptionKind::flag, 0x80},
    {"TabIndents", 5, LocalOptionKind::flag, 0x8000},
    {"TabSize", 7, LocalOptionKind::integer, 1},
    {"TransparentSel", 14, LocalOptionKind::flag, 0x400},
    {"UseIndentSize", 13, LocalOptionKind::flag, 0x10000},
    {"UseTabs", 7, LocalOptionKind::flag, 0x4},
    {"WrapCol", 7, LocalOptionKind::integer, 2},
    {"WrapLine", 8, LocalOptionKind::flag, 0x1000},
};

namespace {

// Lines of deflopts.txt are read with this limit, terminating NUL included.
constexpr int optionLineLimit = 336;

std::vector<std::string> refusals;

// The first entry whose prefix matches wins; anything after the prefix, such as "=4", plays no
// part in the match.
const LocalOptionEntry *findOption(const char *text)
{
    for (const LocalOptionEntry &entry : localOptionTable)
        if (strncasecmp(text, entry.name, entry.matchLength) == 0)
            return &entry;
    return nullptr;
}

// The text after the first "=" and the blanks that follow it; null without "=".
const char *valueAfterEquals(const char *text)
{
    const char *equals = std::strchr(text, '=');
    if (equals == nullptr)
        return nullptr;
    ++equals;
    while (isBlank(*equals))
        ++equals;
    return equals;
}

void applyIntegerOption(const char *text, std::uint32_t field, DefaultOptions &record)
{
    const char *value = valueAfterEquals(text);
    if (value == nullptr || *value == '\0')
        return;
    // strtol stops at the first non-digit, so "8x" gives 8. A value with no digits gives 0 and is
    // dropped by the range test.
    long number = std::strtol(value, nullptr, 10);
    if (number < 1 || number > 0xFFFF)
        return;
    // Field numbers come from the table: 1 is TabSize, 2 is WrapCol and 3 is IndentSize.
    switch (field) {
    case 1:
        if (number <= largestTabSize)
            record.tabSize = std::uint16_t(number);
        else
            refusals.push_back("TabSize=" + std::to_string(number) + " is ignored: a tab size is from 1 to " +
                               std::to_string(largestTabSize) + ".");
        break;
    case 2: record.wrapColumn = std::uint16_t(number); break;
    case 3: record.indentSize = std::uint16_t(number); break;
    }
}

void applyTextOption(const char *text, std::uint32_t field, DefaultOptions &record)
{
    const char *value = valueAfterEquals(text);
    // Only a quoted value counts: ColMarkersArray="8 16" passes "8 16" to parseColMarkers, and a
    // value without a closing quote changes nothing.
    if (value == nullptr || *value != '"')
        return;
    const char *closing = std::strchr(value + 1, '"');
    if (closing == nullptr)
        return;
    if (field == 1)
        record.columnMarkers = parseColMarkers(std::string(value + 1, closing).c_str());
}

DefaultOptions *findSection(const char *name, SyntaxDefinition *definitions, int count)
{
    // Definition names compare exactly, but "None" is matched ignoring case. An unknown name gives
    // null, so option lines are skipped until the next section line.
    for (int n = 0; n < count; ++n)
        if (definitions[n].name == name)
            return &definitions[n].defaultOptions;
    if (strcasecmp(name, "None") == 0)
        return &noneDefaultOptions();
    return nullptr;
}

} // namespace

DefaultOptions &noneDefaultOptions()
{
    // One record is shared by every caller; it is created on the first call.
    static DefaultOptions none;
    return none;
}

const std::vector<std::string> &defaultOptionsRefusals() { return refusals; }

void StripLineEnd(char *text)
{
    // Everything from the first CR or LF on is cut off, not only the line end.
    text[std::strcspn(text, "\r\n")] = '\0';
}

void ParseOptionLine(const char *text, DefaultOptions &record, char sign)
{
    const LocalOptionEntry *entry = findOption(text);
    if (entry == nullptr)
        return;
    switch (entry->kind) {
    case LocalOptionKind::flag:
        // '+' sets the bit in setMask; any other sign clears it from keepMask, so "-AutoIndent"
        // clears 0x2. Integer and text options ignore the sign.
        if (sign == '+')
            record.setMask |= entry->bitOrField;
        else
            record.keepMask &= ~entry->bitOrField;
        break;
    case LocalOptionKind::integer: applyIntegerOption(text, entry->bitOrField, record); break;
    case LocalOptionKind::text: applyTextOption(text, entry->bitOrField, record); break;
    }
}

void LoadDefaultOptions(SyntaxDefinition *definitions, int count, const char *path)
{
    refusals.clear();
    // Each load starts every definition with no bits set, every bit kept, and tab size and wrap
    // column 0. indentSize and columnMarkers keep whatever they held.
    for (int n = 0; n < count; ++n) {
        DefaultOptions &record = definitions[n].defaultOptions;
        record.setMask = 0;
        record.keepMask = 0xFFFFFFFF;
        record.tabSize = 0;
        record.wrapColumn = 0;
    }
    std::FILE *file = OpenRegularStream(path);
    // Without the file, the records stay at the reset values just set.
    if (file == nullptr)
        return;
    DefaultOptions *current = nullptr;
    char line[optionLineLimit];
    // A line longer than the buffer is read in pieces, and each later piece is handled as a line
    // of its own.
    while (std::fgets(line, sizeof line, file) != nullptr) {
        StripLineEnd(line);
        // Lines before the first section line, and those under an unknown section, are ignored.
        if (line[0] == '.')
            current = findSection(line + 1, definitions, count);
        else if ((line[0] == '+' || line[0] == '-') && current != nullptr)
            ParseOptionLine(line + 1, *current, line[0]);
    }
    std::fclose(file);
}

void LoadDefaultOptions(SyntaxDefinition *definitions, int count)
{
    LoadDefaultOptions(definitions, count, FindDataFile("deflopts.txt"));
}

// Numbers may be separated by any one character, plus whitespace. A number stops growing once it
// passes largestMarkerColumn and is then dropped, as is 0. The scan ends at the first other
// character: "8,16 x 24" gives {8, 16}. Duplicates are kept; the result is sorted.
std::vector<int> parseColMarkers(const char *text)
{
    std::vector<int> columns;
    const char *p = text;
    for (;;) {
        while (isWhiteSpace(*p))
            ++p;
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            break;
        long column = 0;
        for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
            if (column <= largestMarkerColumn)
                column = column * 10 + (*p - '0');
        if (column >= 1 && column <= largestMarkerColumn)
            columns.push_back(int(column));
        if (*p == '\0')
            break;
        ++p; // the separator
    }
    std::sort(columns.begin(), columns.end());
    return columns;
}
