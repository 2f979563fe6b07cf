/*
 * Lays out a list of item texts in columns of size.y rows, draws them with an icon and a mark, and
 * turns mouse clicks, arrow keys, hot keys and space into selection moves and presses. The item
 * list is taken over at construction. value, sel and enableMask are the state shared with
 * subclasses, which decide through mark, multiMark, press and movedTo what an item means. column,
 * row and findSel map between item numbers and screen positions, and both drawing and event
 * handling go through them. Streaming writes value, sel, the mask and the texts in that order, and
 * read takes them back the same way.
 */
#include "tvision/cluster.h"
#include <algorithm>
#include <cstring>
#include "tvision/control_keys.h"
#include "tvision/group.h"
#include "tvision/pstream.h"

// A null aValue is copied as an empty text, so value always points to an owned array that the
// destructor frees.
TSItem::TSItem(const char *aValue, TSItem *aNext) : value(new char[std::strlen(aValue ? aValue : "") + 1]), next(aNext)
{
    std::strcpy(value, aValue ? aValue : "");
}

TSItem::~TSItem() { delete[] value; }

TSItem *newSItem(const char *str, TSItem *aNext) { return new TSItem(str, aNext); }

TCluster::TCluster(const TRect &bounds, TSItem *aStrings) : TView(bounds)
{
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    // Each node's text is copied into strings before the node is deleted, and next is read first
    // because the node is gone afterwards.
    while (aStrings) {
        strings.emplace_back(aStrings->value);
        TSItem *next = aStrings->next;
        delete aStrings;
        aStrings = next;
    }
    setCursor(2, 0);
    showCursor();
}

size_t TCluster::dataSize() { return 2; }

// Copies the first dataSize() bytes of value into rec (2 here, 4 for TCheckBoxes32), so rec must
// have room for that many bytes.
void TCluster::getData(void *rec) { std::memcpy(rec, &value, dataSize()); }

void TCluster::setData(void *rec)
{
    // Only the moved bytes change; bits above them are kept.
    std::memcpy(&value, rec, std::min<size_t>(dataSize(), sizeof value));
    drawView();
}

void TCluster::drawBox(const char *icon, char marker)
{
    // marks[0] is shown for an unmarked item and marks[1] for a marked one, which matches the 0 or
    // 1 that multiMark returns.
    char marks[3] = {' ', marker, '\0'};
    drawMultiBox(icon, marks);
}

void TCluster::drawMultiBox(const char *icon, const char *marks)
{
    static constexpr uchar specialChars[] = {175, 174};
    ushort cNorm = (state & sfDisabled) ? getColor(0x0505) : getColor(0x0301);
    ushort cSel = getColor(0x0402);
    ushort cDis = getColor(0x0505);
    TDrawBuffer b;
    int iconWidth = int(std::strlen(icon));
    for (int i = 0; i < size.y; ++i) {
        b.moveChar(0, ' ', cNorm, ushort(size.x));
        // j walks the columns: with 7 items and size.y 3 it runs from 0 to 2, and item j*size.y+i
        // fills row i of column j; cells past the last item are skipped.
        for (int j = 0; j <= (itemCount() - 1) / size.y; ++j) {
            int cur = j * size.y + i;
            if (cur >= itemCount())
                continue;
            int col = column(cur);
            // Items whose column starts beyond the view, or whose icon plus text would reach
            // maxViewWidth, are left out of the row.
            if (col >= size.x || col + iconWidth + cstrlen(strings[cur].c_str()) >= maxViewWidth)
                continue;
            // A disabled item gets the disabled colour even when it is selected; the selected
            // colour is used only while the view is focused.
            ushort color = !buttonState(cur) ? cDis : (cur == sel && (state & sfFocused)) ? cSel : cNorm;
            b.moveChar(ushort(col), ' ', color, ushort(size.x - col));
            b.moveStr(ushort(col), icon, color);
            // The mark goes at offset 2 of the icon, which is the blank between the brackets of "
            // [ ] ".
            b.putChar(ushort(col + 2), uchar(marks[multiMark(cur)]));
            b.moveCStr(ushort(col + iconWidth), strings[cur].c_str(), color);
            if (showMarkers && (state & sfFocused) && cur == sel) {
                b.putChar(ushort(col), specialChars[0]);
                // The closing marker goes one cell before the start of the next column, which
                // column computes even when that column holds no item.
                b.putChar(ushort(column(cur + size.y) - 1), specialChars[1]);
            }
        }
        writeBuf(0, i, size.x, 1, b);
    }
    // The cursor sits on the selected item's mark cell.
    setCursor(column(sel) + 2, row(sel));
}

