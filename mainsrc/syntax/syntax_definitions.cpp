/*
 * Turns ".shl" text into the global vector of SyntaxDefinition records. The number of "End" lines
 * sizes the vector, then each block's lines go through a DefinitionReader that dispatches on the
 * key each line starts with. After reading, the load sizes the shared PCRE2 match vector and
 * inserts each definition's name pointer into the language list. It then builds the tables of
 * preloaded keywords, records each definition's list position and loads the default options.
 * Keywords that were not preloaded are read later by loadDefinitionKeywords, which rereads the
 * file kept in syntaxFilePath.
 */
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/syntax_definitions.h"

#include "tvision/regular_file.h"
#include "tvision/cp437.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

std::vector<SyntaxDefinition> syntaxDefinitions;
// Indexed by internalKind (0 to 3) and reset to -1 at the start of each load.
int internalSyntaxIndex[4] = {-1, -1, -1, -1};
std::string syntaxFilePath;
TNoCaseSOSStringCollection *syntaxLanguages = nullptr;
const SyntaxDefinition *currentSyntaxDefinition = nullptr;

// Each block ends at its "End" line, so this text yields two definitions; the leading LF only adds
// an empty, skipped line.
const char defaultSyntaxDefinitionText[] =
    "\nName=C/C++\nFiles=C,c,cpp,cxx,cc,h,hpp,i,ii\nUseInternal=1\nEnd\n"
    "Name=Pascal\nFiles=pas,inc,p\nUseInternal=2\nEnd\n";

