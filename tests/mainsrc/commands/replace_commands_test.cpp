#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <deque>
#include <random>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/text/search_engine.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/utf8_locale.h"

using namespace edit_test;

namespace {

// Answers the find and replace questions like a user filling the dialogs.
struct ScriptedUser {
    static inline std::string find, replaceWith;
    static inline uint32_t options = 0;
    static inline unsigned dialogAnswer = 10;
    static inline std::deque<unsigned> promptAnswers;
    static inline std::vector<int> asked;

    static unsigned answer(int question, ...)
    {
        asked.push_back(question);
        va_list args;
        va_start(args, question);
        unsigned result = 11;
        if (question == edFind) {
            auto *record = va_arg(args, FindDialogRecord *);
            std::snprintf(record->text, sizeof record->text, "%s", find.c_str());
            record->options = options;
            record->origin = 1;
            result = dialogAnswer;
        } else if (question == edReplace) {
            auto *record = va_arg(args, ReplaceDialogRecord *);
            std::snprintf(record->text, sizeof record->text, "%s", find.c_str());
            std::snprintf(record->newText, sizeof record->newText, "%s", replaceWith.c_str());
            record->options = options;
            record->origin = 1;
            result = dialogAnswer;
        } else if (question == edReplacePrompt && !promptAnswers.empty()) {
            result = promptAnswers.front();
            promptAnswers.pop_front();
        }
        va_end(args);
        return result;
    }
};

class ReplaceCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = editorDialog;
        savedFlags = editorFlags;
        editorDialog = ScriptedUser::answer;
        ScriptedUser::asked.clear();
        ScriptedUser::promptAnswers.clear();
        ScriptedUser::dialogAnswer = 10;
        searchScope = 0;
    }
    void TearDown() override
    {
        editorDialog = saved;
        editorFlags = savedFlags;
    }
    void user(const char *find, const char *with, uint32_t options)
    {
        ScriptedUser::find = find;
        ScriptedUser::replaceWith = with;
        ScriptedUser::options = options;
    }
    // Replaces every hit of the regular expression `find` in the given regex style, as
    // the replace-all button does; the style in force before is given back.
    void replaceAllRegex(TCEditor &editor, uint16_t style, const char *find, const char *with)
    {
        const uint16_t savedStyle = regexStyle;
        regexStyle = style;
        user(find, with, efRegularExpressions);
        ScriptedUser::dialogAnswer = 12;
        editor.handleCommand(cmcReplace);
        regexStyle = savedStyle;
    }
    TEditorDialog saved;
    uint32_t savedFlags;
};

TEST_F(ReplaceCommands, ReplaceAllIsOneUndoStep)
{
    EditorPtr editor = makeEditor("foo x foo\nfoo   \nend");
    user("foo", "longer", 0);
    ScriptedUser::dialogAnswer = 12; // the replace-all button
    editor->handleCommand(cmcReplace);
    EXPECT_EQ(plain(*editor), "longer x longer\nlonger   \nend");
    // Replacing all ends on a failed search without asking question 8.
    EXPECT_EQ(ScriptedUser::asked, std::vector<int>{edReplace});
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "foo x foo\nfoo   \nend");
}

TEST_F(ReplaceCommands, TheBlanksBeforeAHitAtALineEndStay)
{
    EditorPtr editor = makeEditor("a x\nb");
    user("x", "y", 0);
    editor->handleCommand(cmcReplace);
    EXPECT_EQ(plain(*editor), "a y\nb");
}

TEST_F(ReplaceCommands, PromptAnswers)
{
    EditorPtr editor = makeEditor("t t t t");
    user("t", "R", sfPromptOnReplace);
    ScriptedUser::dialogAnswer = 12;
    ScriptedUser::promptAnswers = {12, 13, 12, 11}; // yes, skip, yes, stop
    editor->handleCommand(cmcReplace);
    EXPECT_EQ(plain(*editor), "R t R t");
    EXPECT_TRUE(editorFlags & sfPromptOnReplace); // restored after the operation
}

TEST_F(ReplaceCommands, FindHonoursWholeWordsAndReportsAFailure)
{
    EditorPtr editor = makeEditor("food foo");
    user("foo", "", sfWholeWords);
    editor->handleCommand(cmcFind);
    EXPECT_EQ(editor->lineMarkStart, 5u);
    EXPECT_EQ(editor->lineMarkEnd, 8u);
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{5, 0}));
    user("nothing", "", 0);
    editor->handleCommand(cmcFind);
    EXPECT_EQ(ScriptedUser::asked.back(), edSearchFailed);
}

