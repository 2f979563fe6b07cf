#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/utf8_locale.h"
#include "tvision/utf8_text.h"

using namespace edit_test;

namespace {

void run(TCEditor &editor, ushort command) { editor.handleCommand(command); }

TEST(CaseConversion, EachKindAndItsUndoAndRedo)
{
    struct Case {
        ushort command;
        const char *expected;
    };
    for (const Case &c : {Case{cmcToUpper, "[ABC DEF 1A.]"}, Case{cmcToLower, "[abc def 1a.]"},
                          Case{cmcInvertCase, "[ABC dEF 1a.]"}, Case{cmcAltCase, "[AbC dEf 1A.]"}}) {
        EditorPtr editor = makeEditor("x[abc Def 1A.]y");
        editor->blockStart = 1;
        editor->blockEnd = 14;
        run(*editor, c.command);
        EXPECT_EQ(plain(*editor), std::string("x") + c.expected + "y") << c.command;
        EXPECT_TRUE(editor->modified);
        run(*editor, cmcUndo);
        EXPECT_EQ(plain(*editor), "x[abc Def 1A.]y") << c.command;
        run(*editor, cmcRedo);
        EXPECT_EQ(plain(*editor), std::string("x") + c.expected + "y") << c.command;
    }
}

TEST(CaseConversion, NeedsAVisibleSelection)
{
    EditorPtr editor = makeEditor("abc");
    editor->blockStart = 0;
    editor->blockEnd = 3;
    editor->selHidden = true;
    run(*editor, cmcToUpper);
    EXPECT_EQ(plain(*editor), "abc");
}

std::string convertedSelection(const std::string &text, ushort command)
{
    EditorPtr editor = makeEditor(text);
    editor->blockStart = 0;
    editor->blockEnd = uint32_t(text.size());
    run(*editor, command);
    return plain(*editor);
}

// In a UTF-8 locale a character changes case as the locale maps it, when its other
// case has its length; bytes that are no UTF-8 go through the code page's tables.
TEST(CaseConversion, Utf8CharactersFollowTheLocale)
{
    struct Case {
        ushort command;
        const char *text, *expected;
    };
    const Case cases[] = {
        {cmcToUpper, "printf(\"Ä ä Ç ç Ð € größe\");", "PRINTF(\"Ä Ä Ç Ç Ð € GRÖßE\");"},
        {cmcToLower, "Ä ä Ç ç Ð € GRÖßE ǅ", "ä ä ç ç ð € größe ǆ"},
        {cmcInvertCase, "Ä ä Ð ð ß ı", "ä Ä ð Ð ß ı"},
        {cmcAltCase, "äbç € éfg", "ÄbÇ € éFg"},
        {cmcToUpper, "caf\x82 \xC3 é\xA9", "CAF\x90 \xC3 É\xA9"},
    };
    Utf8Locale locale;
    for (const Case &c : cases) {
        EditorPtr editor = makeEditor(c.text);
        editor->blockStart = 0;
        editor->blockEnd = uint32_t(std::strlen(c.text));
        run(*editor, c.command);
        EXPECT_EQ(plain(*editor), c.expected) << c.text;
        run(*editor, cmcUndo);
        EXPECT_EQ(plain(*editor), c.text);
        run(*editor, cmcRedo);
        EXPECT_EQ(plain(*editor), c.expected) << c.text;
    }
}

// A character the selection cuts at either edge keeps its bytes; the others convert.
TEST(CaseConversion, ACharacterCutByTheSelectionStaysWhole)
{
    struct Case {
        ushort command;
        uint32_t start, end;
        const char *expected;
    };
    const char *text = "\xC3\xA4\xE2\x82\xACx\xC3\xA4"; // "ä€xä"
    const Case cases[] = {
        {cmcToUpper, 1, 8, "ä€XÄ"},
        {cmcToUpper, 3, 8, "ä€XÄ"},
        {cmcToUpper, 0, 4, "Ä€xä"},
        {cmcToUpper, 0, 7, "Ä€Xä"},
        {cmcToUpper, 1, 2, "ä€xä"},
        {cmcInvertCase, 4, 8, "ä€XÄ"},
        {cmcAltCase, 1, 8, "ä€Xä"},
    };
    Utf8Locale locale;
    for (const Case &c : cases) {
        EditorPtr editor = makeEditor(text);
        editor->blockStart = c.start;
        editor->blockEnd = c.end;
        run(*editor, c.command);
        EXPECT_EQ(plain(*editor), c.expected) << c.command << " on " << c.start << ".." << c.end;
        run(*editor, cmcUndo);
        EXPECT_EQ(plain(*editor), text);
    }
}

// Every character of the Basic Multilingual Plane, alone, converts as the locale
// maps it.
TEST(CaseConversion, EveryCharacterAsTheLocaleMapsIt)
{
    Utf8Locale locale;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const std::string text = encodeUtf8(c);
        ASSERT_EQ(convertedSelection(text, cmcToUpper), localeCaseOf(text, true)) << std::hex << unsigned(c);
        ASSERT_EQ(convertedSelection(text, cmcToLower), localeCaseOf(text, false)) << std::hex << unsigned(c);
    }
}

