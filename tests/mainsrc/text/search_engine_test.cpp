/*
 * Checks the search engine through its shared global settings: configure sets editorFlags,
 * regexAlways, regexStyle and replaceDollarTags, compileSearch prepares a pattern and optional
 * replacement, and runSearch then looks in a byte range from a start offset. buildReplacement can
 * only run after a hit. Because all this state is global, each test resets the flags and calls
 * releaseSearchEngines when it is done. One table of cases covers literal, POSIX and PCRE
 * searches, CR LF line ends and dollar tags. Other tests cover errors, sub-match offsets, and
 * UTF-8 text mixed with stray bytes under Utf8Locale, with randomized texts checked against
 * bounds, a glyph reading and memo-free searches.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/search_engine.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/utf8_locale.h"

namespace {

// The order matters: configure treats every value from posixBasic on as a regular expression and
// the last two as PCRE.
enum Engine { literalCase, literalNoCase, posixBasic, posixBasicNoCase, posixExtended, pcre, pcreNoCase };

struct SearchCase {
    const char *name;
    Engine engine;
    std::string pattern;
    std::string text;
    uint32_t start;
    // The expected hit offset, or -1 when the search must fail; length is checked only when a hit
    // is expected.
    long offset;
    uint32_t length;
    const char *replacement = nullptr; // with dollar tags on
    // The expected output of buildReplacement, checked only when replacement is set.
    std::string replaced = {};
    // Stored into regexAlways; the cases that set it to 0 are the ones where a plain pattern may
    // run as a literal search.
    uint16_t always = 1;
    // The expected state of efSearchLiteralFallback after compiling.
    bool literalFallback = false;
    // Clamped to the text size before searching, so UINT32_MAX means the whole text and 4 on
    // "abcab" hides the last byte.
    uint32_t rangeLength = UINT32_MAX; // the whole text unless given
};

// Starting from zero keeps an earlier case's flags from leaking in. For example, posixExtended
// gives the regex and case flags with style 1, and pcreNoCase gives only the regex flag with style
// 2.
void configure(Engine engine, uint16_t always)
{
    editorFlags = 0;
    regexAlways = always;
    replaceDollarTags = 1;
    if (engine != literalNoCase && engine != posixBasicNoCase && engine != pcreNoCase)
        editorFlags |= efCaseSensitive;
    if (engine >= posixBasic)
        editorFlags |= efRegularExpressions;
    regexStyle = engine >= pcre ? 2 : engine == posixExtended ? 1 : 0;
}

// Lets gtest print a failing case by its name instead of dumping its fields.
void PrintTo(const SearchCase &c, std::ostream *os) { *os << c.name; }

class Search : public ::testing::TestWithParam<SearchCase> {
protected:
    // Every parameterized case shares the globals, so they and the compiled engines are reset
    // after each one.
    void TearDown() override
    {
        releaseSearchEngines();
        editorFlags = 0;
        replaceDollarTags = 0;
        regexAlways = 0;
        regexStyle = 0;
    }
};

TEST_P(Search, FindsOffsetLengthAndReplacement)
{
    const SearchCase &c = GetParam();
    editor_test::Recorder recorder;
    configure(c.engine, c.always);
    {
        // The engine keeps its own copies of both texts.
        std::string pattern = c.pattern;
        std::string replacement = c.replacement ? c.replacement : "";
        ASSERT_EQ(compileSearch(pattern.c_str(), c.replacement ? replacement.c_str() : nullptr), 0);
        // Filling the caller's strings before any search makes the case fail if the compiled
        // search still read from them.
        std::fill(pattern.begin(), pattern.end(), '#');
        std::fill(replacement.begin(), replacement.end(), '#');
    }
    EXPECT_EQ(bool(editorFlags & efSearchLiteralFallback), c.literalFallback);
    // A sentinel value, so a hit that leaves length unset shows up as a mismatch.
    uint32_t length = 12345;
    // For literal_past_range, "cab" begins at 2 but needs 5 bytes while the range is only 4, so no
    // hit is found.
    uint32_t range = std::min<uint32_t>(c.rangeLength, uint32_t(c.text.size()));
    EXPECT_EQ(runSearch(c.text.data(), range, c.start, length), c.offset);
    if (c.offset >= 0) {
        EXPECT_EQ(length, c.length);
    }
    if (c.replacement) {
        bool mustFree = false;
        uint32_t replacedLength = 0;
        const char *replaced = buildReplacement(mustFree, replacedLength);
        EXPECT_EQ(std::string(replaced, replacedLength), c.replaced);
        // Only a buffer that buildReplacement reports as owned is freed; otherwise the pointer is
        // left alone.
        if (mustFree)
            std::free(const_cast<char *>(replaced));
    }
    // A valid pattern must never produce a message box.
    EXPECT_TRUE(recorder.boxes.empty());
}

// Offsets and lengths are in bytes. For example, posix_anchor_mid_text starts at 1 in "ab\r\nb":
// the b at 1 is mid-line, so "^b" matches only after the CR LF, at 4.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Search,
    ::testing::Values(
        SearchCase{"literal_first", literalCase, "ab", "abcab", 0, 0, 2},
        SearchCase{"literal_from_offset", literalCase, "ab", "abcab", 1, 3, 2},
        SearchCase{"literal_past_range", literalCase, "cab", "abcab", 0, -1, 0, nullptr, {}, 1, false, 4},
        SearchCase{"literal_no_case", literalNoCase, "Local Variables:", "x LOCAL VARIABLES: y", 0, 2, 16},
        SearchCase{"literal_no_case_cp437", literalNoCase, "\x84", "x\x8E", 0, 1, 1},
        SearchCase{"literal_case_differs", literalCase, "A", "a", 0, -1, 0},
        SearchCase{"literal_empty_range", literalCase, "a", "a", 0, -1, 0, nullptr, {}, 1, false, 0},
        SearchCase{"regex_of_word_chars_runs_literally", posixBasic, "abc", "xabc", 0, 1, 3, nullptr, {}, 0, true},
        SearchCase{"regex_with_dot_is_compiled", posixBasic, "a.c", "xabc", 0, 1, 3, nullptr, {}, 0, false},
        SearchCase{"posix_anchor_mid_text", posixBasic, "^b", "ab\r\nb", 1, 4, 1},
        SearchCase{"posix_anchor_mid_line", posixBasic, "^b", "ab", 1, -1, 0},
        SearchCase{"posix_line_after_crlf", posixBasic, "^d", "abc\r\nd", 0, 5, 1},
        SearchCase{"posix_ignoring_case", posixBasicNoCase, "A.C", "xabc", 0, 1, 3},
        SearchCase{"posix_empty_range", posixBasic, "a.", "ab", 0, -1, 0, nullptr, {}, 1, false, 0},
        SearchCase{"posix_group_tag", posixExtended, "(b+)", "abbbc", 0, 1, 3, "x$1y", "xbbby"},
        SearchCase{"posix_basic_group_tag", posixBasic, "\\(b*\\)c", "abbbc", 0, 1, 4, "[$1]", "[bbb]"},
        SearchCase{"pcre_group_tag", pcre, "(b+)", "abbbc", 0, 1, 3, "x$1y", "xbbby"},
        SearchCase{"pcre_anchor_mid_text", pcre, "^b", "ab\r\nb", 1, 4, 1},
        // Lines end in CR LF: "$" stands before the CR, blanks before it are found,
        // and no hit starts or ends between the CR and the LF.
        SearchCase{"posix_basic_end_second_line", posixBasic, "$", "a;\r\nb \r\nc", 3, 6, 0},
        SearchCase{"posix_basic_end_before_cr", posixBasic, "$", "ab\r\ncd", 0, 2, 0},
        SearchCase{"posix_end_before_cr", posixExtended, "$", "ab\r\ncd", 0, 2, 0},
        SearchCase{"pcre_end_before_cr", pcre, "$", "ab\r\ncd", 0, 2, 0},
        SearchCase{"posix_blanks_before_line_end", posixExtended, "[ \t]+$", "ab \t\r\ncd", 0, 2, 2},
        SearchCase{"pcre_blanks_before_line_end", pcre, "[ \t]+$", "ab \t\r\ncd", 0, 2, 2},
        SearchCase{"posix_space_class_leaves_cr", posixExtended, "[[:space:]]+$", "ab  \r\ncd", 0, 2, 2},
        SearchCase{"pcre_space_class_leaves_cr", pcre, "\\s+$", "ab  \r\ncd", 0, 2, 2},
        SearchCase{"pcre_never_ends_inside_line_end", pcre, "b\\s", "ab\r\ncd", 0, -1, 0},
        SearchCase{"posix_second_line_end", posixExtended, "d$", "ab\r\ncd\r\n", 0, 5, 1},
        SearchCase{"pcre_anchor_mid_line", pcre, "^b", "ab", 1, -1, 0},
        SearchCase{"pcre_lookbehind_sees_before_start", pcre, "(?<=a)b", "ab", 1, 1, 1},
        SearchCase{"pcre_line_after_crlf", pcre, "^d", "abc\r\nd", 0, 5, 1},
        SearchCase{"pcre_empty_range", pcre, "a.", "ab", 0, -1, 0, nullptr, {}, 1, false, 0},
        SearchCase{"two_dollars_stay_literal", pcre, "(b)", "ab", 0, 1, 1, "$$1", "$$1"},
        SearchCase{"dollar_at_end_stays", pcre, "(b)", "ab", 0, 1, 1, "x$", "x$"},
        SearchCase{"tag_beyond_groups_inserts_nothing", pcre, "(b)", "ab", 0, 1, 1, "<$12>", "<>"},
        SearchCase{"huge_tag_inserts_nothing", pcre, "(b)", "ab", 0, 1, 1, "<$999999999>", "<>"},
        SearchCase{"huge_tag_inserts_nothing_posix", posixExtended, "(b)", "ab", 0, 1, 1, "<$999999999>", "<>"},
        SearchCase{"tag_zero_is_the_match", posixExtended, "b+", "abbc", 0, 1, 2, "[$0]", "[bb]"},
        SearchCase{"tags_with_regex_off_stay_text", literalCase, "b", "ab", 0, 1, 1, "x$1y", "x$1y"},
        SearchCase{"literal_fallback_tag_zero", pcre, "bc", "abc", 0, 1, 2, "<$0$1>", "<bc>", 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SearchEngine, BadExpressionsAreReported)
{
    for (uint16_t style : {0, 1, 2}) {
        editor_test::Recorder recorder;
        editorFlags = efRegularExpressions | efCaseSensitive;
        regexStyle = style;
        regexAlways = 1;
        // Each style gets one broken pattern: "a\(" leaves a group open in basic syntax, and "(a"
        // does so in extended and PCRE. The || stops after the first failure.
        EXPECT_EQ(compileSearch("a\\(", nullptr) == -1 || compileSearch("(a", nullptr) == -1, true) << style;
        ASSERT_FALSE(recorder.boxes.empty()) << style;
        // rfind with position 0 is a prefix test on the first box's text.
        EXPECT_EQ(recorder.boxes[0].rfind("Regular expression error: ", 0), 0u) << recorder.boxes[0];
        uint32_t length;
        // After a failed compile a search finds nothing.
        EXPECT_EQ(runSearch("a(", 2, 0, length), -1);
    }
    releaseSearchEngines();
    editorFlags = 0;
    regexStyle = 0;
    regexAlways = 0;
}

// With regexAlways 0, a word-only pattern runs as a literal and sets the fallback flag. The next
// compile decides anew, so "w.rd" clears it and matches "ward" at 2 with length 4.
TEST(SearchEngine, EachCompileChoosesItsOwnEngine)
{
    editorFlags = efRegularExpressions | efCaseSensitive;
    regexStyle = 2;
    regexAlways = 0;
    ASSERT_EQ(compileSearch("word", nullptr), 0);
    EXPECT_TRUE(editorFlags & efSearchLiteralFallback);
    ASSERT_EQ(compileSearch("w.rd", nullptr), 0);
    EXPECT_FALSE(editorFlags & efSearchLiteralFallback);
    uint32_t length = 0;
    EXPECT_EQ(runSearch("a ward", 6, 0, length), 2);
    EXPECT_EQ(length, 4u);
    releaseSearchEngines();
    editorFlags = 0;
    regexStyle = 0;
}

TEST(SearchEngine, SubMatchesOfAPatternRecord)
{
    // Each group has a start and end pair, and size_t(-1) marks an unset group. Group 0 spans 2..5
    // (length 3), group 1 is unset, and group 2 spans 3..4.
    const size_t offsets[] = {2, 5, size_t(-1), size_t(-1), 3, 4};
    // Group 3 equals the count of 3 and group -1 is negative, so both come back as -1 and 0, like
    // the unset group.
    struct { int n; long start, length; } cases[] = {{0, 2, 3}, {1, -1, 0}, {2, 3, 1}, {3, -1, 0}, {-1, -1, 0}};
    for (auto c : cases) {
        // Preset to 99, so each case proves that both outputs are written even when there is no
        // match.
        long start = 99, length = 99;
        getSubMatch(c.n, start, length, offsets, 3);
        EXPECT_EQ(start, c.start) << c.n;
        EXPECT_EQ(length, c.length) << c.n;
    }
}

TEST(SearchEngine, EmptyPatternMatchesNowhere)
{
    // An empty needle yields -1 rather than a match at offset 0.
    EXPECT_EQ(findTextExact("abc", 3, ""), -1);
    EXPECT_EQ(findTextNoCase("abc", 3, ""), -1);
}

struct Utf8SearchCase {
    Engine engine;
    const char *pattern, *text;
    uint32_t start;
    long offset;
    uint32_t length;
};

// Each search in a UTF-8 locale finds its hit and shows no error.
void expectUtf8Hits(std::initializer_list<Utf8SearchCase> cases)
{
    // One locale object spans all the cases and is left when the function returns.
    Utf8Locale locale;
    for (const Utf8SearchCase &c : cases) {
        editor_test::Recorder recorder;
        configure(c.engine, 1);
        ASSERT_EQ(compileSearch(c.pattern, nullptr), 0) << c.pattern;
        uint32_t length = 0;
        EXPECT_EQ(runSearch(c.text, uint32_t(std::strlen(c.text)), c.start, length), c.offset) << c.pattern << " in " << c.text;
        if (c.offset >= 0)
            EXPECT_EQ(length, c.length) << c.pattern << " in " << c.text;
        EXPECT_TRUE(recorder.boxes.empty()) << c.pattern;
    }
    releaseSearchEngines();
    editorFlags = 0;
    regexStyle = 0;
}

// In a UTF-8 locale a character is compared as one, whatever the style; a byte that is
// not UTF-8, in the text or in the pattern, is the code page 437 character the screen
// shows for it, and never makes a search fail.
TEST(SearchEngine, Utf8CharactersIgnoringCase)
{
    // Hits count UTF-8 bytes: "ä" is 2 bytes, so it is found in "x Ä" at 2 with length 2, and
    // "GRÖßE" is 7 bytes long.
    expectUtf8Hits({
        {literalNoCase, "ä", "x Ä", 0, 2, 2},
        {literalNoCase, "Ä", "x ä", 0, 2, 2},
        {literalNoCase, "ä", "å Î ä", 0, 6, 2},
        {literalNoCase, "größe", "GRÖßE", 0, 0, 7},
        {literalNoCase, "é", "\x82 É", 0, 0, 1},
        {literalNoCase, "θ", "caf\xE9", 0, 3, 1},
        {literalNoCase, "\x84", "é\x8E", 0, 2, 1},
        {posixBasicNoCase, "ä.", "x Äb", 0, 2, 3},
        {pcreNoCase, "ä", "å Ä", 0, 3, 2},
        {pcreNoCase, "Ä", "x ä", 0, 2, 2},
        {pcreNoCase, "Ä", "ä \x84", 0, 0, 2},
        {pcre, "caf\\w\\b", "café", 0, 0, 5},
        {pcre, "caf.", "caf\x82", 0, 0, 4},
        {pcre, ".", "éa", 1, 2, 1},
        {pcre, "\x82", "é\x82", 0, 0, 2},
        {posixExtended, "caf[[:alpha:]]", "caf\xE9", 0, 0, 4},
    });
}

// A stray byte is its glyph and nothing more: the text elsewhere is still searched
// character by character, and a hit takes in the stray byte when its glyph matches.
TEST(SearchEngine, AStrayByteIsTheCharacterTheScreenShows)
{
    expectUtf8Hits({
        {pcreNoCase, "(ärger)", "/* \xA9 1999 */\r\nÄrger", 0, 14, 6},
        {pcre, "\\w+", "\xA9\r\nnaïve", 0, 3, 6},
        {pcre, "na.ve", "caf\xE9 naïve", 0, 5, 6},
        {pcre, "caf.", "naïve caf\xE9", 0, 7, 4},
        {pcre, "caf(?=.)", "ca caf\xE9", 0, 3, 3},
        {pcre, "a..b", "\xA9 aéb", 0, -1, 0},
        {pcre, "\\x{A9}", "é x\xE9", 0, -1, 0},
        {pcre, "\\x{A9}", "\xA9 é", 0, -1, 0},
        {pcre, "\\x{2310}", "\xA9 é", 0, 0, 1},
        {pcre, "\\x{2310}", "é \xA9", 0, 3, 1},
        // The glyph of \xE9 is a letter: the blank is the first run of other characters,
        // before a stray byte and after it.
        {pcre, "\\W+", "caf\xE9 жук", 0, 4, 1},
        {pcre, "\\W+", "жук caf\xE9", 0, 6, 1},
        {pcre, "[^\\w\\r\\n]+", "\xE9жук, жук", 0, 7, 2},
    });
}

