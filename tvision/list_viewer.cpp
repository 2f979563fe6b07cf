/*
 * Implements a scrollable list drawn in columns that fill top to bottom, so a cell shows item
 * column * rows + row + topItem. Texts come from the virtual getText, marking from markItemText
 * and selection from isSelected, which lets derived classes supply the content. focused, topItem
 * and range are the shared state: focusItem keeps the focused item in view, and setRange and read
 * keep both indexes inside the range. Mouse, key and scroll-bar input mostly ends in focusItemNum
 * followed by drawView. The vertical scroll bar's value is the focused index.
 */
#include "tvision/list_viewer.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "tvision/control_keys.h"
#include "tvision/geometry_stream.h"
#include "tvision/group.h"
#include "tvision/pstream.h"
#include "tvision/scroll_bar.h"

const char *TListViewer::emptyText = "<empty>";

namespace {
constexpr uchar dividerChar = 179;
// Focus markers of monochrome screens: focused, selected, normal.
constexpr uchar specialChars[] = {175, 174, 26, 27, ' ', ' '};
// Auto-repeat events skipped between steps while the mouse is held above or below.
constexpr int mouseAutosToSkip = 4;
// The bytes of a UTF-8 character after its first.
constexpr int longestUtf8Tail = 3;
} // namespace

TListViewer::TListViewer(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), numCols(std::max(aNumCols, 1))
{
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast;
    if (vScrollBar) {
        // With one column a page is one row less than the height; with several, a page is a full
        // view of items and an arrow step is one column.
        if (numCols == 1)
            vScrollBar->setStep(size.y - 1, 1);
        else
            vScrollBar->setStep(size.y * numCols, size.y);
    }
    if (hScrollBar)
        hScrollBar->setStep(size.x / numCols, 1);
}

void TListViewer::changeBounds(const TRect &bounds)
{
    TView::changeBounds(bounds);
    if (hScrollBar)
        hScrollBar->setStep(size.x / numCols, hScrollBar->arStep);
    if (vScrollBar)
        vScrollBar->setStep(size.y, vScrollBar->arStep);
}

void TListViewer::draw()
{
    // The normal colour depends on the view being both selected and active.
    bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    ushort normalColor = getColor(active ? 1 : 2);
    ushort focusedColor = getColor(3);
    ushort selectedColor = getColor(4);
    // Item texts are fetched up to the indent, so it stays within what an item can hold.
    constexpr TScrollBar::Value longestIndent = 0xFFFF;
    // A negative scroll value counts as indent 0.
    int indent = hScrollBar ? int(std::clamp<TScrollBar::Value>(hScrollBar->value, 0, longestIndent)) : 0;
    // Each column includes one divider cell; e.g. width 40 with 2 columns gives 21-cell columns at
    // 0 and 21, the second partly past the edge.
    int colWidth = size.x / numCols + 1;
    // A UTF-8 character in the last cell shown needs the rest of its bytes.
    const int fetched = colWidth + indent + longestUtf8Tail;
    // One extra byte for the terminator that getText may write at index fetched.
    std::vector<char> text(size_t(fetched) + 1);
    TDrawBuffer b;
    for (int i = 0; i < size.y; ++i) {
        // Columns past the right edge are not drawn, however many a list asks for.
        for (int j = 0; j < numCols && j * colWidth < size.x; ++j) {
            int item = j * size.y + i + topItem;
            int curCol = j * colWidth;
            ushort color;
            int scOff;
            // The focused item gets the cursor only while the view is active and the list is not
            // empty.
            if (active && focused == item && range > 0) {
                color = focusedColor;
                setCursor(curCol + 1, i);
                scOff = 0;
            } else if (item < range && isSelected(item)) {
                color = selectedColor;
                scOff = 2;
            } else {
                color = normalColor;
                scOff = 4;
            }
            b.moveChar(ushort(curCol), ' ', color, ushort(colWidth));
            if (item < range) {
                // Cleared first, since a getText override may write nothing.
                text[0] = '\0';
                getText(text.data(), item, fetched);
                int length = int(std::strlen(text.data()));
                // E.g. indent 3, text "abcdefgh", colWidth 5: shown = min(5, 4) = 4 cells, "defg".
                // A text no longer than the indent shows only its markers.
                if (indent < length) {
                    const auto shown = ushort(std::min(length - indent, colWidth - 1));
                    b.moveBuf(ushort(curCol + 1), text.data() + indent, color, shown);
                    markItemText(b, item, ushort(curCol + 1), std::string_view(text.data(), size_t(length)),
                                 size_t(indent), shown);
                }
                if (showMarkers) {
                    b.putChar(ushort(curCol), specialChars[scOff]);
                    // Markers go in the column's first cell and in the cell before its divider.
                    b.putChar(ushort(curCol + colWidth - 2), specialChars[scOff + 1]);
                }
            } else if (i == 0 && j == 0) {
                // When the first cell has no item, as in an empty list, emptyText is shown there.
                b.moveStr(ushort(curCol + 1), emptyText, getColor(1));
            }
            b.moveChar(ushort(curCol + colWidth - 1), char(dividerChar), getColor(5), 1);
        }
        writeLine(0, i, size.x, 1, b);
    }
}

