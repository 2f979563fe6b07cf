/*
 * Keeps the watch window and its viewer in globals, so at most one window is open: OpenWatchWindow
 * selects the existing one. The expressions live in the session's watchExpressions. The viewer's
 * add, change and delete edit that vector, then call updateValues, which evaluates every
 * expression in one batch, stores each value or the reason it is missing, and resets both scroll
 * ranges. AddWatch works with or without a window; without a viewer it appends an entry that stays
 * unevaluated. The window records its bounds at every change, so reopening it puts it back where
 * it was.
 */
#include "debugger/views/watches.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/evaluate_dialog.h"
#include "debugger/views/value_lines.h"
#include "dialogs/piped_input_line.h"
#include "debugsupport/standard_boxes.h"
#include "debugger/session_state.h"
#include "debugsupport/window_list.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"
#include "tvision/utf8_text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// History list of the expression line used to change a watch.
constexpr ushort watchHistory = 45;

} // namespace

// An a.x of -1 tells OpenWatchWindow that the window was never opened in this run.
TRect watchWindowBounds(-1, -1, -1, -1);
TWindow *watchWindow = nullptr;
TWatchViewer *watchViewer = nullptr;

TWatchWindow::TWatchWindow(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
{
}

void TWatchWindow::shutDown()
{
    TDialog::shutDown();
    // Cleared so that AddWatch stops calling into a viewer that is gone and appends to
    // watchExpressions directly.
    watchViewer = nullptr;
}

void TWatchWindow::changeBounds(const TRect &bounds)
{
    TDialog::changeBounds(bounds);
    // Each move or resize is recorded for the next opening.
    watchWindowBounds = getBounds();
}

TWatchViewer::TWatchViewer(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar)
    : TBaseListViewer(bounds, aNumCols, nullptr, aVScrollBar)
{
    helpCtx = hcWatchList;
    // Page step is one column's width and arrow step one cell; the starting range of one row is
    // just the empty last line.
    if (aHScrollBar) {
        aHScrollBar->setStep(size.x / aNumCols, 1);
        hScrollBar = aHScrollBar;
        setRange(1);
    }
}

void TWatchViewer::updateValues()
{
    std::vector<std::string> whyNoValue;
    // Evaluated together. Results and reasons are indexed like the list, but either vector may be
    // shorter than it.
    std::vector<std::optional<std::string>> evaluated = EvaluateExpressions(WatchExpressionTexts(), &whyNoValue);
    int widest = 0;
    for (size_t i = 0; i < watchExpressions.size(); ++i) {
        WatchEntry &entry = watchExpressions[i];
        // A missing result, or one past the end of the results, shows "not available" plus the
        // reason at the same index when there is one.
        if (i < evaluated.size() && evaluated[i])
            entry.value = *evaluated[i];
        else
            entry.value = MissingValueText(TranslateText("not available"), i < whyNoValue.size() ? whyNoValue[i] : "");
        // Width of "expression: value". For "n" with value "42" that is 1 + 2 + 2 = 5.
        if (hScrollBar)
            widest = std::max(widest, int(entry.expression.size() + 2 + entry.value->size()));
    }
    // Scrolls just far enough to show the widest line: widest 100 in a bar 60 wide allows 40, and
    // 0 when every line fits.
    if (hScrollBar)
        hScrollBar->setRange(0, std::max(0, widest - hScrollBar->size.x));
    // The list and its empty last line.
    if (range != int(watchExpressions.size()) + 1)
        setRange(int(watchExpressions.size()) + 1);
    drawView();
}

void TWatchViewer::addWatch(const char *expression)
{
    // Starts without a value; updateValues fills it along with every other entry.
    watchExpressions.push_back(WatchEntry{expression, std::nullopt});
    updateValues();
}

void TWatchViewer::changeWatch(int index, const char *expression)
{
    watchExpressions[size_t(index)] = WatchEntry{expression, std::nullopt};
    updateValues();
}

void TWatchViewer::deleteWatch(int index)
{
    // The index must be valid; handleEvent passes only a focused row above the empty line.
    watchExpressions.erase(watchExpressions.begin() + index);
    updateValues();
}

void TWatchViewer::getExpression(int index, char *buffer, int maxLen)
{
    // A character is copied whole or not at all.
    const std::string &expression = watchExpressions[size_t(index)].expression;
    // The buffer needs room for maxLen + 1 bytes, the terminating NUL included.
    size_t length = expression.size() <= size_t(std::max(maxLen, 0))
                        ? expression.size()
                        : utf8BoundaryBefore(expression, size_t(std::max(maxLen, 0)));
    std::memcpy(buffer, expression.data(), length);
    buffer[length] = '\0';
}

void TWatchViewer::getText(char *dest, int item, int maxLen)
{
    *dest = '\0';
    // The empty last row (item equal to the list's size) and a non-positive maxLen both give an
    // empty string.
    if (item >= int(watchExpressions.size()) || maxLen <= 0)
        return;
    const WatchEntry &entry = watchExpressions[size_t(item)];
    std::string text = entry.expression;
    // An entry not yet evaluated shows its expression alone.
    if (entry.value) {
        text += ": ";
        text += *entry.value;
    }
    // At most maxLen bytes are copied, then a NUL.
    size_t length = std::min(text.size(), size_t(maxLen));
    std::memcpy(dest, text.data(), length);
    dest[length] = '\0';
}

void TWatchViewer::selectItem(int item)
{
    // The last row, range - 1, is the empty line and offers nothing to edit.
    if (item >= range - 1)
        return;
    std::string expression = watchExpressions[size_t(item)].expression;
    // The box edits expression in place; the watch changes only on OK.
    if (CenteredHistoryInputBox(TranslateText("Change the expression to watch"), TranslateText("~E~xpression"),
                                expression, watchHistory) == cmOK)
        changeWatch(item, expression.c_str());
}

void TWatchViewer::handleEvent(TEvent &event)
{
    // With a horizontal bar, Home and End jump to its two ends and are consumed, so the base
    // viewer never receives them.
    if (event.what == evKeyDown && hScrollBar &&
        (event.keyDown.keyCode == kbHome || event.keyDown.keyCode == kbEnd)) {
        hScrollBar->setValue(event.keyDown.keyCode == kbHome ? 0 : hScrollBar->maxVal);
        clearEvent(event);
    }
    TBaseListViewer::handleEvent(event);
    if (event.what == evCommand &&
        (event.message.command == cmEditWatch || event.message.command == cmDeleteWatch)) {
        // Only rows above the empty line can be edited or deleted; the command is cleared in
        // either case.
        if (focused + 1 < range) {
            if (event.message.command == cmEditWatch)
                selectItem(focused);
            else
                deleteWatch(focused);
        }
        clearEvent(event);
    }
}

void OpenWatchWindow()
{
    if (watchWindow) {
        watchWindow->select();
        return;
    }
    TRect bounds = watchWindowBounds;
    // First opening: the desktop's full width, across its bottom seven rows.
    if (bounds.a.x == -1) {
        bounds = TProgram::deskTop->getExtent();
        bounds.a.y = bounds.b.y - 7;
    }
    auto *window = new TWatchWindow(bounds, TranslateText("Watch"));
    watchWindow = window;
    TRect inside = window->getExtent();
    inside.grow(-1, -1);
    TScrollBar *vScrollBar = window->standardScrollBar(sbVertical | sbHandleKeyboard);
    TScrollBar *hScrollBar = window->standardScrollBar(sbHorizontal | sbHandleKeyboard);
    watchViewer = new TWatchViewer(inside, 1, hScrollBar, vScrollBar);
    window->insert(watchViewer);
    // Evaluated at once, so the window opens with current values.
    watchViewer->updateValues();
    watchViewer->growMode = gfGrowHiX | gfGrowHiY;
    // gfGrowLoY moves the window's top along with the desktop, keeping it at the bottom when the
    // desktop is resized.
    window->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    window->flags = wfMove | wfClose | wfGrow | wfZoom;
    InsertWindow(window, &watchWindow, 0, 0, 1, 0);
}

void AddWatch(const char *expression, bool openWindow)
{
    // openWindow opens the window only when none is open; an open window is kept as it is.
    if (openWindow && !watchWindow)
        OpenWatchWindow();
    // With no viewer, the entry waits unevaluated until a viewer's updateValues.
    if (watchViewer)
        watchViewer->addWatch(expression);
    else
        watchExpressions.push_back(WatchEntry{expression, std::nullopt});
}

void AddWatchDialog(const char *startText)
{
    auto *dialog = new TEvaluateDialog(TRect(10, 2, 70, 12), TranslateText("Add to watch list"), startText, false);
    if (TProgram::deskTop->execView(dialog) == cmOK) {
        // Copied out before the dialog is destroyed below.
        std::string expression = dialog->expressionLine->data;
        AddWatch(expression.c_str(), true);
    }
    TObject::destroy(dialog);
}