namespace {

// For each definition, its index in the language list, or -1 when it has no name or is not found;
// while empty, the lookup functions below map numbers to themselves.
std::vector<int> syntaxListPositions;
// The one match vector every name pattern runs with, wide enough for the pattern
// with the most capturing groups (size counts three entries per group, as PCRE did).
struct PatternMatchVector {
    int size = 0;
    pcre2_match_data *data = nullptr;
} patternMatchVector;

enum class Key {
    NameMatch, Preload, FullNameMatch, Name, Files, EmacsModes, ShellScript,
    OpenComment1, CloseComment1, OpenComment2, CloseComment2, EOLComment1, EOLComment2,
    HexMarker, Symbols1, Symbols2, String1, String2, String3, ShortString,
    EscapeAnywhere, Escape, Preprocessor2, Preprocessor, Case, PartialKeywords,
    RelaxNumberCheck, UseInternal, Keywords, AllowedInsideNames, CanStartAName,
    SpecialSymbolCont, SpecialSymbol, PMacros, NoCheckNumbers, EOLCInFirstCol1,
    EOLCInFirstCol2, EOLCInFirstCol, EOLCInFirstUse1, EOLCInFirstUse2, None,
};

struct KeyName {
    const char *text;
    Key key;
};

// In the order they are tested: a key that is the prefix of another comes after it.
constexpr KeyName keyNames[] = {
    {"NameMatch", Key::NameMatch}, {"Preload", Key::Preload},
    {"FullNameMatch", Key::FullNameMatch}, {"Name", Key::Name}, {"Files", Key::Files},
    {"EmacsModes", Key::EmacsModes}, {"ShellScript", Key::ShellScript},
    {"OpenComment1", Key::OpenComment1}, {"CloseComment1", Key::CloseComment1},
    {"OpenComment2", Key::OpenComment2}, {"CloseComment2", Key::CloseComment2},
    {"EOLComment1", Key::EOLComment1}, {"EOLComment2", Key::EOLComment2},
    {"HexMarker", Key::HexMarker}, {"Symbols1", Key::Symbols1}, {"Symbols2", Key::Symbols2},
    {"String1", Key::String1}, {"String2", Key::String2}, {"String3", Key::String3},
    {"ShortString", Key::ShortString}, {"EscapeAnywhere", Key::EscapeAnywhere},
    {"Escape", Key::Escape}, {"Preprocessor2", Key::Preprocessor2},
    {"Preprocessor", Key::Preprocessor}, {"Case", Key::Case},
    {"PartialKeywords", Key::PartialKeywords}, {"RelaxNumberCheck", Key::RelaxNumberCheck},
    {"UseInternal", Key::UseInternal}, {"Keywords", Key::Keywords},
    {"AllowedInsideNames", Key::AllowedInsideNames}, {"CanStartAName", Key::CanStartAName},
    {"SpecialSymbolCont", Key::SpecialSymbolCont}, {"SpecialSymbol", Key::SpecialSymbol},
    {"PMacros", Key::PMacros}, {"NoCheckNumbers", Key::NoCheckNumbers},
    {"EOLCInFirstCol1", Key::EOLCInFirstCol1}, {"EOLCInFirstCol2", Key::EOLCInFirstCol2},
    {"EOLCInFirstCol", Key::EOLCInFirstCol}, {"EOLCInFirstUse1", Key::EOLCInFirstUse1},
    {"EOLCInFirstUse2", Key::EOLCInFirstUse2},
};

// Compares byte by byte through tolower, so "name=C" matches "Name"; a line shorter than the
// prefix never matches.
bool startsWithNoCase(std::string_view line, std::string_view prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Any line whose first three letters are "End" in any case closes a block.
bool isEndLine(std::string_view line)
{
    return startsWithNoCase(line, "End");
}

// Empty lines, "#" lines and lines starting with white space are ignored, so a key must begin in
// the first column.
bool isSkippedLine(std::string_view line)
{
    return line.empty() || line[0] == '#' || isWhiteSpace(line[0]);
}

// The first entry that prefixes the line wins, so "EOLCInFirstCol1=1" must meet the
// "EOLCInFirstCol1" entry before the shorter "EOLCInFirstCol"; unknown lines give Key::None.
Key keyOf(std::string_view line)
{
    for (const KeyName &entry : keyNames)
        if (startsWithNoCase(line, entry.text))
            return entry.key;
    return Key::None;
}

// The value: after the first "=" and the white space after it, up to the first
// CR or LF; empty without "=".
std::string_view valueOf(std::string_view line)
{
    // Example: "Name=  C/C++\r" gives "C/C++"; the CR a CR LF file leaves after splitLines is cut
    // here, but trailing spaces stay.
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    std::size_t start = equals + 1;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    std::size_t end = line.find_first_of("\r\n", start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Splits a text into lines without their LF.
std::vector<std::string_view> splitLines(std::string_view text)
{
    // A last line without LF is kept, a final LF adds no empty line, and CR bytes are left in the
    // lines.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Comma-separated items exactly as written; empty items skipped.
template <class Visit> void forEachListItem(std::string_view list, Visit visit)
{
    // Items are not trimmed: "c,,h," visits "c" and "h", and "c, h" visits "c" and " h". The <=
    // bound lets the text after the last comma be visited.
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::size_t end = comma == std::string_view::npos ? list.size() : comma;
        if (end > start)
            visit(list.substr(start, end - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

void lowerAscii(std::string &word)
{
    for (char &c : word)
        c = char(std::tolower(static_cast<unsigned char>(c)));
}

// A quoted value runs to the closing quote, with a backslash taking the next character as written;
// an unquoted value is taken whole. Characters past the fourth are dropped.
Delimiter readDelimiter(std::string_view value, bool withCase)
{
    Delimiter delimiter;
    auto add = [&](char c) {
        if (delimiter.length < 4)
            delimiter.text[delimiter.length++] = withCase ? c : char(cp437ToUpper(static_cast<unsigned char>(c)));
    };
    if (!value.empty() && value[0] == '"') {
        for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            add(value[i]);
        }
    } else {
        for (char c : value)
            add(c);
    }
    return delimiter;
}

// Before any line of the block is read, every CP437 letter, digit and underscore both starts and
// continues a name; later keys only add class bits and never remove these.
void giveDefaultClasses(SyntaxDefinition &definition)
{
    for (int c = 0; c < 256; ++c)
        if ((cp437CharClass(uchar(c)) & (cpcLetter | cpcDigit)) != 0 || c == '_')
            definition.charClass[c] |= ccInsideName | ccStartsName;
}

// Every byte of the value as written gets the bit, quotes and spaces included.
void addClassToChars(SyntaxDefinition &definition, std::string_view chars, std::uint16_t bit)
{
    for (char c : chars)
        definition.charClass[static_cast<unsigned char>(c)] |= bit;
}

// Duplicates are kept here; buildDefinitionKeywords sorts the list and removes them once the table
// is built.
void addKeywords(SyntaxDefinition &definition, std::string_view list, bool withCase)
{
    if (!definition.keywords) {
        definition.keywords.emplace();
        definition.keywords->reserve(48);
    }
    forEachListItem(list, [&](std::string_view item) {
        std::string word(item);
        if (!withCase)
            lowerAscii(word);
        definition.keywords->push_back(std::move(word));
    });
}

// Per-definition state of the reader.
struct DefinitionReader {
    SyntaxDefinition &definition;
    // This block's number in syntaxDefinitions, recorded by "UseInternal".
    int index;
    // "Keywords" lines are read at load time only after "Preload" has appeared in the block;
    // earlier ones are skipped.
    bool preload = false;
    bool withCase = false; // "Case" or "PartialKeywords" seen so far

    // The delimiter's first character is marked with the class bit. Without case it is stored in
    // upper case, so its lower-case form is marked too: "rem" stores "REM" and marks 'R' and 'r'.
    // Bit 0 (the hex marker) marks nothing.
    void setDelimiter(Delimiter &target, std::string_view value, std::uint16_t bit)
    {
        // withCase reflects only the "Case" and "PartialKeywords" lines read so far, so delimiters
        // before them are upper-cased.
        target = readDelimiter(value, withCase);
        if (target.length == 0 || bit == 0)
            return;
        unsigned char first = static_cast<unsigned char>(target.text[0]);
        definition.charClass[first] |= bit;
        if (!withCase)
            definition.charClass[cp437ToLower(first)] |= bit;
    }

    // Takes the first byte only; an empty value leaves the earlier setting.
    static void setCharacter(unsigned char &target, std::string_view value)
    {
        if (!value.empty() && value[0] != '\r' && value[0] != '\n')
            target = static_cast<unsigned char>(value[0]);
    }

    // Only a value starting with '1' sets the bit, and nothing clears it, so a later "=0" cannot
    // undo an earlier "=1".
    void setFlag(std::uint8_t &flags, std::uint8_t bit, std::string_view value)
    {
        if (!value.empty() && value[0] == '1')
            flags |= bit;
    }

    // A pattern that fails to compile leaves a null handle, which namePatternMatches treats as no
    // match.
    void setPattern(PatternHandle &target, std::string_view value)
    {
        target = compileNamePattern(std::string(value).c_str());
    }

    void apply(std::string_view line)
    {
        Key key = keyOf(line);
        std::string_view value = valueOf(line);
        SyntaxDefinition &d = definition;
        switch (key) {
        case Key::NameMatch: setPattern(d.namePattern, value); break;
        case Key::Preload: preload = true; break;
        case Key::FullNameMatch: setPattern(d.fullNamePattern, value); break;
        case Key::Name: d.name = value; break;
        case Key::Files: d.extensions = value; break;
        case Key::EmacsModes: d.modeNames = value; break;
        case Key::ShellScript: d.interpreterNames = value; break;
        case Key::OpenComment1: setDelimiter(d.openComment1, value, ccOpenComment1); break;
        case Key::CloseComment1: setDelimiter(d.closeComment1, value, ccCloseComment1); break;
        case Key::OpenComment2: setDelimiter(d.openComment2, value, ccOpenComment2); break;
        case Key::CloseComment2: setDelimiter(d.closeComment2, value, ccCloseComment2); break;
        case Key::EOLComment1: setDelimiter(d.eolComment1, value, ccEolComment); break;
        case Key::EOLComment2: setDelimiter(d.eolComment2, value, ccEolComment); break;
        case Key::HexMarker: setDelimiter(d.hexMarker, value, 0); break;
        case Key::Symbols1: addClassToChars(d, value, ccSymbol1); break;
        case Key::Symbols2: addClassToChars(d, value, ccSymbol2); break;
        case Key::String1: addClassToChars(d, value, ccString1); break;
        case Key::String2: addClassToChars(d, value, ccString2); break;
        case Key::String3: addClassToChars(d, value, ccString3); break;
        case Key::ShortString: addClassToChars(d, value, ccShortString); break;
        case Key::EscapeAnywhere: setFlag(d.flagsB, shlEscapeAnywhere, value); break;
        case Key::Escape: setCharacter(d.escape, value); break;
        case Key::Preprocessor2: setCharacter(d.preprocessor2, value); break;
        case Key::Preprocessor: setCharacter(d.preprocessor, value); break;
        // Once set, withCase stays true for the rest of the block.
        case Key::Case:
            setFlag(d.flagsA, shlCase, value);
            withCase = withCase || d.caseSensitive();
            break;
        case Key::PartialKeywords:
            setFlag(d.flagsA, shlPartialKeywords, value);
            withCase = withCase || (d.flagsA & shlPartialKeywords) != 0;
            break;
        case Key::RelaxNumberCheck: setFlag(d.flagsA, shlRelaxNumberCheck, value); break;
        // strtol gives 0 for text that is not a number, so "UseInternal=x" or "=7" selects
        // kindGeneric and is recorded in entry 0; a later block with the same kind overwrites the
        // index.
        case Key::UseInternal: {
            long kind = std::strtol(std::string(value).c_str(), nullptr, 10);
            d.internalKind = kind >= 1 && kind <= 3 ? std::uint8_t(kind) : kindGeneric;
            internalSyntaxIndex[d.internalKind] = index;
            break;
        }
        // keywordsLoaded set here tells callers that the list needs no lazy read.
        case Key::Keywords:
            if (preload) {
                addKeywords(d, value, withCase);
                d.keywordsLoaded = true;
            }
            break;
        case Key::AllowedInsideNames: addClassToChars(d, value, ccInsideName); break;
        case Key::CanStartAName: addClassToChars(d, value, ccStartsName); break;
        case Key::SpecialSymbolCont: addClassToChars(d, value, ccSpecialSymbolCont); break;
        case Key::SpecialSymbol: addClassToChars(d, value, ccSpecialSymbol); break;
        case Key::PMacros: d.pseudoMacroFile = value; break;
        case Key::NoCheckNumbers: setFlag(d.flagsA, shlNoCheckNumbers, value); break;
        case Key::EOLCInFirstCol1: setFlag(d.flagsA, shlEolcInFirstCol1, value); break;
        case Key::EOLCInFirstCol2: setFlag(d.flagsA, shlEolcInFirstCol2, value); break;
        // Sets both first-column bits at once.
        case Key::EOLCInFirstCol:
            setFlag(d.flagsA, shlEolcInFirstCol1 | shlEolcInFirstCol2, value);
            break;
        case Key::EOLCInFirstUse1: setFlag(d.flagsA, shlEolcInFirstUse1, value); break;
        case Key::EOLCInFirstUse2: setFlag(d.flagsB, shlEolcInFirstUse2, value); break;
        case Key::None: break;
        }
    }
};

bool readWholeFile(const std::string &path, std::string &text)
{
    return ReadRegularFile(path.c_str(), text);
}

// Replaces any earlier vector with one of size/3 pairs, at least one: a size of 9 (two groups)
// gives 3 pairs.
void allocateMatchVector()
{
    if (patternMatchVector.data != nullptr)
        pcre2_match_data_free(patternMatchVector.data);
    int pairs = std::max(1, patternMatchVector.size / 3);
    patternMatchVector.data = pcre2_match_data_create(uint32_t(pairs), nullptr);
}

} // namespace

int loadSyntaxDefinitionsFromText(const std::string &text, const std::string &sourcePath,
                                  TNoCaseSOSStringCollection &languages)
{
    // Kept so that loadDefinitionKeywords can reread this path later.
    syntaxFilePath = sourcePath;
    syntaxLanguages = &languages;
    languages.removeAll();
    currentSyntaxDefinition = nullptr;
    syntaxDefinitions.clear();
    syntaxListPositions.clear();
    // All state is reset before the count, so text with no "End" line leaves no definitions and an
    // empty list.
    std::fill(std::begin(internalSyntaxIndex), std::end(internalSyntaxIndex), -1);

    std::vector<std::string_view> lines = splitLines(text);
    std::size_t count = std::count_if(lines.begin(), lines.end(), isEndLine);
    if (count == 0)
        return shlNoDefinition;

    // Records are never resized after this point during the load, so the name pointers put into
    // the list stay valid until the next load.
    syntaxDefinitions.resize(count);
    // Reset so that the patterns compiled below grow the size from zero.
    patternMatchVector.size = 0;
    std::size_t line = 0;
    for (std::size_t n = 0; n < count; ++n) {
        SyntaxDefinition &definition = syntaxDefinitions[n];
        giveDefaultClasses(definition);
        // preload and withCase start false for every block.
        DefinitionReader reader{definition, int(n)};
        for (; line < lines.size(); ++line) {
            std::string_view current = lines[line];
            // The "End" line is consumed; lines after the last "End" are never read.
            if (isEndLine(current)) {
                ++line;
                break;
            }
            if (!isSkippedLine(current))
                reader.apply(current);
        }
    }
    // Allocated after every pattern of every block has raised the size, so the vector fits the
    // pattern with the most groups.
    allocateMatchVector();

    // The list holds the names themselves; they stay in place until the next load.
    for (const SyntaxDefinition &definition : syntaxDefinitions)
        if (!definition.name.empty())
            languages.insert(sosItem(reinterpret_cast<intptr_t>(definition.name.c_str())));
    // Positions are looked up only after every name has been inserted, so each one is searched in
    // the complete list.
    syntaxListPositions.resize(count);
    for (std::size_t n = 0; n < count; ++n) {
        SyntaxDefinition &definition = syntaxDefinitions[n];
        if (definition.keywordsLoaded)
            buildDefinitionKeywords(definition);
        ccIndex position = -1;
        if (definition.name.empty() || !languages.search(definition.name.c_str(), position))
            position = -1;
        syntaxListPositions[n] = int(position);
    }
    LoadDefaultOptions(syntaxDefinitions.data(), int(count));
    return shlLoaded;
}

// syntaxFilePath is set before the read; when the read fails only the records are cleared.
int loadSyntaxDefinitions(const char *path, TNoCaseSOSStringCollection &languages)
{
    std::string text;
    syntaxFilePath = path;
    if (!readWholeFile(path, text)) {
        syntaxDefinitions.clear();
        return shlCannotOpen;
    }
    return loadSyntaxDefinitionsFromText(text, path, languages);
}

// The list is emptied and marked loaded before the read, so a failed read leaves an empty list,
// loaded, with no table built. The first block whose "Name" matches without case is used, and its
// "Keywords" lines are collected up to its "End" with no need for "Preload". Words are lowered by
// the block's final "Case" flag, not by the flag's position.
int loadDefinitionKeywords(SyntaxDefinition &definition)
{
    definition.keywords.emplace();
    definition.keywords->reserve(48);
    definition.keywordsLoaded = true;
    std::string text;
    if (syntaxFilePath.empty() || !readWholeFile(syntaxFilePath, text))
        return 1;
    bool inDefinition = false;
    for (std::string_view line : splitLines(text)) {
        if (inDefinition && isEndLine(line))
            break;
        if (isSkippedLine(line))
            continue;
        Key key = keyOf(line);
        // "Keywords" lines before the matching "Name" line are not collected.
        if (!inDefinition) {
            inDefinition = key == Key::Name && strcasecmp(std::string(valueOf(line)).c_str(), definition.name.c_str()) == 0;
        } else if (key == Key::Keywords) {
            addKeywords(definition, valueOf(line), definition.caseSensitive());
        }
    }
    buildDefinitionKeywords(definition);
    return 0;
}

// Does nothing for a definition without a list; the table is built from the list as read, before
// sorting.
void buildDefinitionKeywords(SyntaxDefinition &definition)
{
    if (!definition.keywords)
        return;
    buildKeywordTable(definition.keywordTable, definition.caseSensitive(), *definition.keywords);
    // Keep the list in the order the table searches, without duplicates, so a
    // search of the list agrees with a lookup in the table.
    std::sort(definition.keywords->begin(), definition.keywords->end());
    definition.keywords->erase(std::unique(definition.keywords->begin(), definition.keywords->end()),
                               definition.keywords->end());
}

// An index out of range gives an empty string, never null.
const char *syntaxNameByIndex(int n)
{
    if (n < 0 || n >= syntaxDefinitionCount())
        return "";
    return syntaxDefinitions[n].name.c_str();
}

// Names are compared exactly, with case; the first equal name wins.
int syntaxIndexByName(const char *name)
{
    for (int n = 0; n < syntaxDefinitionCount(); ++n)
        if (syntaxDefinitions[n].name == name)
            return n;
    return -1;
}

// -1 for a number out of range or a definition that is not in the list.
int syntaxListPosition(int n)
{
    if (syntaxListPositions.empty())
        return n;
    if (n < 0 || n >= int(syntaxListPositions.size()))
        return -1;
    return syntaxListPositions[n];
}

// Linear search; the first definition at that position wins, else -1.
int syntaxByListPosition(int position)
{
    if (syntaxListPositions.empty())
        return position;
    for (std::size_t n = 0; n < syntaxListPositions.size(); ++n)
        if (syntaxListPositions[n] == position)
            return int(n);
    return -1;
}

// The capture count raises the shared size to 3 x (groups + 1): "(a)(b)" gives 9. An existing
// vector with too few pairs is reallocated now; before any vector exists only the size is
// recorded.
PatternHandle compileNamePattern(const char *pattern)
{
    int error;
    PCRE2_SIZE offset;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0,
                                     &error, &offset, nullptr);
    if (code == nullptr)
        return nullptr;
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    patternMatchVector.size = std::max(patternMatchVector.size, int(3 * (groups + 1)));
    pcre2_match_data *vector = patternMatchVector.data;
    if (vector != nullptr && pcre2_get_ovector_count(vector) < groups + 1)
        allocateMatchVector();
    return PatternHandle(code, pcre2_code_free);
}

// No anchoring option is passed, so the pattern itself decides whether it must cover the whole
// name. Any rc of zero or more counts as a match, including 0, which PCRE2 returns when the vector
// is too small for all groups.
bool namePatternMatches(const char *name, std::size_t length, const pcre2_code *pattern)
{
    if (pattern == nullptr)
        return false;
    if (patternMatchVector.data == nullptr)
        allocateMatchVector();
    int rc = pcre2_match(pattern, reinterpret_cast<PCRE2_SPTR>(name), length, 0, 0,
                         patternMatchVector.data, nullptr);
    return rc >= 0;
}

int patternMatchVectorSize()
{
    return patternMatchVector.size;
}