TEST_F(ReplaceCommands, RegularExpressionsRespectTheLineEnds)
{
    struct Case {
        uint16_t style;
        const char *find, *with, *expected;
    };
    for (const Case &c : {Case{0, "$", ";", "a;\nb ;\nc;"}, Case{2, "$", ";", "a;\nb ;\nc;"},
                          Case{1, "[[:space:]]+$", "", "a\nb\nc"}, Case{2, "\\s+$", "", "a\nb\nc"},
                          Case{1, "[ \t]+$", "", "a\nb\nc"}, Case{2, "[ \t]+$", "", "a\nb\nc"}}) {
        EditorPtr editor = makeEditor("a\nb \nc");
        editor->DontPurgeSpaces = true;
        replaceAllRegex(*editor, c.style, c.find, c.with);
        EXPECT_EQ(plain(*editor), c.expected) << c.find << " style " << c.style;
        expectConsistent(*editor);
    }
}

// Patterns that can match an empty string: each line is replaced as a stream editor
// replaces it, and the place behind a final line end is no line.
TEST_F(ReplaceCommands, EmptyMatchesInEveryRegexStyle)
{
    struct Case {
        const char *find, *basic, *extended;
    };
    for (const Case &c : {Case{"$", "ab!\na!", "ab!\na!"}, Case{"^", "!ab\n!a", "!ab\n!a"},
                          Case{"x*", "!a!b!\n!a!", "!a!b!\n!a!"}, Case{"a|", "ab\na", "!b!\n!"}}) {
        for (uint16_t style : {0, 1, 2}) {
            for (const char *ending : {"\n", ""}) {
                const std::string original = std::string("ab\na") + ending;
                EditorPtr editor = makeEditor(original);
                replaceAllRegex(*editor, style, c.find, "!");
                const std::string expected = std::string(style == 0 ? c.basic : c.extended) + ending;
                EXPECT_EQ(plain(*editor), expected) << c.find << " style " << style << " ending " << *ending;
                expectConsistent(*editor);
                editor->handleCommand(cmcUndo);
                EXPECT_EQ(plain(*editor), original) << c.find << " style " << style;
            }
        }
    }
}

TEST_F(ReplaceCommands, AnEmptyMatchBehindAConsumedTextIsReplaced)
{
    EditorPtr editor = makeEditor("aaa\n");
    replaceAllRegex(*editor, 2, "a\\K", "!");
    EXPECT_EQ(plain(*editor), "a!a!a!\n");
}

// A hit whose replacement the text cannot take (two lines too long to join) is passed
// over, and the replace-all ends.
TEST_F(ReplaceCommands, AHitThatCannotBeReplacedIsPassedOver)
{
    EditorPtr editor = makeEditor(std::string(40000, 'a') + "\n" + std::string(40000, 'b') + "\nc\nd");
    replaceAllRegex(*editor, 2, "\\r\\n", "");
    EXPECT_EQ(plain(*editor), std::string(40000, 'a') + "\n" + std::string(40000, 'b') + "cd");
    expectConsistent(*editor);
}

TEST_F(ReplaceCommands, AnEmptyMatchDoesNotLoopForever)
{
    EditorPtr editor = makeEditor("ab\ncd");
    user("^", "> ", efRegularExpressions);
    ScriptedUser::dialogAnswer = 12;
    editor->handleCommand(cmcReplace);
    EXPECT_EQ(plain(*editor).substr(0, 4), "> ab");
}

// Replace-all matches as a stream editor does: every search runs on the text as the
// command found it, so anchors, word boundaries and look-behinds never see a
// replacement, and a replacement's line end leaves the blanks before the hit alone.
TEST_F(ReplaceCommands, ReplaceAllMatchesTheOriginalText)
{
    struct Case {
        uint16_t style;
        const char *text, *find, *with, *expected;
    };
    for (const Case &c : {
             Case{0, "        x\n    y\n", "^    ", "", "    x\ny\n"},
             Case{1, "        x\n    y\n", "^    ", "", "    x\ny\n"},
             Case{2, "        x\n    y\n", "^    ", "", "    x\ny\n"},
             Case{0, "aab aa", "\\<a", "", "ab a"},
             Case{1, "aab aa", "\\ba", "", "ab a"},
             Case{2, "aab aa", "\\ba", "", "ab a"},
             Case{2, "baaa", "(?<=b)a", "", "baa"},
             Case{2, "baaa", "(?<![a-z])b|(?<=b)a", "x", "xxaa"},
             Case{0, "a  b  b", "b", "\nB", "a  \nB  \nB"},
             Case{2, "a  b  b", "b", "\nB", "a  \nB  \nB"},
         }) {
        EditorPtr editor = makeEditor(c.text);
        replaceAllRegex(*editor, c.style, c.find, c.with);
        EXPECT_EQ(plain(*editor), c.expected) << c.find << " style " << c.style;
        expectConsistent(*editor);
        editor->handleCommand(cmcUndo);
        EXPECT_EQ(plain(*editor), c.text) << "one undo step: " << c.find;
    }
}

