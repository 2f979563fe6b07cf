/*
 * Lists the program's functions whose names match a regular expression and lets the user pick one.
 * A question box asks for the expression and checks it with FunctionExpressionError; the list box
 * asks the bridge for the matching records, files them by name in a TFunctionCollection and shows
 * each one as name, return type and file. Pressing Enter or selecting an item ends the dialog with
 * cmOK, and RunFunctionListDialog then resolves the chosen record's line and hands back what was
 * asked for. TFunctionInputLine writes the symbol into its line and broadcasts cmFunctionChosen;
 * FunctionListCommand opens the function's source. Each new list box destroys the previous
 * functionCollection.
 */
#include "debugger/views/function_list_dialog.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/source_files.h"
#include "debugger/views/view_commands.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "debugsupport/standard_boxes.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"

#include <algorithm>
#include <cstring>
#include <string>

TFunctionCollection *functionCollection = nullptr;

namespace {
constexpr int displayLimit = 1024;

// True when the expression can list functions; else the user is told why.
bool expressionAccepted(const char *expression)
{
    // An empty reason means the expression is accepted.
    std::string why = FunctionExpressionError(expression);
    if (why.empty())
        return true;
    std::string text = TranslateText("Invalid regular expression: ") + why;
    messageBox(text.c_str(), mfError | mfOKButton);
    return false;
}

// Asks the regular expression that lists functions; false when cancelled or refused.
bool askFunctionExpression(std::string &expression)
{
    // The expression is checked only after the box ends with OK, so a cancelled box shows no
    // error.
    return CenteredInputBox(TranslateText("Regular expression to list functions"), TranslateText("~E~xpression"),
                            expression) == cmOK &&
           expressionAccepted(expression.c_str());
}
} // namespace

// Allowing duplicates keeps every function that shares a name; the collection grows by 8 items at
// a time.
TFunctionCollection::TFunctionCollection(ccIndex aLimit) : TSortedCollection(aLimit, 8) { duplicates = true; }

ccIndex TFunctionCollection::insert(void *item)
{
    ccIndex index;
    search(keyOf(item), index);
    // search lands at or before the run of equal names, and this loop steps past that run, so a
    // new equal name goes after the earlier ones. Inserting "b" into a, b, b, c always puts it at
    // index 3, ahead of c.
    while (index < count && compare(keyOf(items[index]), keyOf(item)) == 0)
        ++index;
    atInsert(index, item);
    return index;
}

void *TFunctionCollection::keyOf(void *item) { return static_cast<FunctionInfo *>(item)->name; }

int TFunctionCollection::compare(void *key1, void *key2)
{
    // The comparison is byte by byte and unsigned, so bytes of 128 and above sort after ASCII.
    // Comparing "ab" with "abc" stops at the terminator and returns 0 - 'c', so the prefix sorts
    // first.
    const auto *a = static_cast<const unsigned char *>(key1);
    const auto *b = static_cast<const unsigned char *>(key2);
    for (; *a && *a == *b; ++a, ++b) {
    }
    return int(*a) - int(*b);
}

TFunctionListBox::TFunctionListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar,
                                   const char *regularExpression)
    : TSortedListBox(bounds, aNumCols, aScrollBar)
{
    FunctionInfo *functions = nullptr;
    int count = 0;
    ListFunctions(regularExpression, &functions, &count);
    TObject::destroy(functionCollection);
    // The limit is at least 1, so an empty match still gets a collection. Because freeItem does
    // nothing, destroying the old one leaves the bridge's records alone.
    functionCollection = new TFunctionCollection(std::max(count, 1));
    for (int i = 0; i < count; ++i)
        functionCollection->insert(&functions[i]);
    newList(functionCollection);
    helpCtx = hcFunctionList;
}

FunctionInfo *TFunctionListBox::functionAt(int item) { return static_cast<FunctionInfo *>(list()->at(item)); }

void TFunctionListBox::getText(char *dest, int item, int maxLen)
{
    const FunctionInfo *function = functionAt(item);
    std::string text = function->name;
    text += " | ";
    text += TranslateText("return type: ");
    text += function->returnType ? function->returnType : "";
    text += " | ";
    text += TranslateText("file: ");
    text += function->file ? function->file : "";
    // The list's first column is its margin: size.x - 1 cells show text.
    int excess = int(text.size()) - (size.x - 1);
    if (hScrollBar && excess > 0 && excess > hScrollBar->maxVal) {
        hScrollBar->setRange(hScrollBar->minVal, excess);
        hScrollBar->setStep(size.x / 4, hScrollBar->arStep);
    }
    // A negative maxLen copies nothing. The terminator goes after the copied bytes, so dest needs
    // maxLen + 1 bytes.
    size_t length = std::min(text.size(), size_t(std::max(maxLen, 0)));
    std::memcpy(dest, text.data(), length);
    dest[length] = '\0';
}

