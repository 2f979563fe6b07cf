// Replace-all in a UTF-8 locale on text that holds stray bytes (bytes that are no part
// of a UTF-8 character), against a reference reading: the text as the C library decodes
// it, each stray byte standing as its code page 437 glyph, searched by a plain loop over
// PCRE2. The editor's result must be the reference's, with the original bytes kept
// wherever no hit covers them and in every "$0".
#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <iterator>
#include <random>
#include <string>

#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/search_engine.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/utf8_locale.h"

using namespace edit_test;

namespace {

enum class Engine { literal, posixExtended, pcre };

struct Replace {
    Engine engine;
    bool ignoreCase;
    const char *pattern;
    const char *replacement; // "$0" stands for the whole hit
    const char *reference;   // the pattern for the reference's PCRE2
};

const Replace replaces[] = {
    {Engine::pcre, false, "\\W+", " ", "\\W+"},
    {Engine::pcre, false, "[^\\w\\r\\n]+", " ", "[^\\w\\r\\n]+"},
    {Engine::pcre, false, "\\w+", "<$0>", "\\w+"},
    {Engine::pcre, false, "caf.", "<$0>", "caf."},
    {Engine::pcre, true, "жук", "[$0]", "жук"},
    {Engine::literal, true, "é", "E", "é"},
    {Engine::literal, false, "ab", "{}", "ab"},
    {Engine::posixExtended, false, "[[:alpha:]]+", "<$0>", "[[:alpha:]]+"},
};

std::string replacedByEditor(const std::string &text, const Replace &r)
{
    EditorPtr editor = makeEditor(text);
    const uint32_t savedFlags = editorFlags;
    editorFlags &= ~uint32_t(efSearchLiteralFallback | efRegularExpressions | efCaseSensitive);
    if (r.engine != Engine::literal)
        editorFlags |= efRegularExpressions;
    if (!r.ignoreCase)
        editorFlags |= efCaseSensitive;
    regexStyle = r.engine == Engine::pcre ? 2 : 1;
    regexAlways = 1;
    replaceDollarTags = 1;
    searchScope = 0;
    std::string result = "<pattern refused>";
    if (compileSearch(r.pattern, r.replacement) == 0) {
        editor->replaceFrom(0, false, sfReplaceAll);
        result.assign(editor->buffer, editor->bufLen);
        expectConsistent(*editor);
    }
    releaseSearchEngines();
    editorFlags = savedFlags;
    regexStyle = 0;
    regexAlways = 0;
    replaceDollarTags = 0;
    return result;
}

// Every hit of the reference pattern in the glyph reading, replaced; none of the
// patterns matches an empty text.
std::string replacedByReference(const std::string &text, const Replace &r)
{
    const GlyphReading reading = glyphReading(text);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_compile_context *context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_CRLF);
    const std::string pattern = r.engine == Engine::literal ? "\\Q" + std::string(r.reference) + "\\E" : r.reference;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | (r.ignoreCase ? PCRE2_CASELESS : 0),
                                     &error, &errorOffset, context);
    pcre2_compile_context_free(context);
    pcre2_match_data *match = pcre2_match_data_create_from_pattern(code, nullptr);
    std::string result;
    size_t copied = 0; // of the text
    for (size_t from = 0; from <= reading.text.size();) {
        if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(reading.text.data()), reading.text.size(), from, 0, match,
                        nullptr) < 0)
            break;
        const PCRE2_SIZE *hit = pcre2_get_ovector_pointer(match);
        const size_t begin = reading.origin[hit[0]], end = reading.origin[hit[1]];
        result.append(text, copied, begin - copied);
        for (const char *p = r.replacement; *p; ++p) {
            if (p[0] == '$' && p[1] == '0')
                result.append(text, begin, end - begin), ++p;
            else
                result += *p;
        }
        copied = end;
        from = hit[1];
    }
    result.append(text, copied);
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return result;
}

// The two reported texts: Russian prose with one stray byte at its end or its start.
TEST(ReplaceStrayBytes, OneStrayByteLeavesTheRestOfTheTextToItsCharacters)
{
    Utf8Locale locale;
    editor_test::Recorder recorder;
    const std::string prose = "Мороз и солнце; день чудесный!\r\nЕщё ты дремлешь, друг прелестный.\r\n";
    const std::string words = "Мороз и солнце день чудесный Ещё ты дремлешь друг прелестный ";
    const Replace &nonWords = replaces[0];
    EXPECT_EQ(replacedByEditor(prose + "caf\xE9", nonWords), words + "caf\xE9");
    EXPECT_EQ(replacedByEditor("caf\xE9\r\n" + prose, nonWords), "caf\xE9 " + words);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST(ReplaceStrayBytes, RandomTextsReplaceAsTheirGlyphReadingDoes)
{
    const char *pieces[] = {"ab", "Жук", "жук", "é", "É", "а", " ", ", ", "\r\n", "_1", "caf", "\xE9", "\x84",
                            "\x82", "\x90", "\xD0", "\xC3", "\xFF", "\xA9"};
    Utf8Locale locale;
    editor_test::Recorder recorder;
    std::mt19937 random(61);
    for (int round = 0; round < 1600; ++round) {
        std::string text;
        for (int n = int(random() % 14); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        const Replace &r = replaces[size_t(round) % std::size(replaces)];
        ASSERT_EQ(replacedByEditor(text, r), replacedByReference(text, r)) << r.pattern << " in \"" << text << '"';
    }
    EXPECT_TRUE(recorder.boxes.empty());
}

} // namespace