TPalette &TCluster::getPalette() const
{
    static TPalette palette("\x10\x11\x12\x12\x1F", 5);
    return palette;
}

bool TCluster::buttonState(int item) const { return item >= 0 && item < 32 && (enableMask & (1u << item)) != 0; }

void TCluster::setButtonState(uint32_t aMask, bool enable)
{
    if (enable)
        enableMask |= aMask;
    else
        enableMask &= ~aMask;
    int n = itemCount();
    // Bits above the item count are ignored: with 5 items itemsMask is 0x1F, so enabling only bit
    // 7 leaves the cluster unselectable. The 32 case avoids a shift by the full width of the type.
    uint32_t itemsMask = n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
    if (enableMask & itemsMask)
        options |= ofSelectable;
    else
        options &= ~ofSelectable;
    drawView();
}

// Columns hold size.y items each; a column is as wide as its longest text plus 6.
int TCluster::column(int item) const
{
    // Worked example: with size.y 2 and texts whose cstrlen is 3, 3 and 5, item 2 starts at 0 + 3
    // + 6 = 9. Items in the first column always start at 0.
    if (item < size.y || size.y <= 0)
        return 0;
    int width = 0;
    // col starts at -6, so the break at i = 0 brings it to 0.
    int col = -6;
    for (int i = 0; i <= item; ++i) {
        if (i % size.y == 0) {
            col += width + 6;
            width = 0;
        }
        // The guard lets callers ask for the column just after the last item, as the marker
        // drawing does.
        if (i < itemCount())
            width = std::max(width, cstrlen(strings[i].c_str()));
    }
    return col;
}

int TCluster::row(int item) const { return size.y > 0 ? item % size.y : 0; }

int TCluster::findSel(TPoint p) const
{
    if (!TRect(0, 0, size.x, size.y).contains(p))
        return -1;
    int i = 0;
    // Steps right one column at a time while the point lies at or past the start of the next
    // column. Row p.y then picks the item in that column, and a row past the last item gives -1.
    while (i + size.y < itemCount() && p.x >= column(i + size.y))
        i += size.y;
    int s = i + p.y;
    return s < itemCount() ? s : -1;
}

bool TCluster::mark(int) { return false; }

uchar TCluster::multiMark(int item) { return mark(item) ? 1 : 0; }

void TCluster::press(int) {}

void TCluster::movedTo(int) {}

void TCluster::moveSel(int tries, int s)
{
    // A tries count above the item count means no enabled item was found, so the selection stays
    // where it was.
    if (tries <= itemCount()) {
        sel = s;
        movedTo(sel);
        drawView();
    }
}

