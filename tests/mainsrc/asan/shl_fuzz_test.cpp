// Random bytes for the readers of syntax definitions, mode lines, file variables
// and option files, and for the line-state scanners. Each loop is bounded and
// seeded, so a failure repeats.

#include "mainsrc/syntax/default_options.h"
#include "mainsrc/syntax/editor_variables.h"
#include "mainsrc/syntax/line_scanners.h"
#include "mainsrc/syntax/syntax_choice.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/user_words.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/shl_test_languages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Round count for each test: the first runs it as is (1500), the mode-line test twice as many, the
// option test a third (500).
constexpr int rounds = 1500;

// Random text built from pieces that mean something to the readers, mixed with
// arbitrary bytes.
class TextMaker {
public:
    // A fixed seed gives the same sequence of picks on every run, so a failing round comes back
    // the same way.
    explicit TextMaker(std::uint32_t seed) : random(seed) {}

    std::string make(const std::vector<std::string> &pieces, int maxPieces)
    {
        std::string text;
        // Zero to maxPieces - 1 pieces, so some texts are empty.
        int count = pick(maxPieces);
        for (int i = 0; i < count; ++i) {
            // About one piece in four is a run of 0 to 11 bytes, each of any value from 0 to 255,
            // zero and high bytes included.
            if (pick(4) == 0) {
                int bytes = pick(12);
                for (int b = 0; b < bytes; ++b)
                    text += char(pick(256));
            } else {
                text += pieces[pick(int(pieces.size()))];
            }
        }
        return text;
    }
    // Uniform in [0, n - 1]; for n of zero or less it returns 0 and draws nothing from the engine.
    int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random); }

private:
    std::mt19937 random;
};

// Keys of the definition format, each led by a line break so it starts a new entry wherever it
// lands, mixed with delimiters, punctuation and two bytes above ASCII.
const std::vector<std::string> shlPieces = {
    "\n", "\r\n", "\nEnd\n", "\nName=", "\nNameMatch=", "\nFullNameMatch=", "\nPreload=1\n", "\nCase=1\n", "\nKeywords=",
    "\nPartialKeywords=1\n", "\nOpenComment1=", "\nCloseComment1=", "\nOpenComment2=", "\nCloseComment2=", "\nEOLComment1=",
    "\nEOLComment2=", "\nHexMarker=", "\nSymbols1=", "\nString1=", "\nString2=", "\nString3=", "\nShortString=", "\nEscape=",
    "\nEscapeAnywhere=1\n", "\nPreprocessor=", "\nPreprocessor2=", "\nUseInternal=", "\nSpecialSymbol=",
    "\nSpecialSymbolCont=", "\nEOLCInFirstCol=1\n", "\nEOLCInFirstUse1=1\n", "\nFiles=", "\nEmacsModes=", "#", " ", ",",
    "\"", "\\", "(", ")", "*", "/", "{", "}", ";", "a", "B", "7", "=", "(a)(b)", "[", "\x80", "\xFF"};

// Pieces for mode lines, Local Variables blocks, interpreter lines and comment or string marks;
// the last is a single NUL byte, which needs an explicit length because a literal would end before
// it.
const std::vector<std::string> textPieces = {
    "-*-", " mode:", " tab-width:", " 4", " 0x", "99999999999", ";", "Local Variables:", "End", "\r\n", "\n",
    "#!", "/usr/bin/env ", "perl5", " ", "/*", "*/", "//", "\"", "'", "\\", "{", "}", "(*", "*)", "#", "&&",
    "* -", "rem", "`", "x", "\t", std::string(1, '\0')};

// Option names, separators, and numbers inside, above and below the ranges the readers keep.
const std::vector<std::string> optionPieces = {
    "\n", ".", "None", "C", "+", "-", "TabSize", "IndentSize", "WrapCol", "ColMarkersArray", "=", " ", "\"", "0",
    "65535", "99999999999999999999", "-3", "AutoIndent", "ShowMatchPairFly", ",", "\r", "x"};