// Text that mixes UTF-8 with stray bytes, searched from every kind of place (inside a
// character too): no search fails, every hit lies inside the range, and a letter
// ignoring case is found in either case wherever it stands, a stray byte showing it too.
TEST(SearchEngine, StrayBytesNeverMakeAUtf8SearchFail)
{
    // "\xC3" alone is a lead byte with nothing after it; with the other stray bytes it gives
    // broken sequences in random places.
    const char *pieces[] = {"a", "é", "Ä", "ä", "\x84", "\xC3", " ", "\r\n", "€", "\xA9", "E"};
    const struct {
        Engine engine;
        const char *pattern;
    } searches[] = {{pcreNoCase, "ä"}, {pcreNoCase, "Ä."}, {pcre, "\\w+\\b"}, {pcre, "(é|e)$"},
                    {literalNoCase, "é"}, {posixBasicNoCase, "ä."}};
    Utf8Locale locale;
    editor_test::Recorder recorder;
    std::mt19937 random(40);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int n = int(random() % 12); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        const auto &search = searches[size_t(round) % std::size(searches)];
        configure(search.engine, 1);
        ASSERT_EQ(compileSearch(search.pattern, nullptr), 0);
        // The start can fall inside a multi-byte character, or at the very end when it equals the
        // size.
        const uint32_t start = text.empty() ? 0 : uint32_t(random() % (text.size() + 1));
        uint32_t length = 0;
        const long hit = runSearch(text.data(), uint32_t(text.size()), start, length);
        if (hit >= 0) {
            EXPECT_GE(hit, long(start)) << search.pattern << " in " << text;
            EXPECT_LE(size_t(hit) + length, text.size()) << search.pattern << " in " << text;
        }
        if (std::strcmp(search.pattern, "ä") == 0) {
            // A stray \x84 or \x8E reads as one of them too.
            const GlyphReading reading = glyphReading(text);
            long expected = -1;
            // The expected hit is the first place in the reading, whose source offset is at or
            // after start, where either case of the letter begins; the offset is mapped back
            // through origin.
            for (size_t at = 0; at < reading.text.size() && expected < 0; ++at)
                if (reading.origin[at] >= start &&
                    (reading.text.compare(at, 2, "ä") == 0 || reading.text.compare(at, 2, "Ä") == 0))
                    expected = long(reading.origin[at]);
            EXPECT_EQ(hit, expected) << text;
        }
    }
    EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes.front();
    releaseSearchEngines();
    editorFlags = 0;
    regexStyle = 0;
}

