#pragma once

#include "mainsrc/syntax/default_options.h"
#include "mainsrc/syntax/keyword_table.h"
#include "dialogs/sos_collections.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

// Syntax definitions read from a ".shl" file: how a language is recognised and
// how its comments, strings, numbers and keywords look, or which built-in
// highlighter its files use.

// A delimiter of at most four characters; stored in upper case when the
// definition compares without case.
struct Delimiter {
    char text[4] = {0, 0, 0, 0};
    int length = 0;
};

// Character class bits, one 16-bit word per character code.
enum CharClass : std::uint16_t {
    ccSymbol1 = 0x0001,
    ccSymbol2 = 0x0002,
    ccString1 = 0x0004,
    ccShortString = 0x0008,
    ccEolComment = 0x0010,
    ccOpenComment1 = 0x0020,
    ccOpenComment2 = 0x0040,
    ccCloseComment1 = 0x0080,
    ccCloseComment2 = 0x0100,
    ccInsideName = 0x0200,
    ccStartsName = 0x0400,
    ccString2 = 0x0800,
    ccString3 = 0x1000,
    ccSpecialSymbol = 0x2000,
    ccSpecialSymbolCont = 0x4000,
};

// Flags A.
enum : std::uint8_t {
    shlCase = 0x01,
    shlNoCheckNumbers = 0x02,
    shlEolcInFirstCol1 = 0x04,
    shlPartialKeywords = 0x08,
    shlRelaxNumberCheck = 0x10,
    shlUserWordsLoaded = 0x20,
    shlEolcInFirstCol2 = 0x40,
    shlEolcInFirstUse1 = 0x80,
};
// Flags B.
enum : std::uint8_t {
    shlEolcInFirstUse2 = 0x01,
    shlEscapeAnywhere = 0x02,
};

// Built-in highlighter kinds ("UseInternal").
constexpr std::uint8_t kindGeneric = 0, kindC = 1, kindPascal = 2, kindClipper = 3;

using PatternHandle = std::shared_ptr<pcre2_code>;

struct SyntaxDefinition {
    std::string name;
    Delimiter openComment1, closeComment1, openComment2, closeComment2;
    Delimiter eolComment1, eolComment2, hexMarker;
    unsigned char escape = 0, preprocessor = 0, preprocessor2 = 0;
    std::uint8_t flagsA = 0, flagsB = 0;
    std::uint8_t internalKind = kindGeneric;
    std::string extensions, modeNames, interpreterNames, pseudoMacroFile; // raw list texts
    std::uint16_t charClass[256] = {};
    // Reserved words; absent until first needed. Once the table is built the list
    // is in the table's byte order (lower-cased when the definition ignores case).
    std::optional<std::vector<std::string>> keywords;
    bool keywordsLoaded = false; // preloaded or read on first use
    KeywordTable keywordTable;
    std::optional<std::vector<std::string>> userWords; // sorted, exact duplicates dropped
    KeywordTable userWordTable;
    DefaultOptions defaultOptions;
    PatternHandle namePattern, fullNamePattern;

    bool caseSensitive() const { return (flagsA & shlCase) != 0; }
    // Whether the language's words differ by case, as its highlighter reads them: C/C++
    // does, Pascal and Clipper do not; a definition-driven language says so by "Case".
    bool wordsCaseSensitive() const
    {
        return internalKind == kindC || (internalKind == kindGeneric && caseSensitive());
    }
};

// Module state. The records keep their addresses until the next load.
extern std::vector<SyntaxDefinition> syntaxDefinitions;
inline int syntaxDefinitionCount() { return int(syntaxDefinitions.size()); }
// Definition numbers that declared "UseInternal" 1 to 3 (entry 0: values 0 and
// out of range); -1 when none did. The last declaration wins.
extern int internalSyntaxIndex[4];
extern std::string syntaxFilePath;
// The language list the definitions were last loaded into.
extern TNoCaseSOSStringCollection *syntaxLanguages;
// The definition the scanners and formatters read; null when none was selected.
extern const SyntaxDefinition *currentSyntaxDefinition;

// The built-in definitions used when no usable ".shl" file is found.
extern const char defaultSyntaxDefinitionText[];

enum LoadSyntaxResult { shlLoaded = 0, shlCannotOpen = 1, shlNoDefinition = 2, shlNoMemory = 3 };

// Reads the definitions of a ".shl" file, puts their names into the language list
// (which holds the names' addresses and is emptied first) and reads the default
// options of every definition.
int loadSyntaxDefinitions(const char *path, TNoCaseSOSStringCollection &languages);
// The same over text in memory; sourcePath is where lazy keywords are read from.
int loadSyntaxDefinitionsFromText(const std::string &text, const std::string &sourcePath,
                                  TNoCaseSOSStringCollection &languages);
// Reads the "Keywords" lines of a definition that were not preloaded and builds
// its table: 0, or 1 when the file cannot be opened.
int loadDefinitionKeywords(SyntaxDefinition &definition);
void buildDefinitionKeywords(SyntaxDefinition &definition);

const char *syntaxNameByIndex(int n);
int syntaxIndexByName(const char *name);
int syntaxListPosition(int n);
int syntaxByListPosition(int position);

// Compiles a name pattern (no options); null when it does not compile.
PatternHandle compileNamePattern(const char *pattern);
// Runs a compiled pattern over the whole name with the shared match vector.
bool namePatternMatches(const char *name, std::size_t length, const pcre2_code *pattern);
// Entries of the shared match vector: the largest 3 x (capturing groups + 1).
int patternMatchVectorSize();