// Sub-matches that hold one half of a line end, and replacement texts with bare CRs
// or LFs, still leave whole CR LF pairs: each bare one becomes a line end.
TEST_F(ReplaceCommands, ReplacementsWriteWholeLineEnds)
{
    struct Case {
        const char *find, *with, *expected;
    };
    const uint16_t savedTags = replaceDollarTags;
    replaceDollarTags = 1;
    for (const Case &c : {Case{"a(\\r)(\\n)b", "$2$1", "x\n\ny\nab"}, Case{"a(\\r)\\nb", "[$1]", "x[\n]y\nab"},
                          Case{"y", "\r", "xa\nb\n\nab"}, Case{"y", "1\n2\r\n3\r", "xa\nb1\n2\n3\n\nab"}}) {
        EditorPtr editor = makeEditor("xa\nby\nab");
        replaceAllRegex(*editor, 2, c.find, c.with);
        EXPECT_EQ(plain(*editor), c.expected) << c.find << " -> " << c.with;
        expectConsistent(*editor);
    }
    replaceDollarTags = savedTags;
    // A literal half of a line end is no hit.
    EditorPtr editor = makeEditor("a\nb");
    user("\r", "x", 0);
    ScriptedUser::dialogAnswer = 12;
    editor->handleCommand(cmcReplace);
    EXPECT_EQ(plain(*editor), "a\nb");
    expectConsistent(*editor);
}

// Replace once, then Search Again, replaces the next hit: the byte behind a
// replacement is searched too.
TEST_F(ReplaceCommands, SearchAgainAfterAReplacementGoesOnBehindIt)
{
    EditorPtr editor = makeEditor("aaaa");
    user("a", "b", 0);
    editor->handleCommand(cmcReplace);
    EXPECT_EQ(plain(*editor), "baaa");
    for (int i = 0; i < 3; ++i)
        editor->handleCommand(cmcSearchAgain);
    EXPECT_EQ(plain(*editor), "bbbb");
    // After a find the cursor stands on the hit, and Search Again goes past it.
    EditorPtr found = makeEditor("a a");
    user("a", "", 0);
    found->handleCommand(cmcFind);
    found->handleCommand(cmcSearchAgain);
    EXPECT_EQ(found->lineMarkStart, 2u);
}

// A replacement that leaves its hit as it was still puts the cursor behind it, with
// and without the prompt, so Search Again goes on to the next hit.
TEST_F(ReplaceCommands, AnUnchangedHitIsPassedLikeAReplacedOne)
{
    for (uint32_t prompt : {0u, uint32_t(sfPromptOnReplace)}) {
        EditorPtr editor = makeEditor("ab x x");
        user("x", "x", prompt);
        ScriptedUser::promptAnswers = {12, 12}; // yes, yes
        editor->handleCommand(cmcReplace);
        EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{4, 0})) << prompt;
        EXPECT_EQ(editor->lineMarkStart, 3u) << prompt;
        EXPECT_EQ(editor->lineMarkEnd, 4u) << prompt;
        editor->handleCommand(cmcSearchAgain);
        EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{6, 0})) << prompt;
        EXPECT_EQ(editor->lineMarkStart, 5u) << prompt;
        EXPECT_EQ(plain(*editor), "ab x x") << prompt;
    }
}

// With the prompt, each replacement shows at once and the hits are those of the
// original text; answering "all" replaces the rest in one go.
TEST_F(ReplaceCommands, PromptedReplacementsFollowTheOriginalText)
{
    EditorPtr editor = makeEditor("  a\n  b\n  c\n  d");
    user("^ ", "", uint32_t(efRegularExpressions) | sfPromptOnReplace);
    ScriptedUser::dialogAnswer = 12;
    ScriptedUser::promptAnswers = {12, 13, 10}; // yes, skip, all the rest
    editor->handleCommand(cmcReplace);
    EXPECT_EQ(plain(*editor), " a\n  b\n c\n d");
    EXPECT_TRUE(ScriptedUser::promptAnswers.empty());
    expectConsistent(*editor);
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "  a\n  b\n  c\n  d");
}