TEST(CaseConversion, OutsideAUtf8LocaleBytesAreCodePage437)
{
    Utf8Locale locale(false);
    EXPECT_EQ(convertedSelection("ä", cmcToUpper), "\xC3\xA5");
}

// Toggling the case under the cursor and changing a rectangle's case treat a
// character as one too.
TEST(CaseConversion, CursorCharacterAndRectangleInUtf8)
{
    Utf8Locale locale;
    EditorPtr editor = makeEditor("xäy");
    editor->cursorX = 1;
    run(*editor, cmcToggleCharCase);
    EXPECT_EQ(plain(*editor), "xÄy");
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), "xäy");

    editor = makeEditor("aäb\nxçdé");
    editor->rectX1 = 1;
    editor->rectY1 = 0;
    editor->rectX2 = 4;
    editor->rectY2 = 1;
    editor->rectHidden = false;
    run(*editor, cmcSelRectToUpper);
    EXPECT_EQ(plain(*editor), "aÄB\nxÇDé");
}

// A rectangle whose edges cut characters changes the case of the whole ones inside it
// and leaves the cut ones as they were: the text stays UTF-8, and undo gives it back.
TEST(CaseConversion, ARectangleLeavesTheCharactersItsEdgesCutWhole)
{
    Utf8Locale locale;
    EditorPtr editor = makeEditor("äöü\néxéé");
    editor->rectX1 = 1; // inside ä, and inside the first é
    editor->rectY1 = 0;
    editor->rectX2 = 5; // inside ü, and behind the second é
    editor->rectY2 = 1;
    editor->rectHidden = false;
    run(*editor, cmcSelRectToUpper);
    EXPECT_EQ(plain(*editor), "äÖü\néXÉé");

    // No tab or blank: a tab becomes blanks, and blanks at a line end go.
    const char *pieces[] = {"a", "ä", "€", "\xF0\x9D\x84\x9E", ".", "ж", "ǅ", "ß"};
    std::mt19937 random(54);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (int n = int(random() % 14); n > 0; --n)
            text += random() % 6 == 0 ? "\n" : pieces[random() % std::size(pieces)];
        editor = makeEditor(text);
        editor->rectX1 = int32_t(random() % 12);
        editor->rectX2 = editor->rectX1 + 1 + int32_t(random() % 10);
        editor->rectY1 = int32_t(random() % (editor->lastLine + 1));
        editor->rectY2 = editor->rectY1 + int32_t(random() % 3);
        editor->rectHidden = false;
        const std::string before = plain(*editor);
        const bool upper = round % 2;
        run(*editor, upper ? cmcSelRectToUpper : cmcSelRectToLower);
        // Each character is as it was or in the asked case.
        const std::string after = plain(*editor);
        ASSERT_EQ(after.size(), before.size()) << text;
        const TextCharacters chars(true);
        for (size_t i = 0; i < before.size();) {
            const size_t n = size_t(chars.lengthAt(before.data() + i, before.size() - i));
            const std::string was = before.substr(i, n), now = after.substr(i, n);
            EXPECT_TRUE(now == was || now == localeCaseOf(was, upper)) << text << " gave " << after;
            i += n;
        }
        expectConsistent(*editor);
        run(*editor, cmcUndo);
        EXPECT_EQ(plain(*editor), before);
    }
}

TEST(CompactBuffer, BlanksBecomeTabsOutsideStringsAndComments)
{
    struct Case {
        const char *text, *expected;
    };
    for (const Case &c : {Case{"        x", "\tx"}, Case{" x", " x"}, Case{"abcdefg  x", "abcdefg  x"},
                          Case{"\"        \"        y", "\"        \"\t  y"},
                          Case{"/*        */        z", "/*        */\t    z"},
                          Case{"// a        b \\\n        c\n        d", "// a        b \\\n        c\n\td"}}) {
        EditorPtr editor = makeEditor(c.text);
        run(*editor, cmcCompactBufferNi);
        EXPECT_EQ(plain(*editor), c.expected) << c.text;
        expectConsistent(*editor);
    }
}

