/*
 * Finds the functions in an editor text, shows them in a modal "Jump to function" list with the
 * entry matching a word focused, and returns the start line of the one chosen. findFunctions fills
 * one collection backed by an item stack, and that same collection feeds the list box, the OK
 * lookup and Browse, so it must outlive the dialog. Browse closes the list, asks for a sort order
 * in a second dialog, and writes the entries to the host's message window. The function returns -1
 * when there are no functions, no desktop, or the user cancels or browses.
 */
#include "mainsrc/commands/function_list_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/sos_list_boxes.h"
#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/commands/function_finder.h"
#include "mainsrc/commands/function_list.h"
#include "tvision/button.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/program.h"
#include "tvision/static_text.h"
#include "tvision/translation.h"

namespace {

const char *tr(const char *text) { return TTranslation::translate(text); }

TButton *button(int x, int y, const char *title, ushort command, uchar flags)
{
    // Every button is 14 columns wide and 2 rows tall, anchored at (x, y).
    return new TButton(TRect(x, y, x + 14, y + 2), tr(title), command, flags);
}

// Asks how Browse sorts; cmYes alphabetically, cmNo by line, else cancelled.
ushort askSortMode()
{
    auto *dialog = new TDialog(TRect(0, 0, 36, 8), tr("Sort mode"));
    dialog->options |= ofCentered;
    dialog->insert(new TStaticText(TRect(3, 2, 33, 3), tr("Sort the functions")));
    dialog->insert(button(2, 4, "~A~lphabetically", cmYes, bfDefault));
    dialog->insert(button(19, 4, "by ~L~ine", cmNo, bfNormal));
    dialog->selectNext(false);
    // execView runs the dialog modally and returns the command that closed it; the dialog is
    // destroyed here because it is not inserted anywhere.
    ushort answer = TProgram::deskTop->execView(dialog);
    TObject::destroy(dialog);
    return answer;
}

void browse(TNoCaseSOSStringCollection &functions, bool byLine)
{
    // Entries are taken in the collection's own order, which is the order Alphabetically keeps.
    std::vector<FunctionEntry> entries;
    for (ccIndex i = 0; i < functions.getCount(); ++i)
        entries.push_back(functionEntryAt(functions, functions.at(i)));
    // stable_sort keeps the collection's order among entries that start on the same line.
    if (byLine)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const FunctionEntry &a, const FunctionEntry &b) { return a.startLine < b.startLine; });
    HostShowTranslatedMessage("Functions:");
    for (const FunctionEntry &entry : entries)
        HostShowMessageAt(entry.name, 1, entry.startLine, nullptr);
    HostEndMessages();
}

} // namespace

int JumpToFunctionDialog(const char *text, uint32_t length, const char *word, unsigned flags,
                         const char *syntaxName)
{
    TItemStack stack;
    TNoCaseSOSStringCollection functions(64, 64, &stack);
    // ffDecorate is always added to the caller's flags, so the list shows decorated names.
    findFunctions(text, length, stack, functions, flags | ffDecorate, syntaxName);
    // With an empty list, an error notice is shown and no dialog is built.
    if (functions.getCount() == 0) {
        editorNotices().messageBox(EditorNotices::error, tr("Hmmm ... I can't find any function, are you sure?"));
        return -1;
    }
    if (!TProgram::deskTop)
        return -1;

    TSViewCol layout("Jump to function");
    // The list box is 49 by 14 with a vertical scroll bar; `list` is the box inside the wrapper,
    // and the dialog owns it.
    auto *listObject = new TSSOSSortedListBox(49, 14, tsVScroll);
    auto *list = static_cast<TSOSSortedListBox *>(listObject->view);
    layout.insert(xColumn2, yRow1, new TSLabel("List of functions", listObject));
    layout.insert(xCentered, yBottom,
                  BuildHzGroup(new TSButton("O~K~", cmOK, bfDefault), new TSButton("Cancel", cmCancel),
                               new TSButton("~B~rowse", cmYes), nullptr));
    TDialog *dialog = layout.buildCenteredDialog(hcNoContext);
    // The list shows the local collection itself, so the collection must stay alive until the
    // dialog is destroyed.
    list->newList(&functions);
    if (word && *word) {
        ccIndex found = 0;
        // search sets `found` to the word's index, or to where it would be inserted. That index
        // equals the count when the word sorts after every entry: with 5 functions, found 5 is
        // clamped to focus item 4.
        functions.search(word, found);
        list->focusItem(std::min(found, functions.getCount() - 1));
    }
    list->select();

    const ushort answer = TProgram::deskTop->execView(dialog);
    int result = -1;
    // The focused index is read before the dialog and its list are destroyed, and it is checked
    // against the count.
    if (answer == cmOK && list->focused < functions.getCount())
        result = functionEntryAt(functions, functions.at(list->focused)).startLine;
    // The list dialog is gone before the sort-mode dialog opens, so the two are never shown
    // together.
    TObject::destroy(dialog);
    if (answer == cmYes) {
        ushort mode = askSortMode();
        // Any other answer, such as Esc, skips Browse; cmNo ("by Line") sorts by start line.
        if (mode == cmYes || mode == cmNo)
            browse(functions, mode == cmNo);
    }
    return result;
}
