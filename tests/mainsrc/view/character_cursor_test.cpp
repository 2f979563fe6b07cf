// The cursor and characters of several bytes: in a UTF-8 locale the cursor never
// stands inside a character, and typing and deleting take characters whole; columns
// stay counted in bytes. Outside a UTF-8 locale every byte is a character.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/utf8_locale.h"
#include "tests/mainsrc/support/utf8_samples.h"
#include "tvision/event.h"

using namespace edit_test;
using namespace utf8_samples;

namespace {

// A step of a case: a command, or text typed when the command is 0.
struct Step {
    ushort command;
    const char *typed = "";
};

struct CursorCase {
    const char *name;
    bool utf8;
    const char *text;
    // "café!" is stored as c0 a1 f2, then é at bytes 3 and 4, then !5. A left step from 4 (inside
    // é) lands on 'f' at 2.
    int column; // where the cursor is put first, also inside a character
    std::vector<Step> steps;
    const char *expected;
    // The column after the steps is counted in bytes.
    int cursorAfter;
};

TEST(CharacterCursor, MotionsAndEditsTakeWholeCharacters)
{
    const CursorCase cases[] = {
        {"right over é", true, "café!", 3, {{cmcCharRight}}, "café!", 5},
        {"left over é", true, "café!", 5, {{cmcCharLeft}}, "café!", 3},
        {"left from inside é", true, "café!", 4, {{cmcCharLeft}}, "café!", 2},
        {"right over a byte outside UTF-8", false, "café!", 3, {{cmcCharRight}}, "café!", 4},
        {"typing inside é goes before it", true, "café!", 4, {{0, "X"}}, "cafXé!", 4},
        {"typing after right", true, "café!", 3, {{cmcCharRight}, {0, "X"}}, "caféX!", 6},
        {"typing splits outside UTF-8", false, "café!", 4, {{0, "X"}}, "caf\xC3X\xA9!", 5},
        {"backspace after é", true, "café!", 5, {{cmcBackSpace}}, "caf!", 3},
        {"backspace inside é", true, "café!", 4, {{cmcBackSpace}}, "caé!", 2},
        {"backspace after 😀", true, "a😀b", 5, {{cmcBackSpace}}, "ab", 1},
        {"delete on é", true, "café!", 3, {{cmcDelChar}}, "caf!", 3},
        {"delete inside 日", true, "x日本", 2, {{cmcDelChar}}, "x本", 1},
        {"overwrite é", true, "café!", 3, {{cmcInsMode}, {0, "X"}}, "cafX!", 4},
        {"ctrl+t inside é", true, "xé abc", 2, {{cmcDelWord}, {0, "Z"}}, "xZabc", 2},
        {"ctrl+t inside the dash", true, "a — b", 4, {{cmcDelWord}}, "a b", 2},
        {"a stray byte is a character", true, "a\xA9\xC3z", 1, {{cmcCharRight}, {cmcDelChar}}, "a\xA9z", 2},
    };
    for (const CursorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Outside UTF-8 each byte is a character, so one right step from 3 ends at 4.
        Utf8Locale locale(c.utf8);
        EditorPtr editor = makeEditor(c.text);
        editor->gotoPosition(c.column, 0, true);
        for (const Step &step : c.steps) {
            if (step.command)
                editor->handleCommand(step.command);
            else
                type(*editor, step.typed);
        }
        editor->commitEditLine();
        EXPECT_EQ(plain(*editor), c.expected);
        EXPECT_EQ(editor->cursorX, c.cursorAfter);
        // Only single-step cases are undone, and the undo must give back the original text.
        if (c.steps.size() == 1) {
            editor->handleCommand(cmcUndo);
            EXPECT_EQ(plain(*editor), c.text) << "undone";
        }
    }
}

// Ctrl+T at a line end takes the line end and the blanks that start the next line.
TEST(CharacterCursor, WordDeletionAtALineEndTakesTheNextLinesLeadingBlanks)
{
    const struct {
        const char *text;
        int column;
        const char *expected;
    } cases[] = {
        {"abc\n   def", 3, "abcdef"},
        {"abc\n\t def\nx", 3, "abcdef\nx"},
        {"ab\n  d", 4, "ab  d"}, // beyond the line end: blanks fill up to the cursor
        {"abc\ndef", 3, "abcdef"},
        {"abc", 3, "abc"},
    };
    for (const auto &c : cases) {
        EditorPtr editor = makeEditor(c.text);
        editor->gotoPosition(c.column, 0, true);
        editor->handleCommand(cmcDelWord);
        editor->commitEditLine();
        EXPECT_EQ(plain(*editor), c.expected) << c.text;
        // The cursor stays where the deletion started.
        EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{c.column, 0})) << c.text;
        expectConsistent(*editor);
        editor->handleCommand(cmcUndo);
        // The comparison is against a fresh editor's plain() of the same text, not the raw
        // literal.
        EXPECT_EQ(plain(*editor), plain(*makeEditor(c.text))) << c.text;
    }
}