TEST(CompactBuffer, AnUnchangedLengthKeepsTheHistoryAndTheQuestionCanRefuse)
{
    EditorPtr editor = makeEditor("a b");
    editor->gotoPosition(1, 0, true);
    editor->gotoPosition(2, 0, true);
    run(*editor, cmcCompactBufferNi);
    EXPECT_NE(editor->undoCurrent, editor->undoOldest);
    EditorPtr asked = makeEditor("        x");
    editor_test::Recorder recorder; // answers Cancel
    run(*asked, cmcCompactBuffer);
    EXPECT_EQ(plain(*asked), "        x");
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{22});
}

TEST(CompactBuffer, ARewriteOfTheSameLengthIsMarkedUndoableAndDrawn)
{
    // The tab at column 7 stands for one blank and becomes one.
    EditorPtr editor = makeEditor("abcdefg\tx\nnext");
    editor->gotoPosition(2, 1, true);
    editor->pendingUpdate = 0;
    ++editor->lockCount; // keeps what is to be drawn pending
    editor->compactBuffer(false);
    EXPECT_EQ(plain(*editor), "abcdefg x\nnext");
    EXPECT_TRUE(editor->modified);
    EXPECT_TRUE(editor->pendingUpdate & updateWholeView);
    editor->unlock();
    expectConsistent(*editor);
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), "abcdefg\tx\nnext");
    EXPECT_FALSE(editor->modified);
    run(*editor, cmcUndo); // the motion before is still there
    EXPECT_EQ(editor->cursorX, 0);
    run(*editor, cmcRedo);
    run(*editor, cmcRedo);
    EXPECT_EQ(plain(*editor), "abcdefg x\nnext");
}

TEST(ExpandAllTabs, TabsBecomeBlanksAndTheHistoryGoes)
{
    EditorPtr editor = makeEditor("a\tb\n\tc");
    editor->gotoPosition(1, 1, true);
    editor->gotoPosition(2, 1, true);
    run(*editor, cmcExpandAllTabsNi);
    EXPECT_EQ(plain(*editor), "a       b\n        c");
    EXPECT_EQ(editor->undoCurrent, editor->undoOldest);
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{0, 0}));
    expectConsistent(*editor);
}

// A line that would grow past what a line may hold leaves the text as it is, after
// the question about too long lines; one that just fits is expanded.
TEST(ExpandAllTabs, ALineTooLongForTheLineTableIsRefused)
{
    struct Case {
        size_t tabs;
        bool expands;
    } cases[] = {{3000, false}, {2730, true}}; // 72000 and 65520 blanks
    for (const Case &c : cases) {
        const std::string text = "x\n" + std::string(c.tabs, '\t') + "\ny";
        EditorPtr editor = makeEditor(text);
        editor->TabSize = 24;
        editor->gotoPosition(1, 0, true);
        editor_test::Recorder recorder;
        run(*editor, cmcExpandAllTabsNi);
        expectConsistent(*editor);
        if (c.expands) {
            EXPECT_EQ(plain(*editor), "x\n" + std::string(c.tabs * 24, ' ') + "\ny");
            EXPECT_TRUE(recorder.questions.empty());
        } else {
            EXPECT_EQ(plain(*editor), text);
            EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{26});
            EXPECT_NE(editor->undoCurrent, editor->undoOldest) << "the history stays";
        }
    }
}

TEST(QuotedPrintable, DecodesTheSelection)
{
    EditorPtr editor = makeEditor("a=3Db=\nc=4");
    editor->blockStart = 0;
    editor->blockEnd = editor->bufLen;
    run(*editor, cmcQuotedPrintDecode);
    EXPECT_EQ(plain(*editor), "a=bc=4");
    EXPECT_EQ(editor->blockStart, 0u);
    EXPECT_EQ(editor->blockEnd, 6u);
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), "a=3Db=\nc=4");
}

// Only valid pairs decode, of either case; a decoded line end is a whole CR LF line end
// and a NUL is never written into the text.
TEST(QuotedPrintable, DecodesValidPairsAndWholeLineEnds)
{
    struct Case {
        const char *text, *decoded;
        uint32_t lines;
    };
    for (const Case &c : {Case{"x=0Ay", "x\ny", 2}, Case{"x=0Dy", "x\ny", 2}, Case{"x=0D=0Ay", "x\ny", 2},
                          Case{"=3d=3D", "==", 1}, Case{"a=00b", "a=00b", 1}, Case{"=4\nb", "=4\nb", 2},
                          Case{"=G1=1", "=G1=1", 1}, Case{"=e9", "\xe9", 1}}) {
        EditorPtr editor = makeEditor(c.text);
        editor->blockStart = 0;
        editor->blockEnd = editor->bufLen;
        run(*editor, cmcQuotedPrintDecode);
        EXPECT_EQ(plain(*editor), c.decoded) << c.text;
        EXPECT_EQ(editor->lastLine + 1, c.lines) << c.text;
        expectConsistent(*editor);
    }
}

} // namespace
