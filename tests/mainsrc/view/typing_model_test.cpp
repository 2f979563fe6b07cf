// Random sequences of typing, cursor motions and deletions through the editor's own
// entry points, each step checked against a plain model of the text and the cursor:
// lines of bytes and a cursor column and line. The line being typed is held apart
// in the edit line, which motions across lines write back and motions inside the
// line leave open: the model does not know which, and must not need to.
//
// The model's rules: a typed character goes in at the byte the cursor stands on (a
// tab it stands inside), after blanks up to a cursor beyond the line's end, or over
// that byte in overwrite mode; Backspace takes the byte before the cursor, or joins
// the line to the one above when there is none; Delete takes the byte under the
// cursor, or joins the next line, blanks filling up to the cursor. Blanks are kept
// (the purge of trailing blanks is the undo model's matter).
//
// A fixed set of seeds runs with the suite; PELIX_UNDO_MODEL_SEQUENCES and
// PELIX_UNDO_MODEL_FIRST_SEED choose others, as for the undo model (scripts/run-undo-model).
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/model_seeds.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

struct PlainText {
    std::vector<std::string> lines{""};
    int32_t x = 0, y = 0;
    uint32_t tabSize = 8;
    bool overwrite = false;

    uint32_t columnsOf(const std::string &line, size_t bytes) const
    {
        uint32_t column = 0;
        for (size_t i = 0; i < bytes; ++i)
            column = line[i] == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
        return column;
    }
    uint32_t width(const std::string &line) const { return columnsOf(line, line.size()); }

    // The byte the cursor stands on or inside, or the line's size beyond its end.
    size_t byteAtCursor() const
    {
        const std::string &line = lines[size_t(y)];
        uint32_t column = 0;
        size_t i = 0;
        for (; i < line.size(); ++i) {
            const uint32_t next = line[i] == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
            if (next > uint32_t(x))
                break;
            column = next;
        }
        return i;
    }
    void fillToCursor()
    {
        std::string &line = lines[size_t(y)];
        const uint32_t reached = width(line);
        if (reached < uint32_t(x))
            line.append(size_t(uint32_t(x) - reached), ' ');
    }

    void type(char c)
    {
        fillToCursor();
        std::string &line = lines[size_t(y)];
        const size_t at = byteAtCursor();
        if (overwrite && at < line.size()) {
            if (line[at] == '\t')
                x = int32_t(columnsOf(line, at));
            line[at] = c;
        } else {
            line.insert(at, 1, c);
        }
        x = c == '\t' ? int32_t((uint32_t(x) / tabSize + 1) * tabSize) : x + 1;
    }
    void backspace()
    {
        std::string &line = lines[size_t(y)];
        const size_t at = byteAtCursor();
        const bool lineStart = at == 0 && (uint32_t(x) < width(line) || x == 0);
        if (lineStart) {
            if (y == 0)
                return;
            std::string &above = lines[size_t(y - 1)];
            x = int32_t(width(above));
            above += line;
            lines.erase(lines.begin() + y);
            --y;
            return;
        }
        fillToCursor();
        const size_t before = byteAtCursor() - 1;
        lines[size_t(y)].erase(before, 1);
        x = int32_t(columnsOf(lines[size_t(y)], before));
    }
    void deleteAtCursor()
    {
        std::string &line = lines[size_t(y)];
        const size_t at = byteAtCursor();
        if (at < line.size()) {
            line.erase(at, 1);
            return;
        }
        if (size_t(y) + 1 >= lines.size())
            return;
        fillToCursor();
        line += lines[size_t(y) + 1];
        lines.erase(lines.begin() + y + 1);
    }

    std::string text() const
    {
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i)
            joined += (i ? "\r\n" : "") + lines[i];
        return joined;
    }
};

// The editor's text with the line in edit as it stands.
std::string textNow(const TCEditor &editor)
{
    if (!editor.inEdit)
        return editor_test::text(editor);
    const uint32_t lineStart = uint32_t(editor.curLineStart - editor.buffer);
    const uint32_t bare = editor.lineLength(editor.lineInEdit, editor.curLineStart);
    return std::string(editor.buffer, lineStart) + editor.editLine +
           std::string(editor.buffer + lineStart + bare, editor.bufLen - lineStart - bare);
}

class Sequence {
public:
    explicit Sequence(uint32_t seed) : random(seed) {}