TEST(SyntaxFuzz, ShlReaderScannersAndChoice)
{
    TextMaker maker(7);
    TestLanguageList languages;
    int loaded = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string shl = maker.make(shlPieces, 60);
        int result = loadSyntaxDefinitionsFromText(shl, "", languages.list);
        // Any other result fails at once.
        ASSERT_TRUE(result == shlLoaded || result == shlNoDefinition);
        loaded += result == shlLoaded;
        // Every definition has its delimiters bounded at 4 bytes; generic ones without keywords
        // load them here, so that reader also meets the random text.
        for (SyntaxDefinition &definition : syntaxDefinitions) {
            for (const Delimiter *d : {&definition.openComment1, &definition.closeComment1, &definition.eolComment1,
                                       &definition.hexMarker})
                ASSERT_LE(d->length, 4);
            if (definition.internalKind == kindGeneric && !definition.keywordsLoaded)
                loadDefinitionKeywords(definition);
        }
        std::string text = maker.make(textPieces, 40);
        const char *names[] = {"a.c", "x.y.gz", "Makefile", "", "a.b.bz2", "dir/.hidden"};
        // The file name cycles by round % 6: round 8 uses "x.y.gz".
        SyntaxChoice choice = chooseSyntax(names[round % 6], text.data(), text.size());
        ASSERT_GE(choice.tabWidth, 0);
        ASSERT_LE(choice.tabWidth, largestFileTabWidth);
        ASSERT_NE(choice.options, nullptr);

        // The scanners read the current definition; the round picks one of those loaded by modulo,
        // or none when nothing loaded.
        currentSyntaxDefinition = syntaxDefinitions.empty() ? nullptr : &syntaxDefinitions[round % syntaxDefinitions.size()];
        for (LineScanner scan : {scanLineC, scanLinePascal, scanLineClipper, scanLineGeneric}) {
            // An exact-size copy, so reading past the end is caught.
            std::vector<char> bytes(text.begin(), text.end());
            const char *p = bytes.data(), *end = bytes.data() + bytes.size();
            std::uint32_t state = 0, summary = 0;
            // Each call must take at least one byte, or the loop would never end, and no more than
            // remain; a line feed may only be the last byte taken, so every line end closes a
            // call.
            while (p < end) {
                std::uint32_t consumed = scan(p, end, state, &summary);
                ASSERT_GT(consumed, 0u);
                ASSERT_LE(consumed, std::uint32_t(end - p));
                const void *lf = std::memchr(p, '\n', consumed);
                ASSERT_TRUE(lf == nullptr || static_cast<const char *>(lf) == p + consumed - 1);
                p += consumed;
            }
        }
    }
    // More than 375 of the 1500 texts must load, or the later checks would only ever see empty
    // definition lists.
    EXPECT_GT(loaded, rounds / 4); // the random files do reach the settings
}

TEST(SyntaxFuzz, ModeLinesAndFileVariables)
{
    TextMaker maker(11);
    for (int round = 0; round < rounds * 2; ++round) {
        // Every tenth round takes up to 799 pieces, the others up to 59.
        std::string text = maker.make(textPieces, round % 10 == 0 ? 800 : 60);
        std::vector<char> bytes(text.begin(), text.end());
        char mode[modeNameSize];
        int tab = -1;
        std::size_t start = 0, end = 0;
        parseModeLine(bytes.data(), bytes.size(), mode, tab);
        ASSERT_LT(std::strlen(mode), modeNameSize);
        ASSERT_TRUE(tab >= 0 && tab <= largestFileTabWidth);
        // With span outputs, a result of 1 must give a non-empty span with at least three bytes of
        // the buffer after its end.
        if (parseModeLine(bytes.data(), bytes.size(), mode, tab, &start, &end) == 1) {
            ASSERT_TRUE(start < end && end + 3 <= bytes.size());
        }
        parseLocalVariables(bytes.data(), bytes.size(), mode, tab);
        ASSERT_LT(std::strlen(mode), modeNameSize);
        ASSERT_TRUE(tab >= 0 && tab <= largestFileTabWidth);
        ASSERT_LT(scriptInterpreter(bytes.data(), bytes.size()).size(), modeNameSize);
    }
}

TEST(SyntaxFuzz, OptionReaders)
{
    TextMaker maker(13);
    pelix::test::TempDir dir;
    TestLanguageList languages;
    // One minimal definition gives the option and word readers a record to fill.
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=C\nEnd\n", "", languages.list), shlLoaded);
    // Restored after the loop: each round points the global at a path string that dies with the
    // round.
    const char *savedUserWords = userWordsFileName;
    for (int round = 0; round < rounds / 3; ++round) {
        std::string options = maker.make(optionPieces, 80);
        std::string path = dir.write("deflopts.txt", options);
        LoadDefaultOptions(syntaxDefinitions.data(), syntaxDefinitionCount(), path.c_str());
        for (const DefaultOptions *record : {&syntaxDefinitions[0].defaultOptions, &noneDefaultOptions()}) {
            ASSERT_LE(record->tabSize, largestTabSize);
            for (int column : record->columnMarkers)
                ASSERT_TRUE(column >= 1 && column <= largestMarkerColumn);
        }

        std::string words = dir.write("userword.txt", maker.make(optionPieces, 80));
        userWordsFileName = words.c_str();
        // Clears the loaded flag and the words, so every round reads its own new file from
        // nothing.
        syntaxDefinitions[0].flagsA &= ~shlUserWordsLoaded;
        syntaxDefinitions[0].userWords.reset();
        LoadUserWords(syntaxDefinitions[0], 0);

        std::string variables = std::string(editorVariablesHeader, editorVariablesHeaderLength);
        // Every third round cuts the header to a random shorter length, so truncated headers reach
        // the reader too.
        if (round % 3 == 0)
            variables.resize(maker.pick(int(variables.size())));
        // Two of the pieces hold zero bytes and so are built with explicit lengths.
        variables += maker.make({std::string("\x05\x00", 2), "\xFF\xFF", std::string("\x00\x02", 2), "ORL_X", "abc", "\x01"}, 30);
        std::string store = dir.write("orlenvir.dat", variables);
        // Freeing first makes each load start from no variables.
        FreeEditorVariables();
        LoadEditorVariables(store.c_str());
    }
    userWordsFileName = savedUserWords;
    FreeEditorVariables();
    // Resets the None record so the fuzzed options do not reach later tests.
    noneDefaultOptions() = DefaultOptions();
}

} // namespace
