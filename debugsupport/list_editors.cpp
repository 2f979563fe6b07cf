#include "debugsupport/list_editors.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "debugsupport/dir_list.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/param_list.h"
#include "debugsupport/standard_boxes.h"
#include "platform/message_translation.h"
#include "tvision/commands.h"
#include "tvision/history_list.h"
#include "tvision/msg_box.h"

namespace {

// The edit buffer for a joined line: room for twice the largest of its length, 1024
// characters and the longest line of the history (so that an earlier line taken from
// the history fits whole), and the terminator.
std::vector<char> editBuffer(char *&line, ushort historyId)
{
    size_t length = std::strlen(line);
    size_t longest = std::max<size_t>(length, 1024);
    for (int i = 0; i < historyCount(historyId); ++i)
        longest = std::max(longest, std::strlen(historyStr(historyId, i)));
    size_t room = 2 * longest;
    std::vector<char> buffer(room + 1, '\0');
    std::memcpy(buffer.data(), line, length);
    FreeString(&line);
    return buffer;
}

// The program gets its arguments on one command line to gdb, and the session file keeps
// one a line.
bool holdsLineBreak(TParamList &list)
{
    for (ccIndex i = 0; i < list.getCount(); ++i)
        if (std::strpbrk(list.text(i), "\r\n"))
            return true;
    return false;
}

} // namespace

ushort EditParameters(TParamList *list, const char *title, ushort historyId)
{
    char *line = nullptr;
    list->join(&line);
    std::vector<char> buffer = editBuffer(line, historyId);
    int maxLen = int(buffer.size());
    for (;;) {
        ushort command =
            CenteredHistoryInputBox(title, TranslateText("~P~arameter"), buffer.data(), maxLen, historyId);
        if (command != cmOK)
            return command;
        TParamList scratch;
        if (!scratch.parse(buffer.data())) {
            messageBox(TranslateText("There is an unmatched quote in your arguments"), mfError | mfOKButton);
        } else if (holdsLineBreak(scratch)) {
            messageBox(TranslateText("An argument cannot hold a line break"), mfError | mfOKButton);
        } else {
            list->parse(buffer.data());
            return command;
        }
    }
}

ushort EditPathList(TDirList *list, const char *title, ushort historyId)
{
    char *line = nullptr;
    list->joinForEditing(&line);
    std::vector<char> buffer = editBuffer(line, historyId);
    int maxLen = int(buffer.size());
    ushort command = CenteredHistoryInputBox(title, TranslateText("~P~athlist"), buffer.data(), maxLen, historyId);
    if (command == cmOK) {
        BackslashesToSlashes(buffer.data());
        list->parse(buffer.data());
    }
    return command;
}
