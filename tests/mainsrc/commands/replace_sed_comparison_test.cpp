// Replace-all against references: GNU sed for the basic and extended styles, and a
// plain loop over PCRE2 for the Perl-compatible style, on a table of cases and on
// random texts and patterns with anchors (fixed seed; PELIX_SED_CASES sets how many
// random cases each style runs, PELIX_SED_SEED the seed).
//
// The cases keep to the ground where the editor and a line-oriented stream editor mean
// the same thing:
// - texts of a few short lines over a small alphabet (letters, blank, tab), the last
//   line with or without its line end; the editor holds them with CR LF, the references
//   with LF, and the results are compared with the CR LF pairs read as LF;
// - patterns that cannot match a line end: anchors (^ $ \< \> \b, and for PCRE \b \B and
//   look-arounds), literals, ".", bracket expressions, groups, alternation and
//   quantifiers; for PCRE, negated classes leave out CR and LF, and nothing stands for
//   white space or line ends;
// - case-sensitive matching, no back-references in the pattern, no whole-word or
//   comment filter;
// - replacements of literal text, line ends ("\n" in sed), the whole match ($0, "&")
//   and the first group ($1, "\1").
#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/search_engine.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/edit_test_support.h"

using namespace edit_test;

namespace {

enum Style : uint16_t { basic = 0, extended = 1, perl = 2 };

// One part of a replacement, written for each side.
struct Piece {
    const char *editor, *sed;
};
constexpr Piece literalX{"x", "x"}, literalYy{"yy", "yy"}, lineEnd{"\n", "\\n"}, wholeMatch{"$0", "&"},
    firstGroup{"$1", "\\1"};

struct Case {
    Style style;
    std::string text, pattern;
    std::vector<Piece> replacement;
};

std::string editorReplacement(const Case &c)
{
    std::string text;
    for (const Piece &piece : c.replacement)
        text += piece.editor;
    return text;
}

// The text after the editor's replace-all, its line ends read as LF; the undo step
// and the line table are checked on the way.
std::string replacedByEditor(const Case &c, uint32_t options = sfReplaceAll)
{
    EditorPtr editor = makeEditor(c.text);
    const uint32_t savedFlags = editorFlags;
    const uint16_t savedStyle = regexStyle, savedTags = replaceDollarTags;
    editorFlags = (editorFlags & ~uint32_t(efSearchLiteralFallback)) | efRegularExpressions | efCaseSensitive;
    regexStyle = c.style;
    replaceDollarTags = 1;
    searchScope = 0;
    std::string result = "<pattern refused>";
    if (compileSearch(c.pattern.c_str(), editorReplacement(c).c_str()) == 0) {
        editor->replaceFrom(0, false, options);
        result = plain(*editor);
        expectConsistent(*editor);
        editor->handleCommand(cmcUndo);
        EXPECT_EQ(plain(*editor), c.text) << "one undo step";
    }
    editorFlags = savedFlags;
    regexStyle = savedStyle;
    replaceDollarTags = savedTags;
    return result;
}

std::string runSed(Style style, const std::string &input, const std::string &script, const pelix::test::TempDir &dir)
{
    const std::string inputFile = dir.path() + "/text", scriptFile = dir.path() + "/script";
    std::ofstream(inputFile, std::ios::binary) << input;
    std::ofstream(scriptFile, std::ios::binary) << script;
    const std::string command =
        std::string("LC_ALL=C sed ") + (style == extended ? "-E " : "") + "-f " + scriptFile + " " + inputFile;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "<sed did not run>";
    std::string result;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        result.append(chunk, n);
    return pclose(pipe) == 0 ? result : "<sed refused the script>";
}

// What sed makes of cases of one style, in one run: the texts one after the other,
// each behind a separator line no pattern reaches, and each substitution addressed to
// its own text's lines.
std::vector<std::string> replacedBySed(const std::vector<Case> &cases, const pelix::test::TempDir &dir)
{
    static const std::string separator = "@@@@\n";
    std::string input, script;
    uint32_t lines = 0;
    for (const Case &c : cases) {
        input += separator;
        ++lines;
        if (c.text.empty())
            continue;
        // sed leaves out the line end of a last line that had none; here a line end
        // is added and taken away from the result.
        const std::string text = c.text.back() == '\n' ? c.text : c.text + '\n';
        input += text;
        const uint32_t first = lines + 1;
        lines += uint32_t(std::count(text.begin(), text.end(), '\n'));
        script += std::to_string(first) + "," + std::to_string(lines) + "s/" + c.pattern + "/";
        for (const Piece &piece : c.replacement)
            script += piece.sed;
        script += "/g\n";
    }
    const std::string output = runSed(cases.front().style, input, script, dir);
    std::vector<std::string> results;
    for (size_t at = 0; at < output.size();) {
        if (output.compare(at, separator.size(), separator) != 0)
            return std::vector<std::string>(cases.size(), output);
        at += separator.size();
        const size_t next = std::min(output.find(separator, at), output.size());
        std::string result = output.substr(at, next - at);
        const Case &c = cases[results.size()];
        if (!c.text.empty() && c.text.back() != '\n' && !result.empty())
            result.pop_back();
        results.push_back(result);
        at = next;
    }
    results.resize(cases.size(), "<missing from the output of sed>");
    return results;
}

// Replace-all as the editor defines it for PCRE, over the LF text: each search starts
// behind the previous hit, an empty hit right there does not count, and nothing
// matches behind a final line end.
// The answers to the replace prompt, given to each hit in turn.
struct PromptAnswers {
    std::vector<unsigned> answers;
    size_t next = 0;
    unsigned answer() { return next < answers.size() ? answers[next++] : unsigned(answerYes); }
};

std::string replacedByPcreLoop(const Case &c, PromptAnswers *prompt = nullptr)
{
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(c.pattern.c_str()), PCRE2_ZERO_TERMINATED,
                                     PCRE2_MULTILINE, &error, &errorOffset, nullptr);
    if (!code)
        return "<pattern refused>";
    pcre2_match_data *match = pcre2_match_data_create_from_pattern(code, nullptr);
    const std::string &text = c.text;
    const size_t lastPlace = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
    std::string result;
    size_t copied = 0, position = 0, refuseEmptyAt = std::string::npos;
    while (!text.empty() && position <= lastPlace) {
        const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), position, 0, match,
                                   nullptr);
        if (rc < 0)
            break;
        const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(match);
        const size_t start = ovector[0], end = ovector[1];
        if (start > lastPlace)
            break;
        if (start == end && start == refuseEmptyAt) {
            position = start + 1;
            continue;
        }
        const unsigned answer = prompt ? prompt->answer() : unsigned(answerOK);
        if (answer == answerCancel)
            break;
        if (answer == answerOK)
            prompt = nullptr;
        position = refuseEmptyAt = end;
        if (answer == answerNo)
            continue;
        result.append(text, copied, start - copied);
        for (const Piece &piece : c.replacement) {
            const std::string_view name = piece.editor;
            const int group = name == wholeMatch.editor ? 0 : name == firstGroup.editor ? 1 : -1;
            if (group < 0)
                result += piece.editor;
            else if (group < rc && ovector[2 * group] != PCRE2_UNSET)
                result.append(text, ovector[2 * group], ovector[2 * group + 1] - ovector[2 * group]);
        }
        copied = end;
    }
    result.append(text, copied, std::string::npos);
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return result;
}

