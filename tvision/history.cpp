/*
 * Connects an input line to a stored history list: THistory records the line's text under
 * historyId and, on a click or Down in the focused line, opens a THistoryWindow around the line
 * and runs it modally in the owner. The window builds its list through the createListViewer hook,
 * a THistoryViewer over the historyCount and historyStr entries. When the window ends with cmOK,
 * the focused entry is copied whole into the line; any other ending leaves the line alone.
 */
#include "tvision/history.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "tvision/control_keys.h"
#include "tvision/frame.h"
#include "tvision/group.h"
#include "tvision/history_list.h"
#include "tvision/input_line.h"
#include "tvision/pstream.h"
#include "tvision/screen.h"
#include "tvision/scroll_bar.h"

namespace {
int longestEntry(ushort historyId)
{
    int width = 0;
    // The widest entry in characters; 0 when the list is empty.
    for (int i = 0; i < historyCount(historyId); ++i)
        width = std::max(width, int(std::strlen(historyStr(historyId, i))));
    return width;
}
} // namespace

const char *THistory::icon = "\xDE~\x19~\xDD";

THistoryViewer::THistoryViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar,
                               ushort aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId)
{
    setRange(historyCount(historyId));
    // Entry 0 is what the line holds now; the one before it is the likely choice.
    if (range > 1)
        focusItem(1);
    if (hScrollBar)
        hScrollBar->setRange(0, std::max(historyWidth() - size.x + 3, 0));
}

TPalette &THistoryViewer::getPalette() const
{
    static TPalette palette("\x06\x06\x07\x06\x06", 5);
    return palette;
}

void THistoryViewer::getText(char *dest, int item, int maxLen)
{
    const char *text = historyStr(historyId, item);
    if (text == nullptr) {
        *dest = '\0';
        return;
    }
    // strncpy leaves no terminator when the text is maxLen or longer, so dest[maxLen] ends it;
    // dest must hold maxLen + 1 characters.
    std::strncpy(dest, text, size_t(maxLen));
    dest[maxLen] = '\0';
}

void THistoryViewer::handleEvent(TEvent &event)
{
    if ((isMousePress(event) && event.mouse.doubleClick) ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbEnter)) {
        // Ends the modal run of the window, which execView in THistory started.
        endModal(cmOK);
        clearEvent(event);
    } else if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
               (event.what == evCommand && event.message.command == cmCancel)) {
        endModal(cmCancel);
        clearEvent(event);
    } else {
        TListViewer::handleEvent(event);
    }
}

int THistoryViewer::historyWidth() { return longestEntry(historyId); }

THistoryWindow::THistoryWindow(const TRect &bounds, ushort historyId)
    : TWindowInit(&TWindow::initFrame), THistInit(&THistoryWindow::initViewer), TWindow(bounds, nullptr, wnNoNumber)
{
    flags = wfClose;
    // Without a hook there is no list, and getSelection then yields an empty string.
    if (createListViewer) {
        viewer = createListViewer(getExtent(), this, historyId);
        if (viewer)
            insert(viewer);
    }
}

TPalette &THistoryWindow::getPalette() const
{
    static TPalette palette("\x13\x13\x15\x18\x17\x13\x14", 7);
    return palette;
}

void THistoryWindow::getSelection(char *dest, int maxLen)
{
    *dest = '\0';
    if (viewer)
        viewer->getText(dest, viewer->focused, maxLen);
}

TListViewer *THistoryWindow::initViewer(TRect r, TWindow *win, ushort historyId)
{
    // The list sits inside the frame, one cell in from each edge.
    r.grow(-1, -1);
    return new THistoryViewer(r, win->standardScrollBar(sbHorizontal | sbHandleKeyboard),
                              win->standardScrollBar(sbVertical | sbHandleKeyboard), historyId);
}

void THistoryWindow::shutDown()
{
    // Cleared so the window no longer points at a subview being shut down.
    viewer = nullptr;
    TWindow::shutDown();
}

THistory::THistory(const TRect &bounds, TInputLine *aLink, ushort aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId)
{
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

void THistory::draw()
{
    TDrawBuffer b;
    b.moveCStr(0, icon, getColor(0x0102));
    writeLine(0, 0, size.x, size.y, b);
}

TPalette &THistory::getPalette() const
{
    static TPalette palette("\x16\x17", 2);
    return palette;
}

void THistory::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (link == nullptr)
        return;
    // A mouse press on the icon opens the list; Down, or its control-key equivalent through
    // ctrlToArrow, does only while the line has the focus.
    bool open = isMousePress(event) ||
                (event.what == evKeyDown && ctrlToArrow(event.keyDown.keyCode) == kbDown && (link->state & sfFocused));
    if (open) {
        // If the line cannot take the focus, nothing opens and the event is consumed.
        if (!link->focus()) {
            clearEvent(event);
            return;
        }
        recordHistory(link->data);
        // The line grown by one column each side, one row up and seven down, clipped to the owner,
        // then one row taken off: a line at (10,3)-(40,4) gives (9,2)-(41,10), eight rows.
        TRect r = link->getBounds();
        r.a.x -= 1;
        r.b.x += 1;
        r.b.y += 7;
        r.a.y -= 1;
        r.intersect(owner->getExtent());
        r.b.y -= 1;
        if (THistoryWindow *window = initHistoryWindow(r)) {
            if (owner->execView(window) == cmOK)
                takeChoice(*window);
            // The window is destroyed whatever it returned.
            TObject::destroy(window);
        }
        clearEvent(event);
    } else if (event.what == evBroadcast) {
        // Records when this line loses the focus or when any view broadcasts cmRecordHistory.
        if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
            event.message.command == cmRecordHistory)
            recordHistory(link->data);
    }
}

void THistory::takeChoice(THistoryWindow &window)
{
    // The choice comes whole: a line that cannot hold it (nor grow to) keeps its text.
    std::vector<char> choice(size_t(std::max(longestEntry(historyId), link->maxLen)) + 1);
    window.getSelection(choice.data(), int(choice.size()) - 1);
    if (!link->setText(choice.data())) {
        TScreen::ringBell();
        return;
    }
    link->selectAll(true);
    link->drawView();
}

THistoryWindow *THistory::initHistoryWindow(const TRect &bounds)
{
    auto *window = new THistoryWindow(bounds, historyId);
    // The window's help context follows the line's.
    window->helpCtx = link->helpCtx;
    return window;
}

void THistory::recordHistory(const char *s) { historyAdd(historyId, s); }

void THistory::shutDown()
{
    // Cleared so that events after shutdown leave the line alone.
    link = nullptr;
    TView::shutDown();
}

// ----- streaming -----

const char *const THistory::name = "THistory";

TStreamable *THistory::build() { return new THistory(streamableInit); }

THistory::THistory(StreamableInit) : TView(streamableInit), link(nullptr), historyId(0) {}

void THistory::write(opstream &os)
{
    TView::write(os);
    // The line is stored as its place among the siblings and resolved on reading once all of them
    // exist.
    putPeerViewPtr(os, link);
    os << historyId;
}

void *THistory::read(ipstream &is)
{
    TView::read(is);
    getPeerViewPtr(is, link);
    is >> historyId;
    return this;
}
