#include "debugsupport/list_editors.h"

#include <cstring>
#include <string>

#include "debugsupport/dir_list.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/param_list.h"
#include "debugsupport/standard_boxes.h"
#include "platform/message_translation.h"
#include "tvision/commands.h"
#include "tvision/msg_box.h"

namespace {

// The text of a heap string, which is freed.
std::string takeString(char *&line)
{
    std::string text = line ? line : "";
    FreeString(&line);
    return text;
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

// Both lines take whatever length is typed or pasted.
ushort EditParameters(TParamList *list, const char *title, ushort historyId)
{
    char *line = nullptr;
    list->join(&line);
    std::string text = takeString(line);
    int cursorAt = startSelected;
    for (;;) {
        ushort command = CenteredHistoryInputBox(title, TranslateText("~P~arameter"), text, historyId, cursorAt);
        if (command != cmOK)
            return command;
        TParamList scratch;
        if (!scratch.parse(text.c_str())) {
            messageBox(TranslateText("There is an unmatched quote in your arguments"), mfError | mfOKButton);
        } else if (holdsLineBreak(scratch)) {
            messageBox(TranslateText("An argument cannot hold a line break"), mfError | mfOKButton);
        } else {
            list->parse(text.c_str());
            return command;
        }
        // Back to the text as it was left, to be completed where it ends.
        cursorAt = int(text.size());
    }
}

ushort EditPathList(TDirList *list, const char *title, ushort historyId)
{
    char *line = nullptr;
    list->joinForEditing(&line);
    std::string text = takeString(line);
    // Pasted lines are directories of their own.
    ushort command = CenteredHistoryInputBox(title, TranslateText("~P~athlist"), text, historyId, startSelected, ';');
    if (command == cmOK) {
        BackslashesToSlashes(text.data());
        list->parse(text.c_str());
    }
    return command;
}