// Marked lines and bookmarks keep their places across the lines a replace-all adds
// and removes; the selection it worked in covers the replaced text.
TEST_F(ReplaceCommands, ReplaceAllKeepsMarksAndTheSelection)
{
    EditorPtr editor = makeEditor("a\nb\n  a a\nb\nc");
    editor->bookmarks[1] = at(*editor, 3, 0); // the second "b"
    editor->bookmarks[2] = at(*editor, 2, 1);
    editor->setSelect(at(*editor, 1, 0), at(*editor, 4, 0), false);
    TestMarks marks(*editor, {0, 2, 3, 4});
    searchScope = 1;
    replaceAllRegex(*editor, 2, "a", "\nz");
    EXPECT_EQ(plain(*editor), "a\nb\n  \nz \nz\nb\nc");
    EXPECT_EQ((std::vector<uint32_t>{marks.line(0), marks.line(1), marks.line(2), marks.line(3)}),
              (std::vector<uint32_t>{0, 2, 5, 6}));
    EXPECT_EQ(editor->bookmarks[1], at(*editor, 5, 0));
    EXPECT_EQ(editor->bookmarks[2], at(*editor, 2, 1));
    EXPECT_EQ(editor->blockStart, at(*editor, 1, 0));
    EXPECT_EQ(editor->blockEnd, at(*editor, 6, 0));
    expectConsistent(*editor);
    searchScope = 0;

    // A line taken away whole loses its mark; the lines behind it move up.
    EditorPtr joined = makeEditor("a\nb\nc\nb\nd");
    TestMarks joinedMarks(*joined, {1, 2, 3, 4});
    replaceAllRegex(*joined, 2, "^b\\r\\n", "");
    EXPECT_EQ(plain(*joined), "a\nc\nd");
    EXPECT_EQ((std::vector<uint32_t>{joinedMarks.line(0), joinedMarks.line(1), joinedMarks.line(2),
                                     joinedMarks.line(3)}),
              (std::vector<uint32_t>{UINT32_MAX, 1, UINT32_MAX, 2}));
    expectConsistent(*joined);
}

// An empty selection follows the replacements as a bookmark does: it stays empty and
// never lands between a CR and its LF, also where a hit next to a line end grows or
// where an empty match inserts at its place.
TEST_F(ReplaceCommands, AnEmptySelectionFollowsReplaceAll)
{
    struct Case {
        const char *text, *find, *with;
        uint32_t line, byte;           // the empty selection and a bookmark, before
        const char *expected;
        uint32_t newLine, newByte;     // both, after
    };
    for (const Case &c : {Case{"\n\n", "x*", ";", 1, 0, ";\n;\n", 1, 0},
                          Case{"ab\ncd", "b", "\nX", 0, 2, "a\nX\ncd", 1, 1},
                          Case{"ab\ncd", "b\\r\\n", "", 1, 0, "acd", 0, 1},
                          Case{"ab\ncd\n", "$", "!", 0, 2, "ab!\ncd!\n", 0, 2}}) {
        EditorPtr editor = makeEditor(c.text);
        const uint32_t place = at(*editor, c.line, c.byte);
        editor->setSelect(place, place, false);
        editor->bookmarks[0] = place;
        replaceAllRegex(*editor, 2, c.find, c.with);
        EXPECT_EQ(plain(*editor), c.expected) << c.find;
        const uint32_t expected = at(*editor, c.newLine, c.newByte);
        EXPECT_EQ(editor->blockStart, expected) << c.find;
        EXPECT_EQ(editor->blockEnd, expected) << c.find;
        EXPECT_EQ(editor->bookmarks[0], expected) << c.find;
        expectConsistent(*editor);
    }
}

TEST(ProfileEditor, NeedsAThousandLinesAndRestoresTheView)
{
    editor_test::Recorder recorder;
    EditorPtr small = makeEditor("a\nb");
    small->handleCommand(cmcProfileEditor);
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "line\n";
    EditorPtr editor = makeEditor(text);
    editor->gotoPosition(0, 5, false);
    editor->delta.y = 3;
    editor->handleCommand(cmcProfileEditor);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0], "Use a file with 1000 lines or more for that");
    EXPECT_EQ(recorder.boxes[1].rfind("Time: ", 0), 0u);
    EXPECT_EQ(editor->delta.y, 3);
}

TEST_F(ReplaceCommands, ATemporaryCopyHoldsTheWholeText)
{
    EditorPtr editor = makeEditor("one\ntwo");
    const std::string name = editor->writeTempCopy();
    ASSERT_FALSE(name.empty());
    FILE *file = std::fopen(name.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char text[32] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 8u);
    std::fclose(file);
    std::remove(name.c_str());
    EXPECT_STREQ(text, "one\r\ntwo");
}

