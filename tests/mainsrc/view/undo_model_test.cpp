// Random edit sequences through the editor's own entry points, reaching word wrap,
// lines past the edit line's 30000 columns, the split of such a line, and the undo
// ring's edge. After every step the line table agrees with the buffer and the line
// ends are whole CR LF pairs; every single Undo and Redo gives a text the sequence
// had; undoing all gives the start text back (or, once the ring dropped records, a
// text the sequence had) and redoing all the edited text.
//
// A fixed set of seeds runs with the suite. For a longer run:
//   PELIX_UNDO_MODEL_SEQUENCES=300000 build/tests/mainsrc/view/mainsrc_view_tests --gtest_filter='UndoModel.*'
// (or `cmake --build build --target undo_model_long`). To replay a sequence that
// failed: PELIX_UNDO_MODEL_FIRST_SEED picks the first seed, PELIX_UNDO_MODEL_STEPS cuts
// the sequences short (to find the step that breaks it), and PELIX_UNDO_MODEL_DEBUG
// shows the texts the sequence had beside the one an undo or redo gave.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <random>
#include <sstream>
#include <unordered_set>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/text/search_engine.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

constexpr unsigned answerCancel = 11, answerYes = 12;

// The replace question answers "replace all" with the pattern the sequence chose; the
// question whether to split a long line gets the answer the sequence chose.
struct ReplaceAnswer {
    static inline std::string find, with;
    static inline uint32_t options = 0;
    static inline unsigned splitAnswer = answerCancel;
    static unsigned answer(int question, ...)
    {
        if (question == edSplitLongLine)
            return splitAnswer;
        if (question != edReplace)
            return answerCancel;
        va_list args;
        va_start(args, question);
        auto *record = va_arg(args, ReplaceDialogRecord *);
        std::snprintf(record->text, sizeof record->text, "%s", find.c_str());
        std::snprintf(record->newText, sizeof record->newText, "%s", with.c_str());
        record->options = options;
        record->origin = 1;
        record->scope = 0;
        va_end(args);
        return answerYes;
    }
};

// The text as the editor shows it: the line in edit in place of its old contents.
std::string shownText(const TCEditor &editor, bool purged)
{
    if (!editor.inEdit)
        return editor_test::text(editor);
    const uint32_t lineStart = uint32_t(editor.curLineStart - editor.buffer);
    const uint32_t bare = editor.lineLength(editor.lineInEdit, editor.curLineStart);
    std::string line = editor.editLine;
    if (purged)
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
    return std::string(editor.buffer, lineStart) + line +
           std::string(editor.buffer + lineStart + bare, editor.bufLen - lineStart - bare);
}

// Every CR is followed by an LF and every LF follows a CR.
void expectWholeLineEnds(const TCEditor &editor)
{
    for (uint32_t i = 0; i < editor.bufLen; ++i) {
        const char c = editor.buffer[i];
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < editor.bufLen && editor.buffer[i + 1] == '\n') << "lone CR at " << i;
        } else if (c == '\n') {
            ASSERT_TRUE(i > 0 && editor.buffer[i - 1] == '\r') << "lone LF at " << i;
        }
    }
    if (editor.inEdit) {
        ASSERT_EQ(std::strcspn(editor.editLine, "\r\n"), std::strlen(editor.editLine)) << "line end in the edit line";
    }
}

class Sequence {
public:
    explicit Sequence(uint32_t seed) : random(seed) {}

