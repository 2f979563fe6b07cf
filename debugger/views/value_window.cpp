/*
 * Runs the Inspect command from question to window. InspectCommand fills a TExpressionDialog with
 * the word at the source cursor, runs it modally, and on OK passes the typed text to
 * OpenInspectorWindow. That function builds a TInspectorWindow the size of the desktop, has its
 * list box evaluate the expression, and inserts the window. TInspectorListBox::fill turns the
 * engine's value text into indented lines with InspectorLines, or into a single line saying why
 * there is no value. The list box owns those lines and destroys them when it shuts down.
 */
#include "debugger/views/value_window.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/source_files.h"
#include "debugger/views/control_helpers.h"
#include "debugsupport/window_list.h"
#include "tvision/desktop.h"
#include "tvision/program.h"
#include "debugsupport/fit_button.h"
#include "debugsupport/history_ids.h"
#include "dialogs/piped_input_line.h"
#include "debugger/views/view_commands.h"
#include "platform/message_translation.h"
#include "tvision/history.h"
#include "tvision/label.h"
#include "tvision/scroll_bar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// History list of the expression line, so expressions inspected earlier are offered again.
constexpr ushort inspectHistory = 51;

} // namespace

TExpressionDialog::TExpressionDialog(const TRect &bounds, const char *aTitle, const char *startText)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
{
    options |= ofCentered;
    helpCtx = hcExpressionDialog;
    expressionLine = InsertExpressionLine(this, startText, inspectHistory);
    TRect button(2, 4, 12, 6);
    insert(new TFitButton(button, TranslateText("~I~nspect"), cmOK, bfDefault));
    button = TRect(14, 4, 24, 6);
    insert(new TFitButton(button, TranslateText("Cancel"), cmCancel, bfNormal));
    expressionLine->select();
}

TInspectorListBox::TInspectorListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar)
    : TListBox(bounds, aNumCols, aScrollBar)
{
}

void TInspectorListBox::fill(const char *expression)
{
    // Clears the old lines first, so a value that is empty or absent leaves the list empty rather
    // than showing the previous value.
    newList(nullptr);
    std::string whyNoValue;
    const char *value = EvaluateExpression(expression, &whyNoValue);
    // A reason from the engine wins over any value: the list then holds one line, "not available:
    // " followed by that reason.
    if (!whyNoValue.empty()) {
        auto *lines = new TPlainCollection(1, 1);
        lines->insert(strdup(MissingValueText(TranslateText("not available"), whyNoValue).c_str()));
        newList(lines);
        return;
    }
    if (!value || !*value)
        return;
    std::string text = value;
    newList(InspectorLines(text.c_str()));
}

void TInspectorListBox::shutDown()
{
    // Destroys the lines and nulls items before the base shutdown, so nothing is left pointing at
    // freed lines.
    TObject::destroy(items);
    items = nullptr;
    TListBox::shutDown();
}

TInspectorWindow::TInspectorWindow(const TRect &bounds, const char *expression)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, expression)
{
    // The window may be resized; changeBounds below keeps the list covering its interior.
    flags |= wfGrow;
    TRect inside = getExtent();
    inside.grow(-1, -1);
    listBox = new TInspectorListBox(inside, 1, nullptr);
    // The list follows the window's size while the window redraws, so that a shrinking
    // window never draws the list's old rows over its frame.
    listBox->growMode = gfGrowHiX | gfGrowHiY;
    listBox->hScrollBar = standardScrollBar(sbHorizontal | sbHandleKeyboard);
    listBox->vScrollBar = standardScrollBar(sbVertical | sbHandleKeyboard);
    insert(listBox);
}

void TInspectorWindow::changeBounds(const TRect &bounds)
{
    TDialog::changeBounds(bounds);
    // Interior in the window's own coordinates, one cell inside the frame: a 40×10 window gives
    // (1,1)–(39,9). The list is resized only when its bounds differ.
    TRect interior(1, 1, size.x - 1, size.y - 1);
    if (listBox->getBounds() != interior)
        listBox->changeBounds(interior);
}

void TInspectorWindow::fill(const char *expression) { listBox->fill(expression); }

void InspectCommand()
{
    std::string expression;
    // The word comes as a new[] array, or null when there is none, and is freed here once copied.
    if (char *word = GetWordAtSourceCursor()) {
        expression = word;
        delete[] word;
    }
    auto *dialog = new TExpressionDialog(TRect(0, 0, 40, 8), "Inspect", expression.c_str());
    if (TProgram::deskTop->execView(dialog) == cmOK) {
        // Copied out before the dialog is destroyed below.
        std::string chosen = dialog->expressionLine->data;
        OpenInspectorWindow(chosen.c_str());
    }
    TObject::destroy(dialog);
}

void OpenInspectorWindow(const char *expression)
{
    // The window starts as large as the desktop and centred on it.
    auto *window = new TInspectorWindow(TProgram::deskTop->getExtent(), expression);
    window->options |= ofCentered;
    window->helpCtx = hcInspector;
    window->fill(expression);
    InsertWindow(window, nullptr, 0, 0, 1, 0);
}