void TListViewer::focusItem(int item)
{
    focused = item;
    if (vScrollBar)
        vScrollBar->setValue(item);
    else
        drawView();
    const int rows = std::max(size.y, 1); // a list without rows still has its columns
    if (item < topItem) {
        // E.g. 5 rows, 2 columns, topItem 0, item 12: 12 - 2 - 5 = 7 is wrong order; it gives
        // topItem 5, so item 12's column is the last one shown. One column puts the item in the
        // top or bottom row.
        topItem = numCols == 1 ? item : item - item % rows;
    } else if (item >= topItem + rows * numCols) {
        topItem = numCols == 1 ? item - rows + 1 : item - item % rows - rows * (numCols - 1);
    }
    topItem = std::max(topItem, 0);
}

void TListViewer::focusItemNum(int item)
{
    if (range <= 0)
        return;
    focusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::focusItemCentered(int item)
{
    if (range <= 0)
        return;
    item = std::clamp(item, 0, range - 1);
    // Visibility is taken before focusItemNum scrolls.
    bool inView = item >= topItem && item < topItem + size.y * numCols;
    focusItemNum(item);
    if (!inView && numCols == 1) {
        // Only single-column lists recentre; e.g. 10 rows, range 100: item 50 gives topItem 45,
        // item 97 gives 90 so the last page stays full.
        topItem = std::clamp(item - size.y / 2, 0, std::max(range - size.y, 0));
        drawView();
    }
}

TPalette &TListViewer::getPalette() const
{
    static TPalette palette("\x1A\x1A\x1B\x1C\x1D", 5);
    return palette;
}

void TListViewer::getText(char *dest, int, int) { *dest = '\0'; }

void TListViewer::markItemText(TDrawBuffer &b, int, ushort at, std::string_view text, size_t first, ushort count)
{
    b.markOutsideText(at, text, first, count);
}

// By default only the focused item counts as selected.
bool TListViewer::isSelected(int item) { return item == focused; }

int TListViewer::itemAt(TPoint local) const
{
    int colWidth = size.x / numCols + 1;
    // Inverse of draw's layout; e.g. 5 rows, colWidth 21, topItem 10, point (25, 3): 3 + 5 + 10 =
    // 18. Points past the range give indexes past it, which focusItemNum later clamps.
    return local.y + size.y * (local.x / colWidth) + topItem;
}

void TListViewer::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (isWheelEvent(event)) {
        // The wheel moves the focus as the scroll bar's arrows do.
        if (vScrollBar) {
            vScrollBar->handleEvent(event);
        } else {
            // Without a scroll bar the wheel moves one item, or one column in a multi-column list;
            // mbButton4 moves toward the start.
            int step = numCols == 1 ? 1 : size.y;
            focusItemNum(focused + ((event.mouse.buttons & mbButton4) ? -step : step));
            drawView();
        }
        clearEvent(event);
    } else if (event.what == evMouseDown) {
        bool doubleClick = event.mouse.doubleClick;
        int oldItem = focused;
        int newItem = itemAt(makeLocal(event.mouse.where));
        int count = 0;
        // Tracks the mouse until release. Inside the view, the item under the pointer is focused;
        // outside, every fourth auto-repeat event steps toward the pointer.
        do {
            if (newItem != oldItem) {
                focusItemNum(newItem);
                drawView();
            }
            oldItem = newItem;
            TPoint mouse = makeLocal(event.mouse.where);
            if (mouseInView(event.mouse.where)) {
                newItem = itemAt(mouse);
            } else if (event.what == evMouseAuto && ++count >= mouseAutosToSkip) {
                count = 0;
                if (numCols == 1) {
                    if (mouse.y < 0)
                        newItem = focused - 1;
                    else if (mouse.y >= size.y)
                        newItem = focused + 1;
                } else {
                    if (mouse.x < 0)
                        newItem = focused - size.y;
                    else if (mouse.x >= size.x)
                        newItem = focused + size.y;
                    else if (mouse.y < 0)
                        newItem = focused - focused % size.y;
                    else if (mouse.y >= size.y)
                        newItem = focused - focused % size.y + size.y - 1;
                }
            }
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        focusItemNum(newItem);
        drawView();
        // Only a double click that ended in a release selects the focused item, and only if that
        // item exists.
        if (doubleClick && event.what == evMouseUp && range > focused)
            selectItem(focused);
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        int newItem;
        // Space selects the focused item without moving it.
        if (event.keyDown.charCode == ' ' && focused < range) {
            selectItem(focused);
            newItem = focused;
        } else {
            switch (ctrlToArrow(event.keyDown.keyCode)) {
            case kbUp:
                newItem = focused - 1;
                break;
            case kbDown:
                newItem = focused + 1;
                break;
            case kbRight:
                // Left and Right act only with several columns; in one column the event is left
                // for other views.
                if (numCols == 1)
                    return;
                newItem = focused + size.y;
                break;
            case kbLeft:
                if (numCols == 1)
                    return;
                newItem = focused - size.y;
                break;
            case kbPgDn:
                newItem = focused + size.y * numCols;
                break;
            case kbPgUp:
                newItem = focused - size.y * numCols;
                break;
            case kbHome:
                // Home and End go to the first and last cells shown, not of the list; Ctrl+PgUp
                // and Ctrl+PgDn go to the list's ends.
                newItem = topItem;
                break;
            case kbEnd:
                newItem = topItem + size.y * numCols - 1;
                break;
            case kbPgDn | kbCtrlCode:
                newItem = range - 1;
                break;
            case kbPgUp | kbCtrlCode:
                newItem = 0;
                break;
            default:
                return;
            }
        }
        // Moves past either end, such as Up on item 0, are clamped by focusItemNum.
        focusItemNum(newItem);
        drawView();
        clearEvent(event);
    } else if (event.what == evBroadcast && (options & ofSelectable)) {
        void *source = event.message.infoPtr;
        if (event.message.command == cmScrollBarClicked && source &&
            (source == hScrollBar || source == vScrollBar)) {
            focus();
        } else if (event.message.command == cmScrollBarChanged && source) {
            if (source == vScrollBar) {
                focusItemNum(int(vScrollBar->value));
                drawView();
            } else if (source == hScrollBar) {
                drawView();
            }
        }
    }
}

void TListViewer::selectItem(int) { message(owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::setRange(int aRange)
{
    range = std::max(aRange, 0);
    // E.g. shrinking to 3 items with focused 7 gives focused 2, and topItem at most 2.
    if (focused >= range)
        focused = std::max(range - 1, 0);
    if (topItem > focused)
        topItem = focused;
    if (vScrollBar)
        vScrollBar->setParams(focused, 0, std::max(range - 1, 0), vScrollBar->pgStep, vScrollBar->arStep);
    drawView();
}

void TListViewer::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        // Scroll bars are shown only while the list is both active and visible.
        bool showBars = getState(sfActive) && getState(sfVisible);
        for (TScrollBar *bar : {hScrollBar, vScrollBar}) {
            if (bar) {
                if (showBars)
                    bar->show();
                else
                    bar->hide();
            }
        }
        drawView();
    }
}

void TListViewer::shutDown()
{
    // The scroll bars are peers that the list does not own; shutDown only drops the pointers.
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

// ----- streaming -----

const char *const TListViewer::name = "TListViewer";

TStreamable *TListViewer::build() { return new TListViewer(streamableInit); }

TListViewer::TListViewer(StreamableInit) : TView(streamableInit), hScrollBar(nullptr), vScrollBar(nullptr), numCols(1)
{
}

void TListViewer::write(opstream &os)
{
    TView::write(os);
    putPeerViewPtr(os, hScrollBar);
    putPeerViewPtr(os, vScrollBar);
    os << numCols << topItem << focused << range;
}

void *TListViewer::read(ipstream &is)
{
    TView::read(is);
    getPeerViewPtr(is, hScrollBar);
    getPeerViewPtr(is, vScrollBar);
    is >> numCols >> topItem >> focused >> range;
    // A bad column count or range marks the stream in error and falls back to one column and no
    // items; the clamps below keep focused and topItem in range either way.
    if (numCols < 1 || numCols > maxStreamedViewSize || range < 0 || range > maxStreamedCoordinate) {
        is.error(pstream::peInvalidType);
        numCols = 1;
        range = 0;
    }
    focused = std::clamp(focused, 0, std::max(range - 1, 0));
    topItem = std::clamp(topItem, 0, std::max(range - 1, 0));
    return this;
}
