/*
 * Picks the highlighting syntax for a file and builds the mode line that names it again.
 * chooseSyntax tries sources in a fixed order: a name from a "-*-" mode line (first 1000 or last
 * 3000 bytes) or from a Local Variables block at the tail, then the "#!" interpreter, then the
 * file name's full-name and name patterns, then its extension. Each name is matched against the
 * comma lists of the global syntaxDefinitions table, and an ORL_SHL.<name> editor variable can
 * override the match. scannerForKind maps the chosen kind to its line scanner.
 */
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/syntax_choice.h"

#include "mainsrc/syntax/editor_variables.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tvision/cp437.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

// Mode lines are looked for only in the first modeLineHead bytes and in the last fileVariablesTail
// bytes of the text.
constexpr std::size_t modeLineHead = 1000;
constexpr std::size_t fileVariablesTail = 3000;
constexpr std::string_view modeMarker = "-*-";

std::size_t findText(std::string_view text, std::string_view what, std::size_t from)
{
    return from > text.size() ? std::string_view::npos : text.find(what, from);
}

// std::search takes iterators, so a start past the end must be rejected before text.begin() + from
// is formed; bytes go through unsigned char so tolower never sees a negative value.
std::size_t findTextNoCase(std::string_view text, std::string_view what, std::size_t from)
{
    auto equal = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    if (from > text.size())
        return std::string_view::npos;
    auto hit = std::search(text.begin() + from, text.end(), what.begin(), what.end(), equal);
    return hit == text.end() ? std::string_view::npos : std::size_t(hit - text.begin());
}

// Cuts name to modeNameSize - 1 characters so it fits, with its terminator, in an out buffer of
// modeNameSize bytes.
void copyName(char *out, std::string_view name)
{
    const std::string bounded(name.substr(0, modeNameSize - 1));
    StringCopyLimited(out, bounded.c_str(), modeNameSize);
}

// Any width outside 1..largestFileTabWidth, such as 0 or -4, becomes 0, which callers read as "no
// tab width given".
int boundedTabWidth(long width)
{
    return width >= 1 && width <= largestFileTabWidth ? int(width) : 0;
}

// Reads a decimal number of at most a few digits; larger values are out of range.
long readDecimal(std::string_view text, std::size_t at)
{
    // Digits are still consumed once value reaches 100000, but no longer added, so long cannot
    // overflow: "1234567" stops at 123456, which boundedTabWidth then rejects.
    long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        if (value < 100000)
            value = value * 10 + (text[at] - '0');
    return value;
}

// Finds the next pair of markers in [from, to): the offsets of both.
bool findModeLine(std::string_view text, std::size_t from, std::size_t to, std::size_t &first, std::size_t &second)
{
    // Cutting the text at `to` makes both markers lie wholly before `to`; the second search starts
    // past the first marker, so "-*-" is never paired with itself.
    std::string_view region = text.substr(0, to);
    first = findText(region, modeMarker, from);
    if (first == std::string_view::npos)
        return false;
    second = findText(region, modeMarker, first + modeMarker.size());
    return second != std::string_view::npos;
}

// The mode name and tab width inside one mode line.
void readModeLine(std::string_view inside, char *modeName, int &tabWidth)
{
    // Trimming and the cut to modeNameSize - 1 happen first, so both keys are looked for only
    // within that many characters.
    while (!inside.empty() && isWhiteSpace(inside.front()))
        inside.remove_prefix(1);
    while (!inside.empty() && isWhiteSpace(inside.back()))
        inside.remove_suffix(1);
    inside = inside.substr(0, modeNameSize - 1);

    modeName[0] = '\0';
    tabWidth = 0;
    std::size_t mode = inside.find("mode:");
    if (mode != std::string_view::npos) {
        std::size_t p = mode + 5;
        while (p < inside.size() && isWhiteSpace(inside[p]))
            ++p;
        std::size_t q = p;
        // The name runs over letters, digits and hyphens and stops at anything else: " mode:
        // shell-script; tab-width: 4" gives "shell-script".
        while (q < inside.size() && ((cp437CharClass(uchar(inside[q])) & (cpcLetter | cpcDigit)) != 0 || inside[q] == '-'))
            ++q;
        copyName(modeName, inside.substr(p, q - p));
    }
    std::size_t width = inside.find("tab-width:");
    if (width != std::string_view::npos) {
        // A copy gives strtol a terminated string; with base 0, "8", "010" (octal, 8) and "0x8"
        // all give 8.
        std::string number(inside.substr(width + 10));
        tabWidth = boundedTabWidth(std::strtol(number.c_str(), nullptr, 0));
    }
}