    std::string startText()
    {
        static const char *const words[] = {"int", "x", "{", "}", "a b", "\t", "  ", "if (y)", "", "ab;", "Zz"};
        std::string text;
        const int lines = pick(1, 6);
        // Some texts hold lines near or past what an edit line holds, or two long
        // lines that a deletion joins into one longer than that.
        const int longLines = chance(12) ? pick(1, 2) : 0;
        for (int i = 0; i < lines; ++i) {
            if (i < longLines) {
                static const int lengths[] = {16000, 20000, 29990, 30001, 30010, 40000};
                text += std::string(size_t(lengths[pick(0, std::size(lengths) - 1)]), 'w');
                longText = true;
            }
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
        editor.WrapLine = chance(3);
        editor.WrapCol = uint32_t(pick(3, 16));
        ReplaceAnswer::splitAnswer = chance(2) ? answerYes : answerCancel;
        log << "options ai=" << editor.AutoIndent << " intel=" << editor.IntelIndent
            << " fill=" << editor.OptimalFill << " keep=" << editor.DontPurgeSpaces
            << " bsu=" << editor.BackspaceUnindents << " pb=" << editor.PersistentBlocks
            << " nit=" << editor.NoInsideTabs << " tabs=" << editor.UseTabs << " ts=" << editor.TabSize
            << " wrap=" << editor.WrapLine << "@" << editor.WrapCol
            << " split=" << (ReplaceAnswer::splitAnswer == answerYes) << "\n";
    }

    // A column: mostly near the line start, sometimes near the edit line's limit.
    int column()
    {
        if (longText && chance(3))
            return pick(29985, 30005);
        return pick(0, 14);
    }

    // One random edit, with the motions and selections around it.
    void step(TCEditor &editor)
    {
        switch (pick(0, 18)) {
        case 0:
        case 1: {
            // A motion anywhere, also beyond the line end or inside a tab.
            const int y = pick(0, int(editor.lastLine));
            const int x = column();
            log << "goto " << x << "," << y << "\n";
            editor.gotoPosition(x, y, true);
            break;
        }
        case 2:
        case 3: {
            std::string typed;
            for (int n = pick(1, 6); n > 0; --n)
                typed += " \tab{}(wq"[pick(0, 8)];
            log << "type '" << typed << "'\n";
            for (char c : typed) {
                TEvent event = keyDownEvent(c == '\t' ? kbTab : 0, uchar(c));
                editor.handleEvent(event);
                noteShown(editor);
                expectWholeLineEnds(editor);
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
        case 18: {
            // Patterns that can match an empty string, in every regular expression style
            // (on short texts: such a pattern matches at every place of a long line).
            if (longText)
                break;
            static const char *const finds[] = {"$", "^", "x*", "a|", "b*", "a\\K"};
            ReplaceAnswer::find = finds[pick(0, std::size(finds) - 1)];
            ReplaceAnswer::with = chance(3) ? "" : ";";
            ReplaceAnswer::options = efRegularExpressions;
            regexStyle = uint16_t(ReplaceAnswer::find == "a\\K" ? 2 : pick(0, 2));
            command(editor, cmcReplace,
                    "replace all /" + ReplaceAnswer::find + "/ '" + ReplaceAnswer::with + "' style " +
                        std::to_string(regexStyle));
            ReplaceAnswer::options = 0;
            regexStyle = 0;
            break;
        }
        case 16:
            command(editor, cmcUndo, "undo");
            break;
        case 17:
            command(editor, cmcRedo, "redo");
            break;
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

    // The texts the sequence had: after each step and each typed key, as shown and as
    // a commit leaves it.
    std::unordered_set<std::string> had;
    void noteShown(const TCEditor &editor)
    {
        had.insert(shownText(editor, false));
        had.insert(shownText(editor, true));
    }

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
    bool longText = false;
};

// Undoes (or redoes) one step at a time, each leaving a text the sequence had.
void replayAll(TCEditor &editor, const Sequence &sequence, bool undo)
{
    for (int guard = 0; guard < 100; ++guard) {
        if (editor.undoCurrent == (undo ? editor.undoOldest : editor.redoLimit))
            return;
        const uint32_t slot = undo ? editor.undoCurrent : (editor.undoCurrent + 1) % EditorText::undoRingSize;
        const UndoRecord &next = editor.undoRing[slot];
        const int type = next.type, group = next.group;
        editor.handleCommand(undo ? cmcUndo : cmcRedo);
        expectConsistent(editor);
        expectWholeLineEnds(editor);
        if (std::getenv("PELIX_UNDO_MODEL_DEBUG") && !sequence.had.count(editor_test::text(editor))) {
            std::string all;
            for (const std::string &t : sequence.had)
                all += "[" + t + "]\n";
            ADD_FAILURE() << "got [" << editor_test::text(editor) << "]\nhad:\n" << all;
        }
        ASSERT_TRUE(sequence.had.count(editor_test::text(editor)))
            << (undo ? "undo" : "redo") << " of a record of type " << type << " (group " << group
            << ") gave a text never had";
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
    sequence.had.insert(start);
    // Records dropped at the ring's edge: the start cannot be reached again.
    bool dropped = false;
    for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) {
        const uint32_t oldest = editor->undoOldest;
        sequence.step(*editor);
        sequence.noteShown(*editor);
        expectConsistent(*editor);
        expectWholeLineEnds(*editor);
        dropped = dropped || editor->undoOldest != oldest;
    }
    const uint32_t oldest = editor->undoOldest;
    editor->commitEditLine();
    dropped = dropped || editor->undoOldest != oldest;
    sequence.had.insert(editor_test::text(*editor));
    // What the sequence undid last is redone first: all of it is the edited text.
    replayAll(*editor, sequence, false);
    const std::string edited = editor_test::text(*editor);
    replayAll(*editor, sequence, true);
    EXPECT_EQ(editor->undoCurrent, editor->undoOldest) << "undoing stopped short of the ring's start";
    if (!dropped) {
        EXPECT_TRUE(editor_test::text(*editor) == start) << "undoing all did not give the start text";
    }
    replayAll(*editor, sequence, false);
    EXPECT_TRUE(editor_test::text(*editor) == edited) << "redoing all did not give the edited text";
    TCEditor::clipboardEditor = nullptr;
    if (::testing::Test::HasFailure()) {
        std::string shownStart = start.size() > 200 ? start.substr(0, 200) + "..." : start;
        ADD_FAILURE() << "seed " << seed << "\nstart: '" << shownStart << "'\n" << sequence.trace();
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
        ReplaceAnswer::splitAnswer = answerCancel;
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
        // Most sequences are short; every eighth runs long enough to overflow the ring.
        int steps = seed % 8 == 0 ? 40 + int(seed % 40) : 1 + int(seed % 8);
        if (const char *cut = std::getenv("PELIX_UNDO_MODEL_STEPS"))
            steps = std::min(steps, std::atoi(cut));
        if (!runSequence(seed, steps))
            break;
    }
}

} // namespace
