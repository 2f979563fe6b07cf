/*
 * Shows the functions that findFunctions locates in a text as a list dialog, and returns the start
 * line of the chosen one, or -1. The collection stores its items as offsets on a TItemStack. The
 * list box therefore reads names through itemAddress and builds search keys in the same offset
 * form. Choosing Browse instead asks for a sort order and sends every function, with its start
 * line, to the host's message list.
 */
#include "mainsrc/function_list_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mainsrc/editor_host_hooks.h"
#include "mainsrc/editor_notices.h"
#include "mainsrc/function_finder.h"
#include "mainsrc/function_list.h"
#include "tvision/button.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/label.h"
#include "tvision/list_box.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"
#include "tvision/static_text.h"
#include "tvision/translation.h"

namespace {

// A sorted list box over a function list: items are offsets on the list's stack.
class FunctionListBox : public TSortedListBox {
public:
    FunctionListBox(const TRect &bounds, TScrollBar *bar, TNoCaseSOSStringCollection &functions)
        : TSortedListBox(bounds, 1, bar), functions(functions)
    {
    }

    // An item out of range gives an empty text.
    void getText(char *dest, int item, int maxLen) override
    {
        *dest = '\0';
        if (item < 0 || item >= functions.getCount())
            return;
        const char *name = functions.itemAddress(functions.at(item));
        // strncpy copies at most maxLen bytes, and dest[maxLen] then ends the text, so dest needs
        // maxLen + 1 bytes.
        std::strncpy(dest, name, size_t(maxLen));
        dest[maxLen] = '\0';
    }

    // The typed text as a key the collection compares like its items: its offset
    // from the stack's block.
    void *getKey(const char *s) override
    {
        // The copy, terminator included, lives in the member, so the key stays valid while the
        // collection searches with it.
        typed.assign(s, s + std::strlen(s) + 1);
        const char *base = functions.stack && functions.stack->block ? functions.stack->block : nullptr;
        // Without a stack block, the pointer's own value serves as the offset.
        return sosItem(base ? typed.data() - base : reinterpret_cast<intptr_t>(typed.data()));
    }

private:
    TNoCaseSOSStringCollection &functions;
    std::vector<char> typed;
};

const char *tr(const char *text) { return TTranslation::translate(text); }

// Buttons are 14 columns wide and 2 rows high, and the title is translated.
TButton *button(int x, int y, const char *title, ushort command, uchar flags)
{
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
    ushort answer = TProgram::deskTop->execView(dialog);
    // The answer is read before the dialog is destroyed.
    TObject::destroy(dialog);
    return answer;
}

void browse(TNoCaseSOSStringCollection &functions, bool byLine)
{
    // Entries are copied, so sorting by line leaves the collection's order alone. stable_sort
    // keeps collection order among functions that start on the same line.
    std::vector<FunctionEntry> entries;
    for (ccIndex i = 0; i < functions.getCount(); ++i)
        entries.push_back(functionEntryAt(functions, functions.at(i)));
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
    // ffDecorate is added to whatever flags the caller passes.
    findFunctions(text, length, stack, functions, flags | ffDecorate, syntaxName);
    if (functions.getCount() == 0) {
        editorNotices().messageBox(EditorNotices::error, tr("Hmmm ... I can't find any function, are you sure?"));
        return -1;
    }
    // Without a desktop the dialog cannot run, so nothing is chosen.
    if (!TProgram::deskTop)
        return -1;

    auto *dialog = new TDialog(TRect(0, 0, 56, 20), tr("Jump to function"));
    dialog->options |= ofCentered;
    auto *bar = new TScrollBar(TRect(51, 2, 52, 16));
    auto *list = new FunctionListBox(TRect(3, 2, 51, 16), bar, functions);
    list->newList(&functions);
    // A non-empty word focuses its match, or the place it would sort into. When the word sorts
    // after every name, that index is clamped to the last item.
    if (word && *word) {
        ccIndex found = 0;
        functions.search(word, found);
        list->focusItem(std::min(found, functions.getCount() - 1));
    }
    dialog->insert(bar);
    dialog->insert(list);
    dialog->insert(new TLabel(TRect(2, 1, 22, 2), tr("List of functions"), list));
    dialog->insert(button(5, 17, "O~K~", cmOK, bfDefault));
    dialog->insert(button(21, 17, "Cancel", cmCancel, bfNormal));
    dialog->insert(button(37, 17, "~B~rowse", cmYes, bfNormal));
    list->select();

    const ushort answer = TProgram::deskTop->execView(dialog);
    int result = -1;
    // The line is read before destroy, because the list box goes with the dialog.
    if (answer == cmOK && list->focused < functions.getCount())
        result = functionEntryAt(functions, functions.at(list->focused)).startLine;
    TObject::destroy(dialog);
    // Browse runs after the dialog is gone and the result stays -1, so the caller jumps nowhere.
    if (answer == cmYes) {
        ushort mode = askSortMode();
        if (mode == cmYes || mode == cmNo)
            browse(functions, mode == cmNo);
    }
    return result;
}