// In a UTF-8 locale a letter of the locale is a word character, before the hit and
// after it; bytes that are no UTF-8 keep their code page class.
TEST_F(ReplaceCommands, WholeWordsKnowTheLettersOfAUtf8Locale)
{
    struct Case {
        const char *text, *find;
        long hit; // -1: none
    };
    const Case cases[] = {
        {"café caf", "caf", 6}, {"grün gr", "gr", 6},   {"naïve na", "na", 7},
        {"éte te", "te", 5},    {"\x82" "ab ab", "ab", 4}, {"x caf\xC3", "caf", 2},
        {"€caf €", "caf", 3},   {"π2 π", "π", 4},
    };
    Utf8Locale locale;
    for (const Case &c : cases) {
        EditorPtr editor = makeEditor(c.text);
        user(c.find, "", sfWholeWords | efCaseSensitive);
        editor->handleCommand(cmcFind);
        if (c.hit < 0)
            EXPECT_EQ(ScriptedUser::asked.back(), edSearchFailed) << c.text;
        else
            EXPECT_EQ(editor->lineMarkStart, uint32_t(c.hit)) << c.text;
    }
}

// Replaces every hit inside [from, to) in the given style, as a macro's replace in the
// selection does.
void replaceAllInRange(TCEditor &editor, uint16_t style, const char *find, const char *with, uint32_t from,
                       uint32_t to)
{
    const uint16_t savedStyle = regexStyle;
    regexStyle = style;
    editorFlags = efRegularExpressions | efCaseSensitive;
    ASSERT_EQ(compileSearch(find, with), 0) << find;
    editor.blockStart = from;
    editor.blockEnd = to;
    editor.selHidden = false;
    editor.replaceFrom(from, true, sfReplaceAll);
    regexStyle = savedStyle;
}

// A character the end of the selection cuts is left whole, by every engine.
TEST_F(ReplaceCommands, ACharacterTheSelectionEndCutsStaysWhole)
{
    struct Case {
        uint16_t style;
        const char *text, *find;
        uint32_t from, to;
        const char *expected;
    };
    Utf8Locale locale;
    for (const Case &c : {
             Case{2, "ä€x", ".", 0, 4, "x€x"},
             Case{2, "aé b", ".", 0, 2, "xé b"},
             Case{2, "aé b", "[^ ]+", 0, 2, "xé b"},
             Case{2, "aé b", ".", 0, 3, "xx b"},
             Case{1, "ä€x", ".", 0, 4, "x€x"},
             Case{2, "ä€x", "\\W", 0, 4, "ä€x"},
         }) {
        EditorPtr editor = makeEditor(c.text);
        replaceAllInRange(*editor, c.style, c.find, "x", c.from, c.to);
        EXPECT_EQ(plain(*editor), c.expected) << c.find << " on [" << c.from << "," << c.to << ") of " << c.text;
    }
    releaseSearchEngines();
}

// Replacing in any range of UTF-8 text, whatever the range cuts, leaves UTF-8 text.
TEST_F(ReplaceCommands, ReplacingInAnyRangeOfUtf8TextLeavesUtf8)
{
    const char *pieces[] = {"a", "ä", "€", "\xF0\x9D\x84\x9E", " ", "\n", "Ж", "_"};
    const struct {
        uint16_t style;
        const char *find, *with;
    } replaces[] = {{2, ".", "x"}, {2, "\\W+", "-"}, {2, "[^a]", ""}, {2, "..?", "yz"}, {1, ".", "x"},
                    {0, "[^a]", "é"}, {2, "(?<=.)", "|"}};
    Utf8Locale locale;
    std::mt19937 random(54);
    for (int round = 0; round < 600; ++round) {
        std::string text;
        for (int n = int(random() % 10); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        EditorPtr editor = makeEditor(text);
        const uint32_t size = editor->bufLen;
        uint32_t from = uint32_t(random() % (size + 1)), to = uint32_t(random() % (size + 1));
        if (from > to)
            std::swap(from, to);
        const auto &r = replaces[size_t(round) % std::size(replaces)];
        replaceAllInRange(*editor, r.style, r.find, r.with, from, to);
        EXPECT_TRUE(isValidUtf8(editor->buffer, editor->bufLen))
            << r.find << " on [" << from << "," << to << ") of " << text << " gave " << plain(*editor);
        expectConsistent(*editor);
    }
    releaseSearchEngines();
}

} // namespace