void TFunctionListBox::handleEvent(TEvent &event)
{
    TSortedListBox::handleEvent(event);
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
        // Enter picks the focused item only when the list has items; it is swallowed either way,
        // so an empty list does not end the dialog.
        if (range > 0)
            selectItem(focused);
        clearEvent(event);
    }
}

void TFunctionListBox::selectItem(int item)
{
    TListViewer::selectItem(item);
    owner->endModal(cmOK);
}

TFunctionListDialog::TFunctionListDialog(const char *aTitle, const char *regularExpression)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(0, 0, 70, 22), aTitle)
{
    TRect bounds = TProgram::deskTop->getExtent();
    // The dialog fills the desktop except for one cell on each side; the 70 by 22 size given to
    // the base class is replaced.
    bounds.grow(-1, -1);
    locate(bounds);
    options |= ofCentered;
    TRect inside = getExtent();
    inside.grow(-1, -1);
    listBox = new TFunctionListBox(inside, 1, standardScrollBar(sbVertical), regularExpression);
    // The horizontal bar is attached after the list is built; getText widens its range as long
    // lines are drawn.
    listBox->hScrollBar = standardScrollBar(sbHorizontal | sbHandleKeyboard);
    insert(listBox);
    listBox->select();
}

ushort RunFunctionListDialog(const char *title, const char *regularExpression, char *text, std::string *symbolName,
                             FunctionInfo **record)
{
    auto *dialog = new TFunctionListDialog(title, regularExpression);
    ushort result = TProgram::deskTop->execView(dialog);
    TFunctionListBox *listBox = dialog->listBox;
    // Something is handed back only when OK ended the dialog and the list has items; the focused
    // item is the one chosen.
    if (result == cmOK && listBox->range > 0) {
        FunctionInfo *chosen = listBox->functionAt(listBox->focused);
        ResolveFunctionLine(chosen);
        if (text)
            listBox->getText(text, listBox->focused, displayLimit);
        if (symbolName)
            *symbolName = chosen->symbolName;
        if (record)
            *record = chosen;
    }
    TObject::destroy(dialog);
    return result;
}

TFunctionInputLine::TFunctionInputLine(const TRect &bounds, int aMaxLen) : TTabbingInputLine(bounds, aMaxLen)
{
    tabOnEnter = true;
    helpCtx = hcFunctionNameInput;
}

void TFunctionInputLine::handleEvent(TEvent &event)
{
    TTabbingInputLine::handleEvent(event);
    if (event.what != evCommand || event.message.command != cmSelectFunction)
        return;
    std::string expression;
    FunctionInfo *chosen = nullptr;
    std::string symbol;
    // A cancelled question, a cancelled list or a null record leaves the line unchanged.
    if (askFunctionExpression(expression) &&
        RunFunctionListDialog(TranslateText("Select a function"), expression.c_str(), nullptr, &symbol, &chosen) ==
            cmOK &&
        chosen) {
        // A symbol is taken whole or not at all.
        if (symbol.size() > size_t(maxLen)) {
            messageBox(mfError | mfOKButton, TranslateText("The function's name is %zu bytes long; this line holds %d."),
                       symbol.size(), maxLen);
        } else {
            // size + 1 bytes are copied so the terminator is included; the size check above keeps
            // that within maxLen + 1.
            std::memcpy(data, symbol.c_str(), symbol.size() + 1);
            selectAll(true);
            drawView();
            // The chosen record goes to the owner's views as the broadcast's info pointer.
            message(owner, evBroadcast, cmFunctionChosen, chosen);
        }
    }
    // The command is cleared whether or not a function was taken.
    clearEvent(event);
}

void FunctionListCommand()
{
    std::string expression;
    if (!askFunctionExpression(expression))
        return;
    FunctionInfo *chosen = nullptr;
    if (RunFunctionListDialog(TranslateText("List of functions"), expression.c_str(), nullptr, nullptr, &chosen) !=
            cmOK ||
        !chosen)
        return;
    // The full name finds the file wherever PELIX was started.
    OpenSourceFile(*chosen->fullName ? chosen->fullName : chosen->file, chosen->line, 0, 0);
    TrackSourceCursor();
}