TEST(CharacterCursor, AClickInsideACharacterPutsTheCursorOnItsStart)
{
    Utf8Locale locale;
    EditorPtr editor = makeEditor("x日本\n");
    // 日 occupies bytes 1 to 3, so a click on cell 3 falls inside it and puts the cursor on byte 1.
    editor->moveCursorToClick(editor->makeGlobal(TPoint{3, 0}), 0);
    EXPECT_EQ(editor->cursorX, 1);
}

// ---- a property over random edits ----------------------------------------------------

// The cursor line as it stands, the line in edit included.
std::string cursorLine(const TCEditor &editor)
{
    // While a line is in edit, editLine holds it and the buffer does not yet.
    if (editor.inEdit)
        return editor.editLine;
    return std::string(editor.curLineStart, editor.lineLength(uint32_t(editor.cursorY), editor.curLineStart));
}

// Whether the cursor column falls on the first byte of a character of its line; a
// column inside a tab or beyond the line's end is not in a character.
bool cursorOnCharacterStart(const TCEditor &editor)
{
    const std::string line = cursorLine(editor);
    uint32_t column = 0;
    size_t at = 0;
    // The line is walked until the column reaches the cursor; a tab jumps to the next multiple of
    // TabSize. With TabSize 8, "\tab" and the cursor at 8, the walk stops after the tab with at =
    // 1.
    while (at < line.size() && column < uint32_t(editor.cursorX))
        column = line[at++] == '\t' ? (column / editor.TabSize + 1) * editor.TabSize : column + 1;
    // A column that passes the cursor, as inside a tab or past the line end, counts as no
    // character and passes.
    return column != uint32_t(editor.cursorX) || characterStarts(line)[at];
}

class EditSequence {
public:
    explicit EditSequence(uint32_t seed) : random(seed) {}

    void step(TCEditor &editor)
    {
        static const ushort commands[] = {cmcCharLeft, cmcCharRight, cmcLineUp,    cmcLineDown, cmcWordLeft,
                                          cmcWordRight, cmcLineStart, cmcLineEnd,  cmcTextStart, cmcTextEnd,
                                          cmcBackSpace, cmcDelChar,   cmcDelWord,  cmcDelPrevWord, cmcInsMode};
        // Kinds 0 to 2 type (3 in 10), kind 3 clicks (1 in 10), and the rest run commands.
        const int kind = pick(0, 9);
        if (kind < 3) {
            const std::string &piece = characterPieces()[size_t(pick(0, int(characterPieces().size()) - 1))];
            log << "type '" << piece << "'\n";
            // A "\n" piece is typed as a tab, so typing never splits the line.
            type(editor, piece == "\n" ? std::string("\t") : piece);
        } else if (kind == 3) {
            // The click point is in view cells, turned global before the click.
            const TPoint where{pick(0, 12), pick(0, 9)};
            log << "click " << where.x << "," << where.y << "\n";
            editor.moveCursorToClick(editor.makeGlobal(where), 0);
        } else {
            const ushort command = commands[pick(0, int(std::size(commands)) - 1)];
            log << "command " << command << "\n";
            editor.handleCommand(command);
        }
    }

    // Every step is logged so that a failing assertion shows the whole sequence.
    std::ostringstream log;

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    std::mt19937 random;
};

TEST(CharacterCursor, RandomEditsNeverLeaveTheCursorInsideACharacter)
{
    Utf8Locale locale;
    std::mt19937 texts(61);
    for (uint32_t round = 0; round < 300; ++round) {
        // Every third round's text has stray bytes; validity is taken from the text as built, so
        // the UTF-8 checks run only on texts that start valid.
        const bool strayBytes = round % 3 == 2;
        EditorPtr editor = makeEditor(randomText(texts, strayBytes));
        const bool valid = isValidUtf8(editor->buffer, editor->bufLen);
        // Seeding with the round number makes each round's edits repeatable.
        EditSequence sequence(round);
        sequence.log << "text '" << std::string(editor->buffer, editor->bufLen) << "'\n";
        for (int step = 0; step < 60; ++step) {
            sequence.step(*editor);
            ASSERT_TRUE(cursorOnCharacterStart(*editor))
                << sequence.log.str() << "cursor " << editor->cursorX << "," << editor->cursorY << " in '"
                << cursorLine(*editor) << "'";
            if (valid) {
                const std::string line = cursorLine(*editor);
                ASSERT_TRUE(isValidUtf8(line.data(), line.size())) << sequence.log.str() << "'" << line << "'";
            }
        }
        editor->commitEditLine();
        if (valid) {
            ASSERT_TRUE(isValidUtf8(editor->buffer, editor->bufLen)) << sequence.log.str();
        }
        expectConsistent(*editor);
    }
}

} // namespace
