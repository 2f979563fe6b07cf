// Random edit sequences through the editor's own entry points, reaching word wrap,
// lines past the edit line's 30000 columns, the split of such a line, the cursor far
// in virtual space, the clipboard with and without persistent blocks, clipboard files
// with LF line ends, blocks moved away from their indentation, overwrite mode,
// whole-text rewrites, comments, pseudo-macros and the undo ring's edge.
//
// After every command: the line table sums to the text and agrees with its line ends,
// the line ends are whole CR LF pairs (in the clipboard too), and the cursor, the
// selection and the bookmarks lie inside the text, never between a CR and its LF.
// Undo and Redo are checked exactly: the model notes the text at the end of every
// undo record as the record stood when a command ended, and every Undo and Redo must
// give the text noted for the record it lands on; undoing all gives the start text
// (or, once the ring dropped records, the text of its oldest record) and redoing all
// the edited text.
//
// A fixed set of seeds runs with the suite. For a longer run:
//   PELIX_UNDO_MODEL_SEQUENCES=300000 build/tests/mainsrc/view/mainsrc_view_tests --gtest_filter='UndoModel.*'
// or, spread over the processors, scripts/run-undo-model (also the build target
// undo_model_long). To replay a sequence that failed: PELIX_UNDO_MODEL_FIRST_SEED picks
// the first seed, PELIX_UNDO_MODEL_STEPS cuts the sequences short, and
// PELIX_UNDO_MODEL_SHRINK leaves out every step the failure does not need.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/macros/pseudo_macro_expand.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/search_engine.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/model_seeds.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

constexpr unsigned answerCancel = 11, answerYes = 12;

// While a failed sequence is shrunk, the failures of its trials are collected here
// instead of being reported.
const ::testing::TestPartResultArray *trialFailures = nullptr;
// The failures reported before the sequence that runs began.
int earlierFailures = 0;
int reportedFailures()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}
bool failed()
{
    return trialFailures ? trialFailures->size() > 0 : reportedFailures() > earlierFailures;
}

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

// The pseudo-macros the sequences expand: one that switches to overwrite mode, one
// longer than the undo ring, one with backspaces and markers.
const char *const macroFile = "Trigger: \"ov\"\n"
                              "Mode: 1\n"
                              "\"XYZ\"\n"
                              "Trigger: \"ll\"\n"
                              "Mode: 0,1\n"
                              "\"a\\nb\\nc\\nd\\ne\\nf\\ng\\nh\\ni\\nj\\nk\\nl\\n\"\n"
                              "Trigger: \"bk\"\n"
                              "Mode: 0\n"
                              "\"q\\b\\b(@0)@1 \"\n";

// The text with the line in edit as it stands, or as a commit leaves it (without its
// trailing blanks, unless they are kept).
std::string shownText(const TCEditor &editor, bool committed)
{
    if (!editor.inEdit)
        return editor_test::text(editor);
    const uint32_t lineStart = uint32_t(editor.curLineStart - editor.buffer);
    const uint32_t bare = editor.lineLength(editor.lineInEdit, editor.curLineStart);
    std::string line = editor.editLine;
    if (committed && !editor.DontPurgeSpaces)
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
    return std::string(editor.buffer, lineStart) + line +
           std::string(editor.buffer + lineStart + bare, editor.bufLen - lineStart - bare);
}
std::string committedText(const TCEditor &editor) { return shownText(editor, true); }

// The texts an undo record that ends here may give back: while a line is in edit, the
// blanks a commit would take are still there, and the commit may come later, with
// the next step.
using Texts = std::vector<std::string>;
Texts textsNow(const TCEditor &editor)
{
    Texts texts{shownText(editor, true)};
    if (editor.inEdit && shownText(editor, false) != texts[0])
        texts.push_back(shownText(editor, false));
    return texts;
}

