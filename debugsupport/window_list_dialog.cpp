/*
 * Shows the open windows and then the closed ones in one list inside a modal dialog and acts on
 * the chosen item. TOpenWindowsList maps items below openCount to open records and the rest to
 * closed records, and ends the dialog with a go-to, close, reopen or forget command.
 * ShowWindowList runs the dialog again after a close, a forget or a go-to without an open item,
 * refreshing the list with setLists after each change.
 */
#include "debugsupport/window_list_dialog.h"

#include <cstdio>
#include <cstring>

#include "debugsupport/closed_windows.h"
#include "debugsupport/window_list.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"
#include "tvision/translation.h"
#include "tvision/util.h"

namespace {

TWindow *windowOf(TNSCollection *list, int item)
{
    return static_cast<WindowRecord *>(list->at(item))->window;
}

} // namespace

TOpenWindowsList::TOpenWindowsList(const TRect &bounds, int aNumCols, TScrollBar *aVScrollBar, TNSCollection *open,
                                   TNSCollection *closed)
    : TBaseListViewer(bounds, aNumCols, nullptr, aVScrollBar)
{
    setLists(open, closed);
}

void TOpenWindowsList::setLists(TNSCollection *open, TNSCollection *closed)
{
    openList = open;
    closedList = closed;
    // The range counts open then closed items; the focus is kept while in range, else moved to the
    // last item, so focus 7 with a new range of 5 becomes 4.
    setRange(openCount() + (closed ? closed->getCount() : 0));
    if (focused < range)
        focusItem(focused);
    else if (range > 0)
        focusItem(range - 1);
}

void TOpenWindowsList::getText(char *dest, int item, int maxLen)
{
    if (maxLen <= 0)
        return;
    if (range <= 0 || item < 0 || item >= range) {
        // dest is taken to hold maxLen + 1 bytes, hence the size given to snprintf.
        std::snprintf(dest, size_t(maxLen) + 1, " ");
        return;
    }
    // Items from openCount on are closed windows: with 3 open, item 4 shows closed record 1.
    if (item >= openCount()) {
        auto *record = static_cast<ClosedWindowRecord *>(closedList->at(item - openCount()));
        std::snprintf(dest, size_t(maxLen) + 1, "%s (%s)", TTranslation::translate("Closed"), record->title);
        return;
    }
    TWindow *window = windowOf(openList, item);
    const char *title = window->getTitle(windowTitleLimit);
    // A window without a number gets two spaces in its place.
    if (window->number != wnNoNumber)
        std::snprintf(dest, size_t(maxLen) + 1, "%d %s", window->number, title ? title : "");
    else
        std::snprintf(dest, size_t(maxLen) + 1, "  %s", title ? title : "");
}

void TOpenWindowsList::selectItem(int item)
{
    TBaseListViewer::selectItem(item);
    // Choosing an item ends the dialog with go-to for an open window and reopen for a closed one.
    owner->endModal(item < openCount() ? cmWindowListGoTo : cmWindowListReopen);
}

void TOpenWindowsList::handleEvent(TEvent &event)
{
    TBaseListViewer::handleEvent(event);
    if (event.what == evCommand &&
        (event.message.command == cmWindowListGoTo || event.message.command == cmWindowListClose)) {
        if (range > 0) {
            ushort command = event.message.command;
            // On a closed item go-to becomes reopen and close becomes forget.
            if (focused >= openCount())
                command = command == cmWindowListGoTo ? cmWindowListReopen : cmWindowListForget;
            owner->endModal(command);
        }
        // The command is cleared even with an empty list, so it goes no further.
        clearEvent(event);
    }
}

void ShowWindowList(const char *title)
{
    TDeskTop *desk = TProgram::deskTop;
    auto *dialog = new TDialog(TRect(0, 0, 75, 16), title);
    dialog->options |= ofCentered;
    auto *scrollBar = new TScrollBar(TRect(72, 1, 73, 14));
    dialog->insert(scrollBar);
    auto *list = new TOpenWindowsList(TRect(1, 1, 72, 14), 1, scrollBar, openWindows, closedWindows);
    dialog->insert(list);
    // Centring happens on insertion into the desktop; the dialog is inserted once
    // for every run.
    for (bool again = true; again;) {
        again = false;
        // Each pass inserts the same dialog into the desktop and runs it modally, so it is centred
        // again every run.
        ushort command = desk->execView(dialog);
        switch (command) {
        case cmWindowListGoTo:
            if (list->range > 0 && list->focused < list->openCount()) {
                TWindow *window = windowOf(openWindows, list->focused);
                window->select();
                if (!(window->state & sfVisible))
                    window->show();
            } else {
                // A go-to without an open item under the focus runs the dialog again.
                again = true;
            }
            break;
        case cmWindowListClose:
            if (list->range > 0 && list->focused < list->openCount()) {
                TWindow *window = windowOf(openWindows, list->focused);
                // A refused close leaves the window and its record; the list is refreshed either
                // way, and the dialog runs again.
                if (window->valid(cmClose)) {
                    WindowClosed(window, 1);
                    TObject::destroy(window);
                }
                list->setLists(openWindows, closedWindows);
            }
            again = true;
            break;
        case cmWindowListReopen:
            // The closed index is the focus minus the number of open windows.
            if (TWindow *window = ReopenWindow(list->focused - list->openCount())) {
                window->select();
                if (!(window->state & sfVisible))
                    window->show();
                // The reopened window's title is broadcast to the application.
                message(TProgram::application, evBroadcast, cmWindowReopened,
                        const_cast<char *>(window->getTitle(windowTitleLimit)));
            }
            break;
        case cmWindowListForget:
            // The closed record is dropped and the dialog shows the shorter list again.
            DropClosedWindow(list->focused - list->openCount());
            list->setLists(openWindows, closedWindows);
            again = true;
            break;
        default:
            break;
        }
    }
    TObject::destroy(dialog);
}
