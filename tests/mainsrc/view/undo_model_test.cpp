// Random edit sequences through the editor's own entry points: undoing them all gives
// the start text back, redoing them all the edited text, and the line table agrees
// with the buffer after every step.
//
// A fixed set of seeds runs with the suite. For a longer run:
//   PELIX_UNDO_MODEL_SEQUENCES=200000 build/tests/mainsrc/view/mainsrc_view_tests --gtest_filter='UndoModel.*'
// (or `cmake --build build --target undo_model_long`); PELIX_UNDO_MODEL_FIRST_SEED
// picks the first seed, to replay one sequence that failed.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <random>
#include <sstream>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/text/search_engine.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

constexpr unsigned answerCancel = 11, answerYes = 12;

// The replace question answers "replace all" with the pattern the sequence chose.
struct ReplaceAnswer {
    static inline std::string find, with;
    static unsigned answer(int question, ...)
    {
        if (question != edReplace)
            return answerCancel;
        va_list args;
        va_start(args, question);
        auto *record = va_arg(args, ReplaceDialogRecord *);
        std::snprintf(record->text, sizeof record->text, "%s", find.c_str());
        std::snprintf(record->newText, sizeof record->newText, "%s", with.c_str());
        record->options = 0;
        record->origin = 1;
        record->scope = 0;
        va_end(args);
        return answerYes;
    }
};

class Sequence {
public:
    explicit Sequence(uint32_t seed) : random(seed) {}

    std::string startText()
    {
        static const char *const words[] = {"int", "x", "{", "}", "a b", "\t", "  ", "if (y)", "", "ab;", "Zz"};
        std::string text;
        const int lines = pick(1, 6);
        for (int i = 0; i < lines; ++i) {
            const int parts = pick(0, 4);
            for (int p = 0; p < parts; ++p)
                text += words[pick(0, std::size(words) - 1)];
            if (i + 1 < lines || chance(2))
                text += "\n";
        }
        return text;
    }

    void chooseOptions(TCEditor &editor)
    {
        editor.AutoIndent = chance(2);
        editor.IntelIndent = chance(4);
        editor.OptimalFill = chance(2);
        editor.DontPurgeSpaces = chance(3);
        editor.BackspaceUnindents = chance(2);
        editor.PersistentBlocks = chance(2);
        editor.NoInsideTabs = chance(2);
        editor.UseTabs = chance(3);
        editor.TabSize = chance(2) ? 8 : 4;
        log << "options ai=" << editor.AutoIndent << " intel=" << editor.IntelIndent
            << " fill=" << editor.OptimalFill << " keep=" << editor.DontPurgeSpaces
            << " bsu=" << editor.BackspaceUnindents << " pb=" << editor.PersistentBlocks
            << " nit=" << editor.NoInsideTabs << " tabs=" << editor.UseTabs << " ts=" << editor.TabSize << "\n";
    }

    // One random edit, with the motions and selections around it.
    void step(TCEditor &editor)
    {
        switch (pick(0, 15)) {
        case 0:
        case 1: {
            // A motion anywhere, also beyond the line end or inside a tab.
            const int y = pick(0, int(editor.lastLine));
            const int x = pick(0, 14);
            log << "goto " << x << "," << y << "\n";
            editor.gotoPosition(x, y, true);
            break;
        }
        case 2:
        case 3: {
            std::string typed;
            for (int n = pick(1, 4); n > 0; --n)
                typed += " \tab{}("[pick(0, 6)];
            log << "type '" << typed << "'\n";
            for (char c : typed) {
                TEvent event = keyDownEvent(c == '\t' ? kbTab : 0, uchar(c));
                editor.handleEvent(event);
            }
            break;
        }
        case 4:
            command(editor, cmcBackSpace, "backspace");
            break;
        case 5:
            command(editor, chance(2) ? cmcNewLine : cmcInsertNewLine, "new line");
            break;
        case 6: {
            static const char *const texts[] = {"q", "\r\nk ", "  ", "\t", "x\r\n\r\n"};
            const char *text = texts[pick(0, std::size(texts) - 1)];
            log << "insert '" << text << "'\n";
            editor.commitEditLine();
            editor.insertAtCursor(text, uint32_t(std::strlen(text)), chance(2));
            break;
        }
        case 7: {
            editor.commitEditLine();
            const uint32_t a = offset(editor), b = offset(editor);
            log << "delete " << std::min(a, b) << "-" << std::max(a, b) << "\n";
            editor.deleteRange(editor.buffer + std::min(a, b), editor.buffer + std::max(a, b), true);
            break;
        }
        case 8:
            select(editor);
            command(editor, pickOf({cmcIndentBlk, cmcIndentBlkOne, cmcUnIndentBlk, cmcUnIndentBlkOne}), "block indent");
            break;
        case 9:
            select(editor);
            command(editor, pickOf({cmcToUpper, cmcToLower, cmcInvertCase, cmcAltCase}), "case");
            break;
        case 10:
            command(editor, cmcInsMode, "insert mode");
            break;
        case 11: {
            editor.gotoPosition(pick(0, 6), pick(0, int(editor.lastLine)), true);
            command(editor, cmcSelRectStart, "rectangle start");
            editor.gotoPosition(pick(0, 10), pick(0, int(editor.lastLine)), true);
            command(editor, cmcSelRectEnd, "rectangle end");
            command(editor, pickOf({cmcSelRectDel, cmcSelRectCut, cmcSelRectCopy, cmcSelRectToUpper}), "rectangle");
            break;
        }
        case 12:
            editor.gotoPosition(pick(0, 6), pick(0, int(editor.lastLine)), true);
            command(editor, pickOf({cmcSelRectPaste, cmcSelRectMove}), "rectangle paste");
            break;
        case 13: {
            static const char *const finds[] = {"a", "b", "x", " "};
            static const char *const withs[] = {"", "ZZ", "\\n"};
            ReplaceAnswer::find = finds[pick(0, std::size(finds) - 1)];
            ReplaceAnswer::with = withs[pick(0, 1)];
            command(editor, cmcReplace, "replace all '" + ReplaceAnswer::find + "' '" + ReplaceAnswer::with + "'");
            break;
        }
        case 14:
            select(editor);
            command(editor, pickOf({cmcDelChar, cmcDelWord, cmcDelEnd, cmcDelStart, cmcDelLine, cmcDelPrevWord,
                                    cmcDelCharClear, cmcToggleCharCase}),
                    "delete command");
            break;
        default:
            select(editor);
            command(editor, pickOf({cmcCut, cmcClear, cmcPaste, cmcCopy, cmcCopyBlock, cmcMoveBlock}), "block");
            break;
        }
    }