// Items are compared untrimmed, so in the list "c, cpp" the second item is " cpp" and does not
// match "cpp"; empty items between commas are skipped.
bool listHolds(std::string_view list, std::string_view name, bool withCase)
{
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = list.find(',', start);
        std::string_view item = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!item.empty()) {
            bool same = withCase ? item == name : strcasecmp(std::string(item).c_str(), std::string(name).c_str()) == 0;
            if (same)
                return true;
        }
        if (comma == std::string_view::npos)
            return false;
        start = comma + 1;
    }
}

const std::string &listOf(const SyntaxDefinition &definition, int listKind)
{
    switch (listKind) {
    case listExtensions: return definition.extensions;
    case listModeNames: return definition.modeNames;
    // Any kind other than extensions or mode names selects the interpreter list.
    default: return definition.interpreterNames;
    }
}

// The language an editor variable ORL_SHL.<name> names, when it is a known one.
bool definitionFromEditorVariable(const char *name, int &definition)
{
    // A user setting ORL_SHL.<name> is consulted before the built-in lists; its value must be a
    // language found in syntaxLanguages, and the position found must map to a valid definition
    // index.
    std::string variable = std::string("ORL_SHL.") + name;
    const char *language = GetEditorVariable(variable.c_str(), nullptr);
    if (language == nullptr || syntaxLanguages == nullptr)
        return false;
    ccIndex position;
    if (!syntaxLanguages->search(language, position))
        return false;
    int found = syntaxByListPosition(position);
    if (found < 0 || found >= syntaxDefinitionCount())
        return false;
    definition = found;
    return true;
}

bool detectScriptSyntax(const char *text, std::size_t length, int &definition)
{
    std::string interpreter = scriptInterpreter(text, length);
    if (interpreter.empty())
        return false;
    if (detectSyntaxByList(interpreter.c_str(), definition, listInterpreters))
        return true;
    // A failed name is retried cut at its first digit, so "python3" becomes "python" and "perl5.8"
    // becomes "perl".
    std::size_t digit = interpreter.find_first_of("0123456789");
    if (digit == std::string::npos)
        return false;
    interpreter.resize(digit);
    return detectSyntaxByList(interpreter.c_str(), definition, listInterpreters);
}

} // namespace

// With start set, returns 1 at the first pair whose name is not empty and reports where its
// markers begin. Without start, it counts every pair, empty names included, and keeps the last
// pair's name and width.
int parseModeLine(const char *text, std::size_t length, char *modeName, int &tabWidth, std::size_t *start,
                  std::size_t *end)
{
    modeName[0] = '\0';
    tabWidth = 0;
    // Six bytes at most leave no room for anything between two three-byte markers.
    if (length <= 6)
        return 0;
    std::string_view all(text, length);
    struct Region {
        std::size_t from, to;
    } regions[2] = {{0, std::min(length, modeLineHead)}, {0, 0}};
    int regionCount = 1;
    if (length > modeLineHead)
        regions[regionCount++] = {std::max(modeLineHead, length - std::min(length, fileVariablesTail)), length};

    int count = 0;
    char name[modeNameSize];
    int width;
    for (int r = 0; r < regionCount; ++r) {
        std::size_t from = regions[r].from, first, second;
        while (findModeLine(all, from, regions[r].to, first, second)) {
            readModeLine(all.substr(first + 3, second - first - 3), name, width);
            if (start != nullptr) {
                if (name[0] != '\0') {
                    std::strcpy(modeName, name);
                    tabWidth = width;
                    *start = first;
                    if (end != nullptr)
                        *end = second;
                    return 1;
                }
            } else {
                ++count;
                std::strcpy(modeName, name);
                tabWidth = width;
            }
            // Searching resumes after the closing marker, so markers are paired in order of
            // appearance.
            from = second + modeMarker.size();
        }
    }
    return count;
}