// Every CR is followed by an LF and every LF follows a CR.
void expectWholeLineEnds(const TCEditor &editor, const char *which)
{
    for (uint32_t i = 0; i < editor.bufLen; ++i) {
        const char c = editor.buffer[i];
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < editor.bufLen && editor.buffer[i + 1] == '\n') << "lone CR at " << i << " in " << which;
        } else if (c == '\n') {
            ASSERT_TRUE(i > 0 && editor.buffer[i - 1] == '\r') << "lone LF at " << i << " in " << which;
        }
    }
    if (editor.inEdit) {
        ASSERT_EQ(std::strcspn(editor.editLine, "\r\n"), std::strlen(editor.editLine)) << "line end in the edit line";
    }
}

// An offset a selection end or a bookmark may hold: inside the text, and not between
// the two bytes of a line end.
void expectPlace(const std::string &text, uint32_t offset, const char *what)
{
    ASSERT_LE(offset, text.size()) << what << " past the text";
    ASSERT_FALSE(offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n')
        << what << " between a CR and its LF at " << offset;
}

// What must hold after every command.
void expectSound(const TCEditor &editor, const TCEditor &clipboard)
{
    expectConsistent(editor);
    expectWholeLineEnds(editor, "the text");
    expectConsistent(clipboard);
    expectWholeLineEnds(clipboard, "the clipboard");
    if (failed())
        return;
    const std::string text = committedText(editor);
    ASSERT_LE(uint32_t(editor.cursorY), editor.lastLine) << "cursor below the last line";
    ASSERT_GE(editor.cursorX, 0);
    if (editor.inEdit) {
        ASSERT_LE(editor.editCursor - editor.editLine, std::ptrdiff_t(std::strlen(editor.editLine)));
        ASSERT_LE(editor.editSelStart, editor.bufLen + std::strlen(editor.editLine)) << "selection start past the text";
        ASSERT_LE(editor.editSelEnd, editor.bufLen + std::strlen(editor.editLine)) << "selection end past the text";
    } else {
        expectPlace(text, editor.blockStart, "selection start");
        expectPlace(text, editor.blockEnd, "selection end");
        for (uint32_t mark : editor.bookmarks)
            if (expectPlace(text, mark, "bookmark"), failed())
                return;
    }
    const std::string clip = editor_test::text(clipboard);
    expectPlace(clip, clipboard.blockStart, "clipboard selection start");
    expectPlace(clip, clipboard.blockEnd, "clipboard selection end");
}

// The text each undo record must leave, as the model saw it when commands ended.
class History {
public:
    explicit History(const TCEditor &editor) { note(editor, textsNow(editor), false); }

    // After a command: records written or rewritten by it end with the text before it
    // or after it (none may end halfway through), the newest with the text after it.
    // An Undo or Redo must land on a record whose text it gives.
    void note(const TCEditor &editor, const Texts &before, bool replay)
    {
        const Texts after = textsNow(editor);
        Texts either = before;
        either.insert(either.end(), after.begin(), after.end());
        // The records behind the newest one before are new when the newest changed;
        // others changed in place show a new fingerprint.
        const bool added = editor.redoLimit != lastRedoLimit;
        bool behindLast = false;
        for (uint32_t slot = editor.undoOldest;; slot = (slot + 1) % EditorText::undoRingSize) {
            const Fingerprint now = fingerprint(editor.undoRing[slot]);
            const bool written = !(now == seen[slot]) || (added && behindLast);
            behindLast = behindLast || slot == lastCurrent;
            seen[slot] = now;
            if (replay) {
                // Written by the commit that comes before the replay: the text before it.
                if (written)
                    expected[slot] = before;
                if (slot == editor.undoCurrent) {
                    if (!expected[slot])
                        ADD_FAILURE() << "an undo or redo landed on a record the model never saw";
                    else
                        EXPECT_TRUE(holds(*expected[slot], after[0]))
                            << "an undo or redo gave a text that is not its record's\n  got:      " << printable(after[0])
                            << "\n  expected: " << printable(expected[slot]->back()) << "\n" << ring(editor);
                }
            } else if (slot == editor.undoCurrent) {
                expected[slot] = after;
            } else if (written) {
                // A record written inside a command may end where the command began or ended.
                expected[slot] = either;
            }
            if (slot == editor.redoLimit)
                break;
        }
        lastCurrent = editor.undoCurrent;
        lastRedoLimit = editor.redoLimit;
    }

    bool expects(uint32_t slot, const std::string &text) const { return expected[slot] && holds(*expected[slot], text); }

    // The records of the ring, for a failure's report.
    static std::string ring(const TCEditor &editor)
    {
        std::ostringstream out;
        out << "ring from " << editor.undoOldest << " to " << editor.redoLimit << ", at " << editor.undoCurrent << ":";
        for (uint32_t slot = editor.undoOldest;; slot = (slot + 1) % EditorText::undoRingSize) {
            const UndoRecord &r = editor.undoRing[slot];
            out << " [" << slot << " type " << r.type << " group " << r.group << "]";
            if (slot == editor.redoLimit)
                break;
        }
        return out.str();
    }

    static std::string printable(const std::string &text)
    {
        std::string shown = text.size() > 300 ? text.substr(0, 300) + "..." : text;
        std::string out;
        for (char c : shown)
            out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        return "'" + out + "'";
    }

private:
    static bool holds(const Texts &texts, const std::string &text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    using Fingerprint = std::tuple<int32_t, uint32_t, uint32_t, uint32_t, int32_t, const void *, const void *, int32_t,
                                   int32_t, uint32_t, uint32_t>;
    static Fingerprint fingerprint(const UndoRecord &r)
    {
        return {r.type, r.offset, r.length, r.length2, r.group, r.text, r.text2,
                r.xBefore, r.yBefore, r.selStartBefore, r.selEndBefore};
    }
    std::optional<Texts> expected[EditorText::undoRingSize];
    Fingerprint seen[EditorText::undoRingSize] = {};
    uint32_t lastCurrent = 0, lastRedoLimit = 0;
};

class Sequence {
public:
    explicit Sequence(uint32_t seed) : seed(seed), random(seed) {}

    // Each step draws from its own numbers, so that a step left out changes no other.
    void beginStep(int index) { random.seed(seed * 7919u + uint32_t(index) * 104729u + 1u); }

    std::string startText()
    {
        static const char *const words[] = {"int", "x", "{", "}", "a b", "\t", "  ", "if (y)", "", "ab;",
                                            "Zz", "// ", "=3D", "=\n", "ov", "ll", "bk", "\t\t"};
        std::string text;
        const int lines = pick(1, 6);
        // Some texts hold lines near or past what an edit line holds, or two long
        // lines that a deletion joins into one longer than that; some hold many tabs.
        const int longLines = chance(12) ? pick(1, 2) : 0;
        for (int i = 0; i < lines; ++i) {
            if (i < longLines) {
                static const int lengths[] = {16000, 20000, 29990, 30001, 30010, 40000};
                const size_t length = size_t(lengths[pick(0, std::size(lengths) - 1)]);
                text += chance(4) ? std::string(length / 24, '\t') : std::string(length, 'w');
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
        editor.TabSize = chance(4) ? 24 : chance(2) ? 8 : 4;
        editor.WrapLine = chance(3);
        editor.WrapCol = uint32_t(pick(3, 16));
        if (chance(4))
            editor.toggleInsMode(false);
        ReplaceAnswer::splitAnswer = chance(2) ? answerYes : answerCancel;
        log << "options ai=" << editor.AutoIndent << " intel=" << editor.IntelIndent
            << " fill=" << editor.OptimalFill << " keep=" << editor.DontPurgeSpaces
            << " bsu=" << editor.BackspaceUnindents << " pb=" << editor.PersistentBlocks
            << " nit=" << editor.NoInsideTabs << " tabs=" << editor.UseTabs << " ts=" << editor.TabSize
            << " wrap=" << editor.WrapLine << "@" << editor.WrapCol << " ovr=" << editor.Overwrite
            << " split=" << (ReplaceAnswer::splitAnswer == answerYes) << "\n";
    }

    // A column: mostly near the line start, sometimes far in virtual space or near the
    // edit line's limit.
    int column()
    {
        if (longText && chance(3))
            return pick(29985, 30005);
        if (chance(16))
            return pick(28990, 29010);
        return pick(0, 14);
    }

    // One random command, or a motion or selection and a command.
    void step(TCEditor &editor)
    {
        switch (pick(0, 26)) {
        case 0:
        case 1:
            motion(editor);
            break;
        case 2:
        case 3: {
            std::string typed;
            for (int n = pick(1, 6); n > 0; --n)
                typed += " \tab{}(wq"[pick(0, 8)];
            for (char c : typed) {
                log << "type '" << c << "'\n";
                TEvent event = keyDownEvent(c == '\t' ? kbTab : 0, uchar(c));
                editor.handleEvent(event);
                ended(editor);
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
            ended(editor);
            break;
        }
        case 7: {
            editor.commitEditLine();
            const uint32_t a = offset(editor), b = offset(editor);
            log << "delete " << std::min(a, b) << "-" << std::max(a, b) << "\n";
            editor.deleteRange(editor.buffer + std::min(a, b), editor.buffer + std::max(a, b), true);
            ended(editor);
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
            goTo(editor, pick(0, 6), pick(0, int(editor.lastLine)));
            command(editor, cmcSelRectStart, "rectangle start");
            goTo(editor, pick(0, 10), pick(0, int(editor.lastLine)));
            command(editor, cmcSelRectEnd, "rectangle end");
            command(editor, pickOf({cmcSelRectDel, cmcSelRectCut, cmcSelRectCopy, cmcSelRectToUpper}), "rectangle");
            break;
        }
        case 12:
            goTo(editor, pick(0, 6), pick(0, int(editor.lastLine)));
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
        case 15:
            // The clipboard, with the selection where the cursor left it or a new one.
            if (chance(2))
                select(editor);
            else
                motion(editor);
            command(editor, pickOf({cmcCut, cmcCopy, cmcPaste, cmcReplaceSelect, cmcClear}), "clipboard");
            break;
        case 16:
            replay(editor, cmcUndo, "undo");
            break;
        case 17:
            replay(editor, cmcRedo, "redo");
            break;
        case 18: {
            // Patterns that can match an empty string, in every regular expression style,
            // also at every place of a long line.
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
        case 19:
            command(editor, pickOf({cmcExpandAllTabsNi, cmcCompactBufferNi}), "rewrite the whole text");
            break;
        case 20:
            if (chance(2))
                select(editor);
            else
                motion(editor);
            command(editor, pickOf({cmcCommentIndent, cmcCommentUnIndent}), "comment");
            break;
        case 21:
            motion(editor);
            command(editor, cmcExpandCode, "expand");
            break;
        case 22:
            select(editor);
            command(editor, cmcQuotedPrintDecode, "decode");
            break;
        case 23: {
            // A block that ends an indented line, moved elsewhere: taking it out leaves
            // blanks at a line end, which go with it; the next block command takes the
            // block from where the move put it.
            goTo(editor, 0, pick(0, int(editor.lastLine)));
            const uint32_t at = editor.cursorByteOffset();
            log << "insert '  mv\\r\\n'\n";
            editor.insertAtCursor("  mv\r\n", 6, false);
            ended(editor);
            log << "select " << at + 2 << "-" << at + 4 << "\n";
            editor.setSelect(at + 2, at + 4, chance(2));
            ended(editor);
            motion(editor);
            command(editor, cmcMoveBlock, "move block");
            command(editor, pickOf({cmcCopyBlock, cmcMoveBlock, cmcCut, cmcClear}), "block after the move");
            break;
        }
        case 24: {
            // A clipboard file as other tools write it: LF line ends, a lone CR.
            static const char *const files[] = {"one\ntwo\n", "\tx\n\ny", "lone\rcr\r\n", "\n"};
            const std::string contents = files[pick(0, std::size(files) - 1)];
            log << "clipboard file '" << History::printable(contents) << "'\n";
            std::ofstream("clipboard", std::ios::binary | std::ios::trunc) << contents;
            if (chance(2))
                select(editor);
            else
                motion(editor);
            command(editor, cmcPasteClipFile, "paste the clipboard file");
            break;
        }
        default:
            select(editor);
            command(editor, pickOf({cmcCut, cmcClear, cmcPaste, cmcCopy, cmcCopyBlock, cmcMoveBlock}), "block");
            break;
        }
    }

    std::string trace() const { return log.str(); }

    // The checks run after every command.
    std::function<void(TCEditor &, const Texts &before, bool replay)> onEnded;

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    int pick(int low, size_t high) { return pick(low, int(high)); }
    bool chance(int oneIn) { return pick(0, oneIn - 1) == 0; }
    ushort pickOf(std::initializer_list<ushort> commands) { return commands.begin()[pick(0, commands.size() - 1)]; }

    void ended(TCEditor &editor, bool replayed = false)
    {
        onEnded(editor, before, replayed);
        before = textsNow(editor);
    }

    void command(TCEditor &editor, ushort number, const std::string &name)
    {
        log << name << " (" << number << ")\n";
        editor.handleCommand(number);
        ended(editor);
    }

    void replay(TCEditor &editor, ushort number, const std::string &name)
    {
        log << name << "\n";
        editor.handleCommand(number);
        ended(editor, true);
    }

    void goTo(TCEditor &editor, int x, int y)
    {
        log << "goto " << x << "," << y << "\n";
        editor.gotoPosition(x, y, true);
        ended(editor);
    }

    // A motion anywhere, also beyond the line end or inside a tab.
    void motion(TCEditor &editor) { goTo(editor, column(), pick(0, int(editor.lastLine))); }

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
        ended(editor);
    }

public:
    Texts before;

private:
    uint32_t seed;
    std::mt19937 random;
    std::ostringstream log;
    bool longText = false;
};

// Undoes (or redoes) everything, one step at a time, each step checked.
void replayAll(TCEditor &editor, const TCEditor &clipboard, History &history, bool undo)
{
    for (int guard = 0; guard < 100 && !failed(); ++guard) {
        if (editor.undoCurrent == (undo ? editor.undoOldest : editor.redoLimit))
            return;
        const Texts before = textsNow(editor);
        editor.handleCommand(undo ? cmcUndo : cmcRedo);
        expectSound(editor, clipboard);
        history.note(editor, before, true);
    }
}

// Runs one sequence, leaving out the steps in `skipped`; true when every property
// held. With `report`, a failure names the seed and the steps that led to it.
bool runSequence(uint32_t seed, int steps, const std::set<int> &skipped = {}, bool report = true)
{
    earlierFailures = reportedFailures();
    Sequence sequence(seed);
    EditorPtr editor = makeEditor(sequence.startText());
    sequence.chooseOptions(*editor);
    EditorPtr clipboard = makeEditor("");
    TCEditor::clipboardEditor = clipboard.get();
    const std::string start = editor_test::text(*editor);
    History history(*editor);
    sequence.before = Texts{start};
    sequence.onEnded = [&](TCEditor &e, const Texts &before, bool replayed) {
        if (failed())
            return;
        expectSound(e, *clipboard);
        history.note(e, before, replayed);
    };
    for (int i = 0; i < steps && !failed(); ++i) {
        if (skipped.count(i))
            continue;
        sequence.beginStep(i);
        sequence.step(*editor);
    }
    if (!failed()) {
        const Texts before = textsNow(*editor);
        editor->commitEditLine();
        expectSound(*editor, *clipboard);
        history.note(*editor, before, false);
    }
    // What the sequence undid last is redone first: all of it is the edited text.
    replayAll(*editor, *clipboard, history, false);
    const std::string edited = editor_test::text(*editor);
    replayAll(*editor, *clipboard, history, true);
    if (!failed()) {
        EXPECT_EQ(editor->undoCurrent, editor->undoOldest) << "undoing stopped short of the ring's start";
        EXPECT_TRUE(history.expects(editor->undoOldest, editor_test::text(*editor)))
            << "undoing all did not give the text of the oldest record";
    }
    if (!failed()) {
        replayAll(*editor, *clipboard, history, false);
        EXPECT_TRUE(editor_test::text(*editor) == edited) << "redoing all did not give the edited text";
    }
    TCEditor::clipboardEditor = nullptr;
    if (failed()) {
        if (report)
            ADD_FAILURE() << "seed " << seed << "\nstart: " << History::printable(start) << "\n" << sequence.trace();
        return false;
    }
    return true;
}

// Leaves out every step whose absence keeps the sequence failing, and reports what
// is left: the failure as a short sequence.
void shrink(uint32_t seed, int steps)
{
    std::set<int> skipped;
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = steps - 1; i >= 0; --i) {
            if (skipped.count(i))
                continue;
            skipped.insert(i);
            ::testing::TestPartResultArray failures;
            bool stillFails;
            {
                ::testing::ScopedFakeTestPartResultReporter quiet(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
                trialFailures = &failures;
                stillFails = !runSequence(seed, steps, skipped, false);
                trialFailures = nullptr;
            }
            if (stillFails)
                progress = true;
            else
                skipped.erase(i);
        }
    }
    std::string left;
    for (int i = 0; i < steps; ++i)
        if (!skipped.count(i))
            left += " " + std::to_string(i);
    ADD_FAILURE() << "shrunk to steps" << left << " (the rest left out):";
    runSequence(seed, steps, skipped);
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
        savedSyntax = currentSyntaxDefinition;
        std::memcpy(cpp.eolComment1.text, "//", 2);
        cpp.eolComment1.length = 2;
        currentSyntaxDefinition = &cpp;
        savedMacros = pmacrosGlobal;
        pmacrosGlobal = new TPMCollection(32, 8);
        ASSERT_EQ(parsePseudoMacros(files.write("model.pmc", macroFile).c_str(), pmacrosGlobal), 1);
        // The clipboard file is written and read in the working directory.
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(files.path());
    }
    void TearDown() override
    {
        editorDialog = savedDialog;
        editorFlags = savedFlags;
        TCEditor::clipboardEditor = nullptr;
        ReplaceAnswer::splitAnswer = answerCancel;
        currentSyntaxDefinition = savedSyntax;
        TObject::destroy(pmacrosGlobal);
        pmacrosGlobal = savedMacros;
        std::filesystem::current_path(previousDirectory);
    }
    TEditorDialog savedDialog;
    uint32_t savedFlags;
    SyntaxDefinition cpp;
    const SyntaxDefinition *savedSyntax = nullptr;
    TPMCollection *savedMacros = nullptr;
    pelix::test::TempDir files;
    std::filesystem::path previousDirectory;
};

TEST_F(UndoModel, RandomEditSequencesKeepTheTextSoundAndUndoExactly)
{
    const ModelSeeds seeds = modelSeedsFromEnvironment();
    for (uint32_t seed = seeds.first; seed < seeds.first + seeds.count; ++seed) {
        // Most sequences are short; every eighth runs long enough to overflow the ring.
        int steps = seed % 8 == 0 ? 40 + int(seed % 40) : 1 + int(seed % 8);
        if (const char *cut = std::getenv("PELIX_UNDO_MODEL_STEPS"))
            steps = std::min(steps, std::atoi(cut));
        if (!runSequence(seed, steps)) {
            if (std::getenv("PELIX_UNDO_MODEL_SHRINK"))
                shrink(seed, steps);
            break;
        }
    }
}

} // namespace