    std::string trace() const { return log.str(); }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    int pick(int low, size_t high) { return pick(low, int(high)); }
    bool chance(int oneIn) { return pick(0, oneIn - 1) == 0; }
    ushort pickOf(std::initializer_list<ushort> commands) { return commands.begin()[pick(0, commands.size() - 1)]; }

    void command(TCEditor &editor, ushort number, const std::string &name)
    {
        log << name << " (" << number << ")\n";
        editor.handleCommand(number);
    }

    // A random offset, never between the CR and the LF of a line end.
    uint32_t offset(const TCEditor &editor)
    {
        uint32_t at = uint32_t(pick(0, int(editor.bufLen)));
        if (at > 0 && at < editor.bufLen && editor.buffer[at] == '\n' && editor.buffer[at - 1] == '\r')
            --at;
        return at;
    }

    void select(TCEditor &editor)
    {
        editor.commitEditLine();
        const uint32_t a = offset(editor), b = offset(editor);
        log << "select " << std::min(a, b) << "-" << std::max(a, b) << "\n";
        editor.setSelect(std::min(a, b), std::max(a, b), chance(2));
    }

    std::mt19937 random;
    std::ostringstream log;
};

void undoAll(TCEditor &editor)
{
    for (int guard = 0; editor.undoCurrent != editor.undoOldest && guard < 100; ++guard) {
        editor.handleCommand(cmcUndo);
        expectConsistent(editor);
    }
}

void redoAll(TCEditor &editor)
{
    for (int guard = 0; editor.undoCurrent != editor.redoLimit && guard < 100; ++guard) {
        editor.handleCommand(cmcRedo);
        expectConsistent(editor);
    }
}

// Runs one sequence; true when every property held.
bool runSequence(uint32_t seed, int steps)
{
    Sequence sequence(seed);
    EditorPtr editor = makeEditor(sequence.startText());
    sequence.chooseOptions(*editor);
    EditorPtr clipboard = makeEditor("");
    TCEditor::clipboardEditor = clipboard.get();
    const std::string start = editor_test::text(*editor);
    for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) {
        sequence.step(*editor);
        editor->commitEditLine();
        expectConsistent(*editor);
    }
    editor->commitEditLine();
    const std::string edited = editor_test::text(*editor);
    // A sequence that overflowed the ring cannot reach its start again.
    const bool complete = editor->undoOldest == 0;
    undoAll(*editor);
    if (complete) {
        EXPECT_EQ(editor_test::text(*editor), start);
    }
    redoAll(*editor);
    EXPECT_EQ(editor_test::text(*editor), edited);
    TCEditor::clipboardEditor = nullptr;
    if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "seed " << seed << "\nstart: '" << start << "'\n" << sequence.trace();
        return false;
    }
    return true;
}

class UndoModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDialog = editorDialog;
        savedFlags = editorFlags;
        editorDialog = ReplaceAnswer::answer;
        editorFlags = 0;
        regexStyle = 0;
    }
    void TearDown() override
    {
        editorDialog = savedDialog;
        editorFlags = savedFlags;
        TCEditor::clipboardEditor = nullptr;
    }
    TEditorDialog savedDialog;
    uint32_t savedFlags;
};

TEST_F(UndoModel, RandomEditSequencesUndoAndRedoExactly)
{
    uint32_t sequences = 3000;
    if (const char *wanted = std::getenv("PELIX_UNDO_MODEL_SEQUENCES"))
        sequences = uint32_t(std::strtoul(wanted, nullptr, 10));
    uint32_t first = 1;
    if (const char *from = std::getenv("PELIX_UNDO_MODEL_FIRST_SEED"))
        first = uint32_t(std::strtoul(from, nullptr, 10));
    for (uint32_t seed = first; seed < first + sequences; ++seed) {
        if (!runSequence(seed, 1 + int(seed % 8)))
            break;
    }
}

} // namespace