void TCluster::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    // An unselectable cluster (no enabled item), an empty one, or one without rows ignores the
    // event; the arrow-key arithmetic below divides by size.y.
    if (!(options & ofSelectable) || itemCount() == 0 || size.y <= 0)
        return;
    if (isWheelEvent(event))
        return;
    if (event.what == evMouseDown) {
        // A click on an enabled item selects it at once; the release decides whether it is
        // pressed.
        int i = findSel(makeLocal(event.mouse.where));
        if (i != -1 && buttonState(i))
            sel = i;
        drawView();
        // While the button is held, the cursor shows only when the mouse is over the selected
        // item.
        do {
            if (findSel(makeLocal(event.mouse.where)) == sel)
                showCursor();
            else
                hideCursor();
        } while (mouseEvent(event, evMouseMove));
        showCursor();
        // The item is pressed only when the button is released over the selected, enabled item, so
        // dragging off before the release presses nothing.
        if (event.what == evMouseUp && findSel(makeLocal(event.mouse.where)) == sel && buttonState(sel)) {
            press(sel);
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown)
        return;

    int count = itemCount();
    bool focused = (state & sfFocused) != 0;
    // Steps from the selection until an enabled item (or every item was tried).
    auto moveBy = [&](auto step) {
        // Arrow keys move the selection only in a focused cluster. Otherwise the event is left
        // uncleared for other views.
        if (!focused)
            return;
        int s = sel;
        int tries = 0;
        do {
            ++tries;
            s = step(s);
        } while (!(buttonState(s) || tries > count));
        moveSel(tries, s);
        clearEvent(event);
    };
    switch (ctrlToArrow(event.keyDown.keyCode)) {
    case kbUp:
        moveBy([&](int s) { return s > 0 ? s - 1 : count - 1; });
        return;
    case kbDown:
        moveBy([&](int s) { return s + 1 < count ? s + 1 : 0; });
        return;
    case kbRight:
        moveBy([&](int s) {
            // Example with 7 items in columns of 3: Right from item 4 gives 7, which does not
            // exist, so (7 + 1) % 3 = 2 picks the next row of the first column. The check below
            // covers fewer items than rows.
            s += size.y;
            if (s >= count) {
                s = (s + 1) % size.y;
                if (s >= count)
                    s = 0;
            }
            return s;
        });
        return;
    case kbLeft:
        moveBy([&](int s) {
            if (s <= 0)
                return count - 1;
            s -= size.y;
            if (s < 0) {
                // Example with 7 items in columns of 3: Left from item 1 gives -2, then 9 - 2 - 1
                // = 6, the previous row in the last column. Here 9 is the count rounded up to
                // whole columns, and a result past the end is cut to the last item.
                s = ((count + size.y - 1) / size.y) * size.y + s - 1;
                if (s >= count)
                    s = count - 1;
            }
            return s;
        });
        return;
    default:
        break;
    }
    // Hot keys also work as plain letters when the cluster is focused or when the owner is in its
    // post-process phase; otherwise only Alt plus the letter picks an item.
    bool plain = (owner && owner->phase == phPostProcess) || focused;
    for (int i = 0; i < count; ++i) {
        if (isHotKeyPress(event, hotKey(strings[i].c_str()), plain)) {
            // The item is selected and pressed only if it is enabled and focus() succeeds; the
            // event is cleared either way once a hot key matched.
            if (buttonState(i) && focus()) {
                sel = i;
                movedTo(sel);
                press(sel);
                drawView();
            }
            clearEvent(event);
            return;
        }
    }
    // Space presses the selected item, but only in a focused cluster.
    if (event.keyDown.charCode == ' ' && focused && buttonState(sel)) {
        press(sel);
        drawView();
        clearEvent(event);
    }
}

void TCluster::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    // Redraws on a focus change, because the selected colour and the markers depend on sfFocused.
    if (aState == sfFocused)
        drawView();
}

// ----- streaming -----

const char *const TCluster::name = "TCluster";

TStreamable *TCluster::build() { return new TCluster(streamableInit); }

TCluster::TCluster(StreamableInit) : TView(streamableInit) {}

void TCluster::write(opstream &os)
{
    TView::write(os);
    // The field order must match read: value, sel, enableMask, then the text count and each text.
    os << unsigned(value) << sel << unsigned(enableMask);
    os << ushort(strings.size());
    for (const std::string &item : strings)
        os << item;
}

void *TCluster::read(ipstream &is)
{
    TView::read(is);
    unsigned readValue, readMask;
    ushort count;
    is >> readValue >> sel >> readMask >> count;
    value = readValue;
    enableMask = readMask;
    // The loop stops as soon as the stream fails, so a damaged count does not drive it on.
    for (ushort i = 0; i < count && !is.fail(); ++i) {
        is >> strings.emplace_back();
    }
    // sel is cut into 0..itemCount()-1, so a stored selection beyond the texts that were read
    // cannot index strings out of range.
    sel = strings.empty() ? 0 : std::clamp(sel, 0, itemCount() - 1);
    return this;
}