// Returns true whenever a marker and an "End" follow each other in the last fileVariablesTail
// bytes, even if the block names neither key.
bool parseLocalVariables(const char *text, std::size_t length, char *modeName, int &tabWidth)
{
    modeName[0] = '\0';
    tabWidth = 0;
    std::size_t partLength = std::min(length, fileVariablesTail);
    if (partLength <= 24)
        return false;
    std::string_view part(text + length - partLength, partLength);
    constexpr std::string_view marker = "Local Variables:";
    std::size_t begin = findTextNoCase(part, marker, 0);
    if (begin == std::string_view::npos)
        return false;
    std::size_t blockStart = begin + marker.size();
    std::size_t blockEnd = findTextNoCase(part, "End", blockStart);
    if (blockEnd == std::string_view::npos)
        return false;
    std::string_view block = part.substr(blockStart, blockEnd - blockStart);

    // What follows the marker on its line (a comment closer, say) ends every
    // line of the block and is not part of a value.
    std::string_view suffix = block.substr(0, block.find_first_of("\r\n"));
    while (!suffix.empty() && isWhiteSpace(suffix.front()))
        suffix.remove_prefix(1);
    while (!suffix.empty() && isWhiteSpace(suffix.back()))
        suffix.remove_suffix(1);

    std::size_t width = block.find("tab-width:");
    if (width != std::string_view::npos) {
        std::size_t p = width + 10;
        while (p < block.size() && isBlank(block[p]))
            ++p;
        // Unlike a mode line, only decimal digits are read here, so "0x8" gives 0.
        tabWidth = boundedTabWidth(readDecimal(block, p));
    }
    std::size_t mode = block.find("mode:");
    if (mode != std::string_view::npos) {
        std::size_t p = mode + 5;
        while (p < block.size() && isBlank(block[p]))
            ++p;
        std::string_view name = block.substr(p);
        name = name.substr(0, name.find_first_of("\r\n"));
        if (!suffix.empty() && name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
        while (!name.empty() && isWhiteSpace(name.back()))
            name.remove_suffix(1);
        copyName(modeName, name);
    }
    return true;
}

bool detectSyntaxByList(const char *name, int &definition, int listKind)
{
    if (name == nullptr || *name == '\0')
        return false;
    if (definitionFromEditorVariable(name, definition))
        return true;
    // The first definition in table order whose list holds the name wins; only mode names compare
    // without case.
    for (int n = 0; n < syntaxDefinitionCount(); ++n)
        if (listHolds(listOf(syntaxDefinitions[n], listKind), name, listKind != listModeNames)) {
            definition = n;
            return true;
        }
    return false;
}

bool detectSyntaxMode(const char *name, int &definition, int which)
{
    std::size_t length = std::strlen(name);
    for (int n = 0; n < syntaxDefinitionCount(); ++n) {
        const SyntaxDefinition &candidate = syntaxDefinitions[n];
        // A which of 0 uses each definition's full-name pattern, any other value its name pattern;
        // definitions without that pattern are skipped.
        const PatternHandle &pattern = which == 0 ? candidate.fullNamePattern : candidate.namePattern;
        if (pattern && namePatternMatches(name, length, pattern.get())) {
            definition = n;
            return true;
        }
    }
    return false;
}

std::string fileExtensionForSyntax(const char *fileName)
{
    std::string_view name(fileName == nullptr ? "" : fileName);
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string_view extension = name.substr(dot + 1);
    bool compressed = extension == "gz" || extension == "bz2";
    // For compressed files the extension before the last one is used: "main.c.gz" gives "c", while
    // "notes.gz", with one dot, gives "gz".
    if (compressed && std::count(name.begin(), name.end(), '.') >= 2) {
        std::size_t before = name.rfind('.', dot - 1);
        extension = name.substr(before + 1, dot - before - 1);
    }
    return std::string(extension.substr(0, modeNameSize));
}

std::string scriptInterpreter(const char *text, std::size_t length)
{
    if (length < 3 || text[0] != '#' || text[1] != '!')
        return {};
    std::string_view line(text + 2, length - 2);
    std::size_t p = 0;
    while (p < line.size() && isBlank(line[p]))
        ++p;
    // Directory parts are dropped by restarting the word after each '/', so "#!/usr/bin/env
    // python3 -u" first yields "env"; because a blank follows it, the next word, "python3", is
    // taken instead.
    auto endsWord = [](char c) { return isBlank(c) || c == '/' || c == '\r' || c == '\n'; };
    std::size_t q = p;
    for (;;) {
        while (q < line.size() && !endsWord(line[q]))
            ++q;
        if (q < line.size() && line[q] == '/') {
            p = ++q;
            continue;
        }
        break;
    }
    std::string_view name = line.substr(p, q - p);
    if (name == "env" && q < line.size() && isBlank(line[q])) {
        p = q;
        while (p < line.size() && isBlank(line[p]))
            ++p;
        q = p;
        while (q < line.size() && !endsWord(line[q]))
            ++q;
        name = line.substr(p, q - p);
    }
    return std::string(name.substr(0, modeNameSize - 1));
}

SyntaxChoice chooseSyntax(const char *fileName, const char *text, std::size_t length)
{
    if (fileName == nullptr)
        fileName = "";
    SyntaxChoice choice;
    choice.options = &noneDefaultOptions();

    char modeName[modeNameSize];
    int tabWidth = 0;
    // When a mode line pair exists, the Local Variables block is not read, even if that pair named
    // no mode; an empty name then fails detectSyntaxByList.
    bool haveMode = parseModeLine(text, length, modeName, tabWidth) > 0 ||
                    parseLocalVariables(text, length, modeName, tabWidth);
    // The tab width is kept in the choice even when no syntax is found.
    choice.tabWidth = tabWidth;

    int definition = -1;
    // Short-circuit order sets precedence: an explicit mode name beats the interpreter, which
    // beats file-name patterns, which beat the extension.
    bool found = (haveMode && detectSyntaxByList(modeName, definition, listModeNames)) ||
                 detectScriptSyntax(text, length, definition) || detectSyntaxMode(fileName, definition, 0) ||
                 detectSyntaxMode(fileName, definition, 1) ||
                 detectSyntaxByList(fileExtensionForSyntax(fileName).c_str(), definition, listExtensions);
    if (!found)
        return choice;
    const SyntaxDefinition &chosen = syntaxDefinitions[definition];
    // Definitions of generic internal kind are reported as highlightGeneric.
    choice.kind = chosen.internalKind != kindGeneric ? int(chosen.internalKind) : int(highlightGeneric);
    choice.definition = definition;
    choice.options = &chosen.defaultOptions;
    return choice;
}

LineScanner scannerForKind(int kind)
{
    switch (kind) {
    case highlightC: return scanLineC;
    case highlightPascal: return scanLinePascal;
    case highlightClipper: return scanLineClipper;
    case highlightGeneric: return scanLineGeneric;
    // Any other kind has no line scanner, so callers get nullptr.
    default: return nullptr;
    }
}

std::string makeModeLine(int definition, int tabSize)
{
    if (definition < 0 || definition >= syntaxDefinitionCount())
        return {};
    const SyntaxDefinition &d = syntaxDefinitions[definition];
    std::string_view modes = d.modeNames;
    // Leading commas are skipped and the first listed mode name is used.
    std::size_t first = modes.find_first_not_of(',');
    if (first == std::string_view::npos)
        return {};
    std::string_view mode = modes.substr(first, modes.find(',', first) - first);
    auto text = [](const Delimiter &delimiter) { return std::string(delimiter.text, delimiter.length); };
    bool block = d.eolComment1.length == 0;
    if (block && (d.openComment1.length == 0 || d.closeComment1.length == 0))
        return {};
    // The mode line is wrapped in the definition's end-of-line comment, or else in its block
    // comment pair. With "//", mode "c" and tabSize 4 this gives "// -*- mode:c; tab-width: 4
    // -*-\r\n", which readModeLine reads back as "c" and 4.
    std::string line = block ? text(d.openComment1) : text(d.eolComment1);
    line += " -*- mode:";
    line += mode;
    line += "; tab-width: " + std::to_string(tabSize) + " -*-";
    if (block)
        line += " " + text(d.closeComment1);
    return line + "\r\n";
}