    std::string startText()
    {
        static const char *const words[] = {"ab", "\t", " ", "x\ty", "cd e", ""};
        for (int i = pick(1, 4); i > 0; --i) {
            std::string line;
            for (int n = pick(0, 3); n > 0; --n)
                line += words[pick(0, int(std::size(words)) - 1)];
            model.lines.push_back(line);
        }
        model.lines.erase(model.lines.begin());
        // A text that ends in a line end has no empty line after it.
        if (model.lines.back().empty())
            model.lines.back() = "z";
        return model.text();
    }

    void chooseOptions(TCEditor &editor)
    {
        editor.DontPurgeSpaces = true;
        editor.UseTabs = true;
        editor.AutoIndent = false;
        editor.NoInsideTabs = false;
        editor.PersistentBlocks = true;
        editor.TabSize = model.tabSize = chance(2) ? 8 : 4;
        if (chance(4)) {
            editor.toggleInsMode(false);
            model.overwrite = true;
        }
        log << "tab size " << model.tabSize << (model.overwrite ? ", overwrite" : "") << "\n";
    }

    // One step on the editor and the model alike.
    void step(TCEditor &editor)
    {
        switch (pick(0, 11)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const char c = "ab <\t"[pick(0, 4)];
            log << "type '" << (c == '\t' ? std::string("\\t") : std::string(1, c)) << "'\n";
            TEvent event = keyDownEvent(c == '\t' ? kbTab : 0, uchar(c));
            editor.handleEvent(event);
            model.type(c);
            break;
        }
        case 4:
            command(editor, cmcCharLeft, "left");
            if (model.x > 0)
                --model.x;
            break;
        case 5:
            command(editor, cmcCharRight, "right");
            ++model.x;
            break;
        case 6:
            command(editor, cmcLineStart, "home");
            model.x = 0;
            break;
        case 7:
            if (chance(2)) {
                command(editor, cmcLineUp, "up");
                model.y = std::max(model.y - 1, 0);
            } else {
                command(editor, cmcLineDown, "down");
                model.y = std::min(model.y + 1, int32_t(model.lines.size()) - 1);
            }
            break;
        case 8: {
            // Anywhere, also beyond the line's end or inside a tab.
            model.x = pick(0, 14);
            model.y = pick(0, int(model.lines.size()) - 1);
            log << "goto " << model.x << "," << model.y << "\n";
            editor.gotoPosition(model.x, model.y, true);
            break;
        }
        case 9:
        case 10:
            command(editor, cmcBackSpace, "backspace");
            model.backspace();
            break;
        default:
            command(editor, cmcDelChar, "delete");
            model.deleteAtCursor();
            break;
        }
    }

    PlainText model;
    std::ostringstream log;

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int oneIn) { return pick(0, oneIn - 1) == 0; }
    void command(TCEditor &editor, ushort number, const char *name)
    {
        log << name << "\n";
        editor.handleCommand(number);
    }

    std::mt19937 random;
};

std::string printable(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t")
                                                                                            : std::string(1, c);
    return "'" + out + "'";
}

bool runSequence(uint32_t seed)
{
    Sequence sequence(seed);
    EditorPtr editor = makeEditor(sequence.startText());
    sequence.chooseOptions(*editor);
    const std::string start = editor_test::text(*editor);
    const int steps = 10 + int(seed % 40);
    for (int i = 0; i < steps; ++i) {
        sequence.step(*editor);
        const PlainText &model = sequence.model;
        const std::string text = textNow(*editor);
        if (text != model.text() || editor->cursorX != model.x || editor->cursorY != model.y) {
            ADD_FAILURE() << "seed " << seed << ", start " << printable(start) << "\n"
                          << sequence.log.str() << "text   " << printable(text) << " cursor " << editor->cursorX
                          << "," << editor->cursorY << "\nmodel  " << printable(model.text()) << " cursor "
                          << model.x << "," << model.y;
            return false;
        }
    }
    editor->commitEditLine();
    expectConsistent(*editor);
    return editor_test::text(*editor) == sequence.model.text();
}

TEST(TypingModel, TypedTextAndTheCursorFollowAPlainModel)
{
    const ModelSeeds seeds = modelSeedsFromEnvironment();
    for (uint32_t seed = seeds.first; seed < seeds.first + seeds.count; ++seed)
        if (!runSequence(seed))
            break;
}

} // namespace
