// Writing the mode line ("-*- mode: NAME; tab-width: N -*-") of the syntax in effect.
#include <string>

#include "mainsrc/text/editor_notices.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/syntax_choice.h"

namespace {
constexpr const char *modeMarker = "-*-";

// The parts of a mode line before its first marker and after its second.
struct ModeLineFrame {
    std::string before, after;
};

ModeLineFrame frameOf(const std::string &line, size_t first, size_t second)
{
    return {line.substr(0, first), line.substr(second + 3)};
}
} // namespace

void TCEditor::pasteEmacsMode()
{
    if (readOnly)
        return;
    const std::string line = makeModeLine(syntaxIndex, int(TabSize));
    if (line.empty())
        return;
    commitEditLine();
    beginUndoRecord();
    char name[modeNameSize];
    int width;
    size_t first = 0, second = 0;
    if (parseModeLine(buffer, bufLen, name, width, &first, &second) > 0) {
        const uint32_t lineStart = lineStartOffset(lineOfOffset(uint32_t(first)));
        const uint32_t lineEnd = lineStart + lineTable.lengths[lineOfOffset(uint32_t(first))];
        const std::string old(buffer + lineStart, lineEnd - lineStart);
        const size_t newFirst = line.find(modeMarker), newSecond = line.find(modeMarker, newFirst + 3);
        const ModeLineFrame had = frameOf(old, first - lineStart, second - lineStart);
        const ModeLineFrame wanted = frameOf(line, newFirst, newSecond);
        if (had.before != wanted.before || had.after != wanted.after) {
            storeUndoRecord(undoRewrite);
            editorNotices().messageBox(EditorNotices::error, "Emacs mode already pasted without this editor");
            return;
        }
        spliceText(lineStart, lineEnd - lineStart, line.data(), uint32_t(line.size()));
    } else {
        uint32_t at = 0;
        if (bufLen >= 2 && buffer[0] == '#' && buffer[1] == '!') {
            if (lastLine == 0) {
                // A script of one line: the mode line goes on a new second line.
                spliceText(bufLen, 0, "\r\n", 2);
            }
            at = lineTable.lengths[0];
        }
        spliceText(at, 0, line.data(), uint32_t(line.size()));
    }
    modified = true;
    storeUndoRecord(undoRewrite);
    update(updateWholeView);
}
