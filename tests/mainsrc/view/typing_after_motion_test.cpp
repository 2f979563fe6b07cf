// Typing, Backspace and Delete after a cursor motion inside the line being typed: the
// change happens where the cursor stands, not where the last typed character went.
#include <gtest/gtest.h>

#include <string>

#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

// Keys as text: a character is typed; {H} Home, {E} End, {L} Left, {R} Right,
// {U} Up, {N} Down, {B} Backspace, {D} Delete.
void press(TCEditor &editor, const std::string &keys)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '{' && i + 2 < keys.size() && keys[i + 2] == '}') {
            static const std::pair<char, ushort> commands[] = {
                {'H', cmcLineStart}, {'E', cmcLineEnd},  {'L', cmcCharLeft},  {'R', cmcCharRight},
                {'U', cmcLineUp},    {'N', cmcLineDown}, {'B', cmcBackSpace}, {'D', cmcDelChar},
            };
            for (auto [key, command] : commands)
                if (key == keys[i + 1])
                    editor.handleCommand(command);
            i += 2;
            continue;
        }
        TEvent event = keyDownEvent(keys[i] == '\t' ? kbTab : 0, uchar(keys[i]));
        editor.handleEvent(event);
    }
}

struct MotionCase {
    const char *start;
    const char *keys;
    const char *expected;
    int cursorX;
};

TEST(TypingAfterMotion, TheKeyActsWhereTheCursorStands)
{
    const MotionCase cases[] = {
        {"", "abc{H}<", "<abc", 1},
        {"", "abc{L}<", "ab<c", 3},
        {"", "abc{L}{L}{L}{R}<", "a<bc", 2},
        {"", "\tab{L}{L}x", "\txab", 9},
        {"", "\tab{H}x", "x\tab", 1},
        {"", "abc{L}{L}{B}", "bc", 0},
        {"", "abc{L}{L}{D}", "ac", 1},
        {"", "ab{R}{R}c", "ab  c", 5},
        {"", "ab{R}{R}{B}c", "ab c", 4},
        {"", "a{H}b{E}c", "bac", 3},
        // A cursor moved into a line shorter than where it stood.
        {"x\nlonger", "{N}{E}{U}ab{H}c", "cx     ab\nlonger", 1},
    };
    for (const MotionCase &c : cases) {
        EditorPtr editor = makeEditor(c.start);
        editor->DontPurgeSpaces = true;
        editor->UseTabs = true;
        press(*editor, c.keys);
        EXPECT_EQ(editor->cursorX, c.cursorX) << c.keys;
        editor->commitEditLine();
        EXPECT_EQ(plain(*editor), c.expected) << c.keys;
        expectConsistent(*editor);
    }
}

TEST(TypingAfterMotion, APlayedMacroTypesWhereItMoved)
{
    EditorPtr editor = makeEditor("\nx");
    editor->handleCommand(cmcRecordMacro);
    press(*editor, "abc{H}<{E}>");
    editor->handleCommand(cmcStopMacro);
    editor->handleCommand(cmcLineDown);
    editor->handleCommand(cmcLineStart);
    editor->handleCommand(cmcPlayMacro);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "<abc>\n<abcx>");
}

// Undo takes back what was typed after the motion, and only that.
TEST(TypingAfterMotion, UndoGivesBackTheTextBeforeTheInsertion)
{
    EditorPtr editor = makeEditor("");
    press(*editor, "abc");
    editor->commitEditLine();
    press(*editor, "{L}{L}<");
    editor->handleCommand(cmcUndo);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "abc");
    editor->handleCommand(cmcRedo);
    EXPECT_EQ(plain(*editor), "a<bc");
}

} // namespace
