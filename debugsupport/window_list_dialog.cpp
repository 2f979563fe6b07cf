#include "debugsupport/window_list_dialog.h"

#include <cstdio>
#include <cstring>

#include "debugsupport/window_list.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"

namespace {

constexpr short titleLimit = 1000;

TWindow *windowOf(TNSCollection *list, int item)
{
    return static_cast<WindowRecord *>(list->at(item))->window;
}

} // namespace

TOpenWindowsList::TOpenWindowsList(const TRect &bounds, int aNumCols, TScrollBar *aVScrollBar, TNSCollection *open)
    : TBaseListViewer(bounds, aNumCols, nullptr, aVScrollBar)
{
    setLists(open);
}

void TOpenWindowsList::setLists(TNSCollection *open)
{
    openList = open;
    setRange(open ? open->getCount() : 0);
    if (focused < range)
        focusItem(focused);
    else if (range > 0)
        focusItem(range - 1);
}

void TOpenWindowsList::getText(char *dest, int item, int maxLen)
{
    if (maxLen <= 0)
        return;
    if (range <= 0 || openList == nullptr || item < 0 || item >= range) {
        std::snprintf(dest, size_t(maxLen) + 1, " ");
        return;
    }
    TWindow *window = windowOf(openList, item);
    const char *title = window->getTitle(titleLimit);
    if (window->number != wnNoNumber)
        std::snprintf(dest, size_t(maxLen) + 1, "%d %s", window->number, title ? title : "");
    else
        std::snprintf(dest, size_t(maxLen) + 1, "  %s", title ? title : "");
}

void TOpenWindowsList::selectItem(int item)
{
    TBaseListViewer::selectItem(item);
    owner->endModal(cmWindowListGoTo);
}

void TOpenWindowsList::handleEvent(TEvent &event)
{
    TBaseListViewer::handleEvent(event);
    if (event.what == evCommand &&
        (event.message.command == cmWindowListGoTo || event.message.command == cmWindowListClose)) {
        if (range > 0)
            owner->endModal(event.message.command);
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
    auto *list = new TOpenWindowsList(TRect(1, 1, 72, 14), 1, scrollBar, openWindows);
    dialog->insert(list);
    // Centring happens on insertion into the desktop; the dialog is inserted once
    // for every run.
    for (bool again = true; again;) {
        again = false;
        ushort command = desk->execView(dialog);
        switch (command) {
        case cmWindowListGoTo:
            if (list->range > 0) {
                TWindow *window = windowOf(openWindows, list->focused);
                window->select();
                if (!(window->state & sfVisible))
                    window->show();
            } else {
                again = true;
            }
            break;
        case cmWindowListClose:
            if (list->range > 0) {
                TWindow *window = windowOf(openWindows, list->focused);
                if (window->valid(cmClose)) {
                    WindowClosed(window, 1);
                    TObject::destroy(window);
                }
                list->setLists(openWindows);
            }
            again = true;
            break;
        default:
            break;
        }
    }
    TObject::destroy(dialog);
}