// A run stops at the first few differences: one is enough to go on with.
constexpr int reportedDifferences = 5;

std::string describe(const Case &c)
{
    std::ostringstream out;
    out << "style " << c.style << ", pattern [" << c.pattern << "], replacement [" << editorReplacement(c)
        << "], text [" << c.text << "]";
    return out.str();
}

// Compares cases of one style with the reference; the number that differ (each
// reported as a test failure).
int compareWithReference(const std::vector<Case> &cases, const pelix::test::TempDir &dir, uint32_t *changed = nullptr)
{
    if (cases.empty())
        return 0;
    std::vector<std::string> expected;
    if (cases.front().style == perl) {
        for (const Case &c : cases)
            expected.push_back(replacedByPcreLoop(c));
    } else {
        // sed tries every addressed command on every line: a run holds a few hundred.
        constexpr size_t perRun = 400;
        for (size_t from = 0; from < cases.size(); from += perRun) {
            const std::vector<Case> run(cases.begin() + from, cases.begin() + std::min(cases.size(), from + perRun));
            const std::vector<std::string> results = replacedBySed(run, dir);
            expected.insert(expected.end(), results.begin(), results.end());
        }
    }
    int differences = 0;
    for (size_t i = 0; i < cases.size() && differences < reportedDifferences; ++i) {
        const std::string got = replacedByEditor(cases[i]);
        EXPECT_EQ(got, expected[i]) << describe(cases[i]);
        differences += got != expected[i];
        if (changed && got != cases[i].text)
            ++*changed;
    }
    return differences;
}

