// Words in text from outside: in a UTF-8 locale a character of several bytes is one
// character for word motion, the word under the cursor, double clicks and word
// deletion; elsewhere every byte is a code page 437 character.
#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/utf8_locale.h"
#include "tests/mainsrc/support/utf8_samples.h"
#include "tvision/utf8_text.h"

using namespace edit_test;
using namespace utf8_samples;

namespace {

std::string wordUnder(TCEditor &editor, int column, int line = 0)
{
    editor.gotoPosition(column, line, false);
    std::unique_ptr<char[]> word(editor.wordUnderCursor(80, 1));
    return word ? std::string(word.get()) : "(none)";
}

std::string selection(const TCEditor &editor)
{
    return std::string(editor.buffer + editor.blockStart, editor.blockEnd - editor.blockStart);
}

// The byte offsets where Ctrl+Right stops on line 0, from column 0 to the line end.
std::vector<uint32_t> wordRightStops(TCEditor &editor)
{
    std::vector<uint32_t> stops;
    editor.gotoPosition(0, 0, false);
    while (editor.cursorY == 0) {
        const uint32_t before = editor.cursorByteOffset();
        editor.handleCommand(cmcWordRight);
        if (editor.cursorByteOffset() == before)
            break;
        stops.push_back(editor.cursorByteOffset());
    }
    return stops;
}

TEST(Utf8Words, TheWordUnderTheCursorIsWholeOnEveryByteOfIt)
{
    Utf8Locale locale;
    EditorPtr editor = makeEditor("int café = 41;\n");
    for (int column = 4; column <= 8; ++column) // "café" takes bytes 4 to 8
        EXPECT_EQ(wordUnder(*editor, column), "café") << column;
    EXPECT_EQ(wordUnder(*editor, 9), "café"); // the blank after it, with flag 1
}

TEST(Utf8Words, WordRightStopsOnlyAtTheStartsOfWholeWords)
{
    Utf8Locale locale;
    const std::string line = "/* Ärger naïve café — “quoted” 日本語 */";
    EditorPtr editor = makeEditor(line + "\nx\n");
    const std::vector<uint32_t> expected = {
        uint32_t(line.find("Ärger")), uint32_t(line.find("naïve")), uint32_t(line.find("café")),
        uint32_t(line.find("quoted")), uint32_t(line.find("日本語")), uint32_t(line.size()),
        uint32_t(line.size() + 2), // the next line's start, behind CR LF
    };
    EXPECT_EQ(wordRightStops(*editor), expected);
    // Word left goes back over the same starts.
    editor->gotoPosition(int(line.size()), 0, false);
    std::vector<uint32_t> back;
    for (int i = 0; i < 5; ++i) {
        editor->handleCommand(cmcWordLeft);
        back.push_back(editor->cursorByteOffset());
    }
    EXPECT_EQ(back, (std::vector<uint32_t>{expected[4], expected[3], expected[2], expected[1], expected[0]}));
}

TEST(Utf8Words, ADoubleClickSelectsTheWholeWord)
{
    Utf8Locale locale;
    const std::string line = "n = naïve_count + 1; // “x”";
    EditorPtr editor = makeEditor(line + "\n");
    const int first = int(line.find("naïve")), last = first + int(std::string("naïve_count").size());
    for (int column = first; column < last; ++column) {
        editor->gotoPosition(column, 0, false);
        editor->selectWordAtCursor();
        EXPECT_EQ(selection(*editor), "naïve_count") << column;
    }
    // Inside the quotation mark: the nearest word is whole too.
    editor->gotoPosition(int(line.find("x")) - 1, 0, false);
    editor->selectWordAtCursor();
    EXPECT_EQ(selection(*editor), "x");
}

TEST(Utf8Words, WordDeletionTakesWholeCharacters)
{
    Utf8Locale locale;
    struct Case {
        const char *text;
        int column;
        ushort command;
        const char *expected;
    } cases[] = {
        {"naïve café\n", 0, cmcDelWord, "café\n"},
        {"naïve café\n", 6, cmcDelPrevWord, " café\n"},        // behind "naïve"
        {"a — b\n", 3, cmcDelWord, "a b\n"},                   // inside the dash: all of it
        {"a — b\n", 4, cmcDelPrevWord, "a  b\n"},             // inside the dash: all of it
        {"x 日本語\n", 9, cmcDelPrevWord, "x \n"},            // inside the last character
    };
    for (const Case &c : cases) {
        EditorPtr editor = makeEditor(c.text);
        editor->gotoPosition(c.column, 0, true);
        editor->handleCommand(c.command);
        editor->commitEditLine();
        EXPECT_EQ(plain(*editor), c.expected) << c.text << " at " << c.column;
    }
}

// Outside a UTF-8 locale every byte is a code page 437 character: 0x82 (é) is a letter,
// the bytes of a UTF-8 "é" (0xC3 0xA9) are not.
TEST(Utf8Words, CodePage437TextKeepsItsWords)
{
    Utf8Locale locale(false);
    EditorPtr editor = makeEditor("int caf\x82 = 41; café;\n");
    EXPECT_EQ(wordUnder(*editor, 5), "caf\x82");
    EXPECT_EQ(wordUnder(*editor, 17), "caf");
    EXPECT_EQ(wordRightStops(*editor), (std::vector<uint32_t>{4, 11, 15, 21}));
}

// ---- a property over random text --------------------------------------------------

// Whether the character starting at i is a word character: a letter or digit of the
// locale, or a code page 437 word character for a byte that is not UTF-8.
bool wordStartsAt(const std::string &text, size_t i)
{
    char32_t c;
    if (uchar(text[i]) >= 0x80 && decodeUtf8(std::string_view(text).substr(i), c) > 0)
        return std::iswalnum(wint_t(c));
    return isWordChar(uchar(text[i]));
}

// From every cursor position of random text, word motion lands on the start of a
// character, and never inside a word; the word under the cursor and a double click
// take whole words; word deletion leaves valid text valid.
TEST(Utf8Words, WordCommandsKeepCharactersWhole)
{
    Utf8Locale locale;
    std::mt19937 random(53);
    for (int round = 0; round < 300; ++round) {
        const bool strayBytes = round % 2 == 1;
        EditorPtr editor = makeEditor(randomText(random, strayBytes));
        const std::string text(editor->buffer, editor->bufLen);
        const std::vector<bool> starts = characterStarts(text);
        auto wordBefore = [&](size_t at) {
            size_t start = at;
            while (start > 0 && !starts[--start]) {
            }
            return at > 0 && wordStartsAt(text, start);
        };
        for (uint32_t line = 0; line <= editor->lastLine; ++line) {
            const uint32_t width = editor->lineTable.lengths[line];
            for (int column = 0; column <= int(width); ++column) {
                SCOPED_TRACE(testing::Message() << "text \"" << text << "\" line " << line << " column " << column);
                for (ushort command : {cmcWordRight, cmcWordLeft, cmcGoEndOfWord}) {
                    editor->gotoPosition(column, int(line), false);
                    const uint32_t before = editor->cursorByteOffset();
                    editor->handleCommand(command);
                    const uint32_t at = editor->cursorByteOffset();
                    if (at == before)
                        continue;
                    ASSERT_TRUE(starts[at]) << "command " << command << " to " << at;
                    // Word right that reaches the end of the text stops on its last character.
                    const bool lastCharacter = !starts.empty() && [&] {
                        size_t last = text.size();
                        while (last > 0 && !starts[--last]) {
                        }
                        return at == last;
                    }();
                    if (command != cmcGoEndOfWord && !lastCharacter && wordStartsAt(text, at)) {
                        EXPECT_FALSE(wordBefore(at)) << "command " << command << " stopped inside a word at " << at;
                    }
                }
                editor->gotoPosition(column, int(line), false);
                const uint32_t offset = editor->cursorByteOffset();
                std::unique_ptr<char[]> word(editor->wordUnderCursor(200, 0));
                editor->gotoPosition(column, int(line), false);
                editor->selectWordAtCursor();
                const uint32_t from = editor->blockStart, to = editor->blockEnd;
                ASSERT_TRUE(starts[from] && starts[to]) << from << ".." << to;
                if (from < to) {
                    EXPECT_FALSE(wordBefore(from));
                    EXPECT_FALSE(to < text.size() && wordStartsAt(text, to));
                }
                if (word) {
                    EXPECT_TRUE(from <= offset && offset < to) << "the word under the cursor is the one selected";
                    EXPECT_EQ(std::string(word.get()), text.substr(from, to - from));
                }
            }
        }
        if (strayBytes)
            continue;
        // Deleting words from random places never leaves part of a character.
        for (int step = 0; step < 20 && editor->bufLen > 0; ++step) {
            const uint32_t line = random() % (editor->lastLine + 1);
            editor->gotoPosition(int(random() % (editor->lineTable.lengths[line] + 1)), int(line), true);
            editor->handleCommand(random() % 2 ? cmcDelWord : cmcDelPrevWord);
            editor->commitEditLine();
            ASSERT_TRUE(isValidUtf8(editor->buffer, editor->bufLen))
                << "after deleting a word in \"" << text << "\": \"" << std::string(editor->buffer, editor->bufLen) << "\"";
        }
    }
}

} // namespace