// A walk over a text's hits with one memo finds what fresh searches find, on text
// with stray bytes anywhere or none.
TEST(SearchEngine, AWalkWithAMemoFindsWhatFreshSearchesFind)
{
    // Only the first three pieces are valid UTF-8, so even rounds draw from them alone.
    const char *pieces[] = {"ab", "é", "Ж", "\x84", "\xD0", " ", ". ", "\r\n", "€", "_1"};
    const char *patterns[] = {"\\W+", "[^\\w\\r\\n]+", "\\w+\\b", ".\\x{84}?", "(?<=\\s)\\S"};
    Utf8Locale locale;
    editor_test::Recorder recorder;
    std::mt19937 random(54);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int n = int(random() % 16); n > 0; --n)
            text += pieces[random() % (round % 2 ? std::size(pieces) : 3)]; // every other text valid UTF-8
        configure(pcre, 1);
        const char *pattern = patterns[size_t(round) % std::size(patterns)];
        ASSERT_EQ(compileSearch(pattern, nullptr), 0);
        SearchMemo memo;
        const uint32_t size = uint32_t(text.size());
        for (uint32_t from = 0; from <= size;) {
            uint32_t walked = 0, fresh = 0;
            // The memo carries over from one call to the next within a walk, and every result must
            // match a search made without one.
            const long hit = runSearch(text.data(), size, from, walked, &memo);
            ASSERT_EQ(hit, runSearch(text.data(), size, from, fresh)) << pattern << " in " << text << " from " << from;
            if (hit < 0)
                break;
            EXPECT_EQ(walked, fresh) << pattern << " in " << text;
            // The walk moves past the hit by at least one byte, so an empty hit cannot repeat: a
            // hit at 3 with length 0 goes on from 4.
            from = uint32_t(hit) + std::max<uint32_t>(walked, 1);
        }
    }
    EXPECT_TRUE(recorder.boxes.empty());
    releaseSearchEngines();
    editorFlags = 0;
    regexStyle = 0;
}

TEST(SearchEngine, OutsideAUtf8LocaleBytesAreCodePage437)
{
    Utf8Locale locale(false);
    // Bytes are compared one at a time by their code page 437 case folding, so the pattern is
    // found at byte 3, not at 0.
    EXPECT_EQ(findTextNoCase("Ä å", 5, "ä"), 3) << "a\xA4 folds to \xA5";
    configure(pcreNoCase, 1);
    ASSERT_EQ(compileSearch("ä", nullptr), 0);
    uint32_t length = 0;
    // The PCRE no-case search finds no match for the same pattern in "x Ä" outside a UTF-8 locale.
    EXPECT_EQ(runSearch("x Ä", 4, 0, length), -1);
    releaseSearchEngines();
    editorFlags = 0;
    regexStyle = 0;
}

} // namespace