// ---- random cases --------------------------------------------------------------------

class CaseMaker {
public:
    explicit CaseMaker(uint32_t seed) : random(seed) {}

    Case make(Style style)
    {
        Case c{style, text(), {}, {}};
        bool group = false;
        c.pattern = pattern(style, group);
        const int pieces = pick(3);
        for (int i = 0; i < pieces; ++i) {
            const Piece choices[] = {literalX, literalYy, lineEnd, wholeMatch, firstGroup};
            const Piece &piece = choices[pick(group ? 5 : 4)];
            c.replacement.push_back(piece);
        }
        return c;
    }

private:
    int pick(int n) { return int(random() % uint32_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    std::string text()
    {
        static const char alphabet[] = {'a', 'a', 'b', 'b', 'c', ' ', ' ', '\t'};
        std::string result;
        const int lines = 1 + pick(4);
        for (int line = 0; line < lines; ++line) {
            const int length = pick(7);
            for (int i = 0; i < length; ++i)
                result += alphabet[pick(sizeof alphabet)];
            if (line + 1 < lines || chance(50))
                result += '\n';
        }
        return result;
    }

    // One atom of a pattern, perhaps quantified. Groups do not nest: nested
    // quantified groups that can match empty take the POSIX matcher exponential time.
    std::string atom(Style style, bool &group, bool inGroup = false)
    {
        static const char *const posixAtoms[] = {"a", "b", " ", ".", "[ab]", "[^a]", "[[:blank:]]", "ab"};
        static const char *const perlAtoms[] = {"a", "b", " ", ".", "[ab]", "[^a\\r\\n]", "[ \\t]", "ab"};
        std::string result;
        if (!inGroup && chance(15)) {
            const std::string left = atom(style, group, true), right = atom(style, group, true);
            const std::string body = chance(50) && style != basic ? left + "|" + right : left + right;
            result = style == basic ? "\\(" + body + "\\)" : "(" + body + ")";
            group = true;
        } else {
            result = style == perl ? perlAtoms[pick(8)] : posixAtoms[pick(8)];
        }
        static const char *const posixCounts[] = {"*", "\\{1,2\\}"};
        static const char *const extendedCounts[] = {"*", "+", "?", "{1,2}"};
        static const char *const perlCounts[] = {"*", "+", "?", "{1,2}", "*?", "+?"};
        if (chance(35)) {
            if (style == basic)
                result += posixCounts[pick(2)];
            else if (style == extended)
                result += extendedCounts[pick(4)];
            else
                result += perlCounts[pick(6)];
        }
        return result;
    }

    std::string anchor(Style style)
    {
        static const char *const posixAnchors[] = {"\\<", "\\>", "\\b"};
        static const char *const perlAnchors[] = {"\\b", "\\B", "(?<=a)", "(?<!b)", "(?=a)", "(?! )"};
        return style == perl ? perlAnchors[pick(6)] : posixAnchors[pick(3)];
    }

    std::string pattern(Style style, bool &group)
    {
        std::string result;
        if (chance(35))
            result += '^';
        const int parts = 1 + pick(3);
        for (int i = 0; i < parts; ++i)
            result += chance(25) ? anchor(style) : atom(style, group);
        if (chance(25))
            result += '$';
        return result;
    }

    std::mt19937 random;
};

uint32_t fromEnvironment(const char *name, uint32_t otherwise)
{
    const char *value = std::getenv(name);
    return value ? uint32_t(std::strtoul(value, nullptr, 10)) : otherwise;
}

TEST(ReplaceAllComparedWithReferences, Table)
{
    pelix::test::TempDir dir;
    const std::vector<Case> cases = {
        // Anchors see the text as it was: one level of indentation goes.
        {basic, "        x\n    y\n", "^    ", {}},
        {extended, "        x\n    y\n", "^    ", {}},
        {perl, "        x\n    y\n", "^    ", {}},
        {basic, "aaaa\n", "a", {{"b", "b"}}},
        {basic, "aab aa\n", "\\<a", {}},
        {extended, "aab aa\n", "\\ba", {literalX}},
        {perl, "baaa\n", "(?<=b)a", {literalX}},
        // Empty matches: never right behind the previous match, and never behind the
        // final line end.
        {basic, "baaac\n", "a*", {literalX}},
        {extended, "baaac\nb", "(a|)", {literalX}},
        {perl, "baaac\nb", "a*", {literalX}},
        {basic, "ab\n\ncd", "x*", {literalX}},
        {extended, "ab\n", "$", {lineEnd, literalX}},
        {perl, "ab\ncd\n", "^|$", {literalYy}},
        // Replacements that begin with a line end leave the blanks before the hit.
        {basic, "a  b  b\n", "b", {lineEnd, literalX}},
        {perl, "a  b  b", "b", {lineEnd, wholeMatch}},
        {extended, "ab ba\n", "(a)(b)?", {firstGroup, lineEnd, wholeMatch}},
        {basic, "", "^", {literalX}},
    };
    for (Style style : {basic, extended, perl}) {
        std::vector<Case> ofStyle;
        std::copy_if(cases.begin(), cases.end(), std::back_inserter(ofStyle),
                     [&](const Case &c) { return c.style == style; });
        compareWithReference(ofStyle, dir);
    }
}

TEST(ReplaceAllComparedWithReferences, RandomCases)
{
    const uint32_t count = fromEnvironment("PELIX_SED_CASES", 1000);
    CaseMaker maker(fromEnvironment("PELIX_SED_SEED", 39));
    pelix::test::TempDir dir;
    uint32_t compared = 0, changed = 0;
    for (Style style : {basic, extended, perl}) {
        std::vector<Case> cases;
        for (uint32_t i = 0; i < count; ++i)
            cases.push_back(maker.make(style));
        if (compareWithReference(cases, dir, &changed) > 0)
            break;
        compared += count;
    }
    std::printf("%u replace-all cases agreed with the references, %u of them changing the text\n", compared, changed);
}

// With the prompt each replacement is made as it is accepted, and the hits are still
// those of the text as it was: random answers (yes, no, all the rest, stop) give what
// the reference loop gives with the same answers.
PromptAnswers *promptScript = nullptr;

unsigned answerFromScript(int question, ...) { return question == edReplacePrompt ? promptScript->answer() : 11; }

TEST(ReplaceAllComparedWithReferences, PromptedReplacements)
{
    const uint32_t count = fromEnvironment("PELIX_SED_CASES", 1000);
    CaseMaker maker(fromEnvironment("PELIX_SED_SEED", 39) + 1);
    std::mt19937 random(fromEnvironment("PELIX_SED_SEED", 39));
    const TEditorDialog savedDialog = editorDialog;
    editorDialog = answerFromScript;
    int differences = 0;
    for (uint32_t i = 0; i < count && differences < reportedDifferences; ++i) {
        const Case c = maker.make(perl);
        PromptAnswers answers;
        for (int k = 0; k < 12; ++k)
            answers.answers.push_back(random() % 8 == 0 ? unsigned(answerOK) : random() % 20 == 0 ? unsigned(answerCancel)
                                      : random() % 2 ? unsigned(answerYes) : unsigned(answerNo));
        PromptAnswers forReference = answers;
        const std::string expected = replacedByPcreLoop(c, &forReference);
        promptScript = &answers;
        const std::string got = replacedByEditor(c, sfReplaceAll | sfPromptOnReplace);
        EXPECT_EQ(got, expected) << describe(c) << ", answers given " << answers.next;
        differences += got != expected;
    }
    editorDialog = savedDialog;
}

} // namespace
