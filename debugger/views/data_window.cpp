/*
 * Shows the debugged program's memory as a scrollable, editable dump and keeps it in step with
 * gdb. OpenDataWindow turns an expression into an address and builds a TDataWindow that holds a
 * TMemoryView, its scroll bar and a TDataIndicator. The view then reads its memory and fits
 * itself; the caller inserts the window. The view keeps one block of bytes with a flag per byte.
 * update rereads that block at an address, first re-evaluating the expression when the view
 * follows it, and draw lays out each row through formatLine. Typing changes only the block and
 * marks bytes fChanged until Enter writes those runs back. Every window sits on the dataWindows
 * list, so RefreshDataWindows can reread them all, and row length and window width stay fitted to
 * each other until the user resizes the window by hand.
 */
#include "debugger/views/data_window.h"

#include "debugger/front_end_hooks.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugsupport/standard_boxes.h"
#include "debugsupport/window_list.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/frame.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TWindow *stackWindow = nullptr;
// Head of a singly linked list through TDataWindow::next: the constructor pushes onto it and the
// destructor unlinks, so it holds exactly the live windows.
TDataWindow *dataWindows = nullptr;
// Offset for the next new window's corner; OpenDataWindow cycles it through 0 to 9 so new windows
// step diagonally instead of stacking.
int dataWindowCascade = 0;
int engineByteOrder = -1;

namespace {

// One history list serves both the prompt of OpenDataWindow and the Ctrl+G prompt, so expressions
// typed in either come back in both.
constexpr ushort dataHistory = 48;

int byteOrder()
{
    // Asks gdb only once per session and caches the answer. Output naming neither order counts as
    // little endian, and "little" is tested first.
    if (engineByteOrder < 0) {
        ExecuteGdbCommandSilently("show endian");
        const char *text = gdbOutputText ? gdbOutputText : "";
        engineByteOrder = std::strstr(text, "little") ? 0 : std::strstr(text, "big") ? 1 : 0;
    }
    return engineByteOrder;
}

// What gdb said to an expression that gave no address: its reason when it refused it,
// else what it printed.
void showEngineOutput(bool evenEmpty)
{
    std::string text = LastGdbCommandFailed() ? LastGdbCommandRefusal() : std::string(gdbOutputText ? gdbOutputText : "");
    // goToExpression passes true so the user always sees a box on failure; OpenDataWindow passes
    // false and stays silent when gdb said nothing.
    if (!text.empty() || evenEmpty)
        ShowErrorText(text);
}

// Where the terminal cannot tell Ctrl+H, Ctrl+I and Ctrl+M from Backspace, Tab and Enter,
// Alt+H, Alt+I and Alt+M do their work.
ushort withoutTerminalAmbiguity(ushort key)
{
    ushort index = key & kbKeyIndexMask;
    bool alt = (key & kbModifierMask) == kbAltRCode || (key & kbModifierMask) == kbAltLCode;
    // For example, Alt+H comes back as Ctrl+H, which handleEvent's switch treats as the return to
    // the window's own expression.
    if (alt && (index == kbH || index == kbI || index == kbM))
        return kbCtrlCode | index;
    return key;
}

// Keys that type a byte into memory: never Tab, Enter, Backspace or Esc (whatever their
// modifiers), nor keys with Alt.
bool typesData(ushort key)
{
    ushort index = key & kbKeyIndexMask;
    if (index == kbTab || index == kbEnter || index == kbBackSpace || index == kbEsc)
        return false;
    // Ctrl combinations can pass this test, but handleEvent's switch has already taken the ones it
    // knows before it gets here.
    return (key & (kbAltRCode | kbAltLCode)) == 0;
}

// The expression whose value is the address an expression stands for: numbers, "&" and
// "$" expressions are addresses themselves, anything else is an object whose address it is.
std::string addressOf(const char *expression)
{
    // Leading blanks are skipped so that the first-character test sees the real start. For
    // example, "  buf" becomes "&buf", while "0x1000", "&buf" and "$sp" are kept as they are.
    while (*expression == ' ')
        ++expression;
    bool direct = std::isdigit(uchar(*expression)) || *expression == '&' || *expression == '$';
    return direct ? std::string(expression) : "&" + std::string(expression);
}

// Puts what was read into a view's block and its flags.
void takeBlock(const MemoryPieces &pieces, unsigned char *buffer, unsigned char *flags, size_t length)
{
    // Expects pieces to hold at least length entries in both arrays; update checks this before
    // using a followed read. A readable byte has its flags cleared, which also drops any fChanged
    // mark.
    for (size_t i = 0; i < length; ++i) {
        buffer[i] = pieces.bytes[i];
        flags[i] = pieces.readable[i] ? 0 : TMemoryView::fUnreadable;
    }
}

// Builds a dereference such as "*0x1000" for address 0x1000. addressOf then turns it into
// "&*0x1000", whose value is that same address. An address of 0 prints as "*0", because %#lx adds
// no prefix to zero.
std::string addressExpression(uint64_t address)
{
    char text[40];
    std::snprintf(text, sizeof text, "*%#lx", static_cast<unsigned long>(address));
    return text;
}

} // namespace

bool EvaluateAddress(const char *expression, uint64_t &address)
{
    // The expression is first rewritten by addressOf, so "buf" is evaluated as "&buf".
    return EvaluateAddressValue(addressOf(expression), address);
}

void ReadMemoryBlock(uint64_t address, unsigned char *buffer, unsigned char *flags, size_t length)
{
    takeBlock(ReadReadableMemory(address, length), buffer, flags, length);
}

// Only the text up to the next comma is evaluated. gdb prints it in hex, and the result is
// accepted only when the output starts with '0', as every %#lx output does. For "16,buf", gdb
// prints "0x10", value becomes 16 and *position moves to "buf". On failure *position is left where
// it was.
bool EvaluateNumber(const char **position, uint64_t &value)
{
    const char *start = *position;
    const char *comma = std::strchr(start, ',');
    std::string text = comma ? std::string(start, comma) : std::string(start);
    ExecuteGdbCommandSilently(("printf \"%#lx\", " + text).c_str());
    const char *output = gdbOutputText ? gdbOutputText : "";
    if (output[0] != '0')
        return false;
    value = std::strtoull(output, nullptr, 16);
    *position = comma ? comma + 1 : start + text.size();
    return true;
}

int FillMemoryBlock(uint64_t address, size_t length, unsigned char value, std::string *failure)
{
    // The fill is built as one buffer so the range goes to the target in a single write, whose
    // result is passed back unchanged.
    std::vector<unsigned char> block(length, value);
    return WriteTargetMemory(address, block.data(), length, failure);
}

TDataIndicator::TDataIndicator(const TRect &bounds) : TIndicator(bounds) {}

void TDataIndicator::draw()
{
    bool dragging = state & sfDragging;
    // While the window is being dragged, the indicator uses the second colour and the drag frame
    // character.
    uchar color = uchar(getColor(dragging ? 2 : 1));
    TDrawBuffer b;
    b.moveChar(0, dragging ? dragFrame : normalFrame, color, ushort(size.x));
    // The flags start at column 2 and show at most 6 characters, never running past two columns
    // short of the indicator's width, or none if it is narrower than that.
    b.moveBuf(2, flags, color, ushort(std::min<int>(6, std::max(size.x - 2, 0))));
    writeBuf(0, 0, size.x, 1, b);
}

void TDataIndicator::setFlag(int position, char flag)
{
    // Redraws at once, so a change such as the '*' of a pending edit shows without waiting for the
    // window to redraw.
    flags[position] = flag;
    drawView();
}

TMemoryView::TMemoryView(const TRect &bounds, TDataIndicator *anIndicator, TScrollBar *aScrollBar,
                         const char *anExpression)
    : TView(bounds), indicator(anIndicator), vScrollBar(aScrollBar), expression(anExpression)
{
    eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
    options |= ofSelectable;
    growMode = gfGrowHiX | gfGrowHiY;
    // The first view created asks gdb for the byte order; later views use the cached answer. The
    // user can still flip each view's order with Ctrl+E.
    bigEndian = byteOrder() == 1;
    if (bigEndian)
        indicator->setFlag(2, 'E');
    // The expression's address is marked, so draw highlights that element.
    EvaluateAddress(expression.c_str(), markedAddress);
    // Recorded so fitAddressColumn can move the cursor by however much the address column later
    // widens or narrows.
    layoutColumn = dataColumn();
    setCursor(layoutColumn, 0);
    showCursor();
}

int TMemoryView::elementSize() const
{
    // Byte and character modes both read one byte per element.
    switch (mode) {
    case dmWords: return 2;
    case dmDoubleWords: return 4;
    case dmQuadWords: return 8;
    default: return 1;
    }
}

int TMemoryView::fieldWidth() const
{
    // Indexed by radix, then mode. Hex needs two digits per byte. Decimal widths hold the largest
    // unsigned value of each size: 255 needs 3 digits, 65535 needs 5, 4294967295 needs 10, and 64
    // bits need 20. Character mode gets 0, which the cursor code takes as one column per byte with
    // no fields.
    static const int widths[2][5] = {{2, 4, 8, 0, 16}, {3, 5, 10, 0, 20}};
    return widths[radix][mode];
}

int TMemoryView::nextMode(int mode)
{
    // Indexed by mode: bytes go to words, words to double words, double words to quad words, quad
    // words to characters, and characters back to bytes.
    static const int following[] = {dmWords, dmDoubleWords, dmQuadWords, dmBytes, dmCharacters};
    return following[mode];
}

int TMemoryView::dataColumn() const
{
    // Eight digits while every shown address fits them, more when one needs them (an
    // address below the base address wraps round to a large one).
    int digits = 8;
    // At least one row is checked, so even a view with no height gets a width.
    for (int row = 0; row < std::max(size.y, 1); ++row) {
        uint64_t shown = address + uint64_t(row) * uint64_t(bytesPerLine) - baseAddress;
        // Stopping at 16 digits keeps the shift below 64 bits. For example, an offset of
        // 0x100000000 needs a ninth digit, which puts the data column at 11.
        while (digits < 16 && (shown >> (4 * digits)) != 0)
            ++digits;
    }
    // The 2 is for the ": " after the address.
    return digits + 2;
}

uint64_t TMemoryView::elementValue(int offset) const
{
    uint64_t value = 0;
    int n = elementSize();
    // Builds the value from its most significant byte down. For a little-endian word stored as 34
    // 12, i=0 takes byte offset+1 (0x12) and i=1 takes offset (0x34), giving 0x1234.
    for (int i = 0; i < n; ++i) {
        int byte = bigEndian ? offset + i : offset + n - 1 - i;
        value = (value << 8) | bytes[size_t(byte)];
    }
    return value;
}

void TMemoryView::storeElement(int offset, uint64_t value)
{
    int n = elementSize();
    // This is the inverse of elementValue: i counts from the least significant byte. Each byte is
    // marked fChanged so writeBack will send it to the target.
    for (int i = 0; i < n; ++i) {
        int byte = bigEndian ? offset + n - 1 - i : offset + i;
        bytes[size_t(byte)] = uchar(value >> (8 * i));
        flags[size_t(byte)] |= fChanged;
    }
}

std::string TMemoryView::formatLine(int row) const
{
    char text[64];
    uint64_t rowAddress = address + uint64_t(row) * uint64_t(bytesPerLine);
    // The address column shows the row's offset from baseAddress, zero-padded to exactly the
    // digits dataColumn chose. That keeps the rows aligned with draw's column arithmetic.
    std::snprintf(text, sizeof text, "%0*lX: ", dataColumn() - 2, static_cast<unsigned long>(rowAddress - baseAddress));
    std::string line = text;
    // Expects the block to cover this row; draw only calls this for rows that fit in bytes.
    int first = row * bytesPerLine;
    auto readable = [&](int i) { return !(flags[size_t(i)] & fUnreadable); };
    // Zero bytes and unreadable bytes show as blanks in the character column.
    auto character = [&](int i) { return readable(i) && bytes[size_t(i)] ? char(bytes[size_t(i)]) : ' '; };
    if (mode == dmCharacters) {
        for (int i = first; i < first + bytesPerLine; ++i)
            line += character(i);
        return line;
    }
    int n = elementSize(), w = fieldWidth();
    for (int offset = first; offset < first + bytesPerLine; offset += n) {
        bool whole = true;
        for (int i = offset; i < offset + n; ++i)
            whole = whole && readable(i);
        // If any byte of an element is unreadable, the whole element shows as w dashes rather than
        // a partial value.
        if (!whole) {
            line += std::string(size_t(w), '-') + ' ';
        } else {
            // Hex values are zero-padded and decimal values right-aligned with spaces. Both are w
            // wide plus a blank, which is the (w + 1) step that draw and the cursor code use.
            std::snprintf(text, sizeof text, radix == 0 ? "%0*lX " : "%*lu ", w,
                          static_cast<unsigned long>(elementValue(offset)));
            line += text;
        }
    }
    // Only hex byte mode adds a character column, after one extra blank.
    if (mode == dmBytes && radix == 0) {
        line += ' ';
        for (int i = first; i < first + bytesPerLine; ++i)
            line += character(i);
    }
    return line;
}

void TMemoryView::draw()
{
    ushort normal = getColor(1), changed = getColor(2), marked = getColor(3);
    int n = elementSize(), w = fieldWidth(), column = dataColumn();
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        b.moveChar(0, ' ', normal, ushort(size.x));
        // A row is drawn only when the block covers it. For example, while a grown view's block is
        // still short, the rows below it stay blank.
        if (!bytes.empty() && (row + 1) * bytesPerLine <= int(bytes.size())) {
            std::string line = formatLine(row);
            b.moveBuf(0, line.data(), normal, ushort(std::min<size_t>(line.size(), size_t(size.x))));
            if (mode == dmCharacters || (mode == dmBytes && radix == 0)) {
                // The memory around the row tells whether a character begins or ends beyond it.
                const std::string_view memory(reinterpret_cast<const char *>(bytes.data()), bytes.size());
                // The character column is always the last bytesPerLine columns of the line, so it
                // starts at line.size() minus bytesPerLine.
                b.markOutsideText(ushort(line.size() - size_t(bytesPerLine)), memory, size_t(row * bytesPerLine),
                                  size_t(bytesPerLine));
            }
            uint64_t rowAddress = address + uint64_t(row) * uint64_t(bytesPerLine);
            auto paint = [&](int from, int count, ushort color) {
                for (int x = from; x < from + count && x < size.x; ++x)
                    b.putAttribute(ushort(x), color);
            };
            // When following has moved the marked address since the last read, the address column
            // of the row starting there is shown in the changed colour.
            if (moved && markedAddress == rowAddress)
                paint(0, column - 2, changed);
            int first = row * bytesPerLine;
            // This is where the character column starts, as laid out by formatLine. For 16 hex
            // bytes from column 10: 10 + 16 × 3 + 1 = 59.
            int characters = column + (bytesPerLine / n) * (w + 1) + 1;
            for (int i = 0; i < bytesPerLine; ++i) {
                if (!(flags[size_t(first + i)] & fChanged))
                    continue;
                if (mode == dmCharacters) {
                    paint(column + i, 1, changed);
                } else {
                    // A changed byte colours its whole element field, which starts (i / n) fields
                    // into the data.
                    paint(column + (i / n) * (w + 1), w, changed);
                    if (mode == dmBytes && radix == 0)
                        paint(characters + i, 1, changed);
                }
            }
            if (markedAddress >= rowAddress && markedAddress < rowAddress + uint64_t(bytesPerLine)) {
                // k is the index within the row of the element that holds the marked address.
                int k = int(markedAddress - rowAddress) / n;
                if (mode == dmCharacters)
                    paint(column + k, 1, marked);
                else
                    paint(column + k * (w + 1), w, marked);
            }
        }
        writeLine(0, row, size.x, 1, b);
    }
}

TPalette &TMemoryView::getPalette() const
{
    static TPalette palette("\x06\x07\x08\x09\x0A\x0B", 6);
    return palette;
}

void TMemoryView::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    // The scroll bar is shown only while this window is the active one.
    if ((aState & sfActive) && vScrollBar) {
        if (getState(sfActive))
            vScrollBar->show();
        else
            vScrollBar->hide();
    }
    if (aState & sfFocused)
        drawView();
}

void TMemoryView::changeBounds(const TRect &bounds)
{
    // fittingWidth is true only while fitWindowWidth itself moves the window, so any other resize,
    // such as a drag or a zoom, stops width fitting.
    if (!fittingWidth)
        widthFitted = false;   // sized by hand: from now on rows fit the view
    bool taller = bounds.b.y - bounds.a.y > size.y;
    // After growing, the block is emptied so update allocates one for the new height and rereads
    // it.
    if (taller) {
        bytes.clear();
        flags.clear();
    }
    TView::changeBounds(bounds);
    update(address, false);
}

void TMemoryView::updateScrollBar()
{
    uint64_t shownEnd = address + uint64_t(bytesPerLine) * uint64_t(std::max(size.y - 1, 0));
    // lowest and highest only ever widen, so the scroll range covers every address the view has
    // shown. Paging steps one screen less a row; an arrow step is one row.
    lowest = std::min(lowest, address);
    highest = std::max(highest, shownEnd);
    if (vScrollBar)
        vScrollBar->setParams(TScrollBar::Value(address), TScrollBar::Value(lowest), TScrollBar::Value(highest),
                              TScrollBar::Value(bytesPerLine) * std::max(size.y - 1, 1), bytesPerLine);
}

// At least one row, so even a zero-height view reads something.
size_t TMemoryView::shownLength() const { return size_t(std::max(size.y, 1)) * size_t(bytesPerLine); }

void TMemoryView::update(uint64_t newAddress, bool reevaluate)
{
    // Rereading replaces the block and drops any typed bytes, so the pending-edit flag is cleared.
    indicator->setFlag(1, ' ');
    std::optional<MemoryPieces> followed;
    if (reevaluate && follow) {
        // The expression's address and the memory there come with one question to gdb.
        moved = false;
        followed = ReadMemoryAt(addressOf(expression.c_str()), shownLength());
        if (followed) {
            // moved is set when the expression now stands for a different address than before, so
            // draw can highlight the change.
            moved = followed->address != markedAddress;
            markedAddress = followed->address;
            newAddress = followed->address;
        }
    }
    address = newAddress;
    // The row is fitted before the length is taken, because fitting can change bytesPerLine.
    bool refitted = fitRowToRoom();
    size_t needed = shownLength();
    if (bytes.size() < needed) {
        bytes.assign(needed, 0);
        flags.assign(needed, 0);
    }
    // The followed read was sized before fitting. It is used only if it still covers the fitted
    // block; otherwise memory is read again.
    if (followed && followed->bytes.size() >= needed)
        takeBlock(*followed, bytes.data(), flags.data(), needed);
    else
        ReadMemoryBlock(address, bytes.data(), flags.data(), needed);
    drawView();
    updateScrollBar();
    // Done after the read so the address digits reflect the new address. This can resize the
    // window.
    fitAddressColumn();
    // A shorter row may leave the cursor beyond its last field, so moveCursor(0) clamps it back.
    if (refitted)
        moveCursor(0);
}

// A row's data moves with the width of the address column: the cursor moves with it,
// and a window fitted to a row is fitted to the new width.
void TMemoryView::fitAddressColumn()
{
    int column = dataColumn();
    if (column == layoutColumn)
        return;
    // The cursor keeps its place in the data. For example, at x=12 with the data column at 10, a
    // column that grows to 11 moves the cursor to 13. It never lands inside the address column.
    setCursor(std::max(cursor.x + column - layoutColumn, column), cursor.y);
    layoutColumn = column;
    if (widthFitted && owner)
        fitWindowWidth();
}

int TMemoryView::rowWidth() const
{
    if (mode == dmCharacters)
        return dataColumn() + bytesPerLine;
    // This equals formatLine's length. For 16 hex bytes: 10 + 16 × 3 = 58, plus the blank and 16
    // characters, gives 75.
    int width = dataColumn() + (bytesPerLine / elementSize()) * (fieldWidth() + 1);
    return mode == dmBytes && radix == 0 ? width + 1 + bytesPerLine : width;
}

// A window that follows its rows may grow as wide as the desktop; one sized by hand
// keeps its width.
int TMemoryView::roomForRow() const
{
    if (!widthFitted)
        return size.x;
    const TGroup *window = owner;
    const TGroup *desk = window && window->owner ? window->owner : TProgram::deskTop;
    // Room is the desktop width less what the window adds around the view, or 3 when the view has
    // no window yet. It is unlimited without a desktop.
    return desk ? desk->size.x - (window ? window->size.x - size.x : 3) : INT_MAX;
}

// As many of the chosen bytes a row as fit: a row shortened for a narrow room grows
// back when there is room again.
bool TMemoryView::fitRowToRoom()
{
    // If bytesPerLine differs from the last fitted value, a key set it, so it becomes the new
    // choice.
    if (bytesPerLine != fittedBytesPerLine)
        chosenBytesPerLine = bytesPerLine;   // chosen since the last fit
    int before = bytesPerLine;
    int n = elementSize();
    // Rounds the choice down to whole elements, keeping at least one. For example, a choice of 12
    // in quad words gives 8.
    bytesPerLine = std::max(chosenBytesPerLine - chosenBytesPerLine % n, n);
    // Drops one element at a time until the row fits, never going below one element.
    while (bytesPerLine > n && rowWidth() > roomForRow())
        bytesPerLine -= n;
    fittedBytesPerLine = bytesPerLine;
    return bytesPerLine != before;
}

void TMemoryView::fitWindowWidth()
{
    widthFitted = true;
    bool refitted = fitRowToRoom();
    // A row, plus a blank column after the character column.
    int width = rowWidth() + (mode == dmCharacters || (mode == dmBytes && radix == 0) ? 4 : 3);
    // Never wider or taller than the desktop, and inside it.
    TGroup *window = owner;
    TRect bounds(window->origin, window->origin + TPoint{width, window->size.y});
    // A view still outside the desktop, as in OpenDataWindow before insertion, measures against
    // the program's desktop.
    if (TGroup *desk = window->owner ? window->owner : TProgram::deskTop) {
        bounds.b.x = bounds.a.x + std::min(bounds.b.x - bounds.a.x, desk->size.x);
        bounds.b.y = bounds.a.y + std::min(bounds.b.y - bounds.a.y, desk->size.y);
        // If the window would stick out past the desktop's right or bottom edge, it is shifted
        // left or up by the overshoot.
        bounds.move(std::min(desk->size.x - bounds.b.x, 0), std::min(desk->size.y - bounds.b.y, 0));
    }
    fittingWidth = true;
    window->locate(bounds);
    fittingWidth = false;
    // A changed row length needs a fresh read for the new block size.
    if (refitted)
        update(address, false);
}

void TMemoryView::moveCursor(int delta)
{
    int w = fieldWidth(), c = cursorOffset();
    // The cursor column is turned into a digit index that skips the blanks between fields. For hex
    // bytes (w=2), column 4 is the second digit of field 1, which gives index 3. A delta of +1
    // gives 4, which maps back to column 6, the first digit of field 2.
    int index = w ? (c / (w + 1)) * w + c % (w + 1) : c;
    // last is the index of the row's final digit (or character), so End, which passes size.x,
    // clamps to it.
    int last = w ? bytesPerLine * w / elementSize() - 1 : bytesPerLine - 1;
    index = std::clamp(index + delta, 0, last);
    setCursor(dataColumn() + (w ? (index / w) * (w + 1) + index % w : index), cursor.y);
}

int TMemoryView::cursorElement() const
{
    int w = fieldWidth();
    // This is the byte offset of the cursor's element in the block. In character mode w is 0, so
    // each column is one byte.
    return cursor.y * bytesPerLine + (cursorOffset() / (w + 1)) * elementSize();
}

int TMemoryView::cursorOffset() const { return std::max(cursor.x - dataColumn(), 0); }

void TMemoryView::reformat()
{
    widthFitted = true;
    // update refits bytesPerLine and rereads before the window width is fitted. The cursor then
    // returns to the start of its row, since its old column may not exist any more.
    update(address, false);
    fitWindowWidth();
    setCursor(dataColumn(), cursor.y);
}

bool TMemoryView::goToExpression(const std::string &text, bool setMoved)
{
    uint64_t result;
    // On failure gdb's reason is shown, even if empty, and the view stays where it was.
    if (!EvaluateAddress(text.c_str(), result)) {
        showEngineOutput(true);
        return false;
    }
    // Ctrl+G and Ctrl+F pass true so draw highlights the new address; Ctrl+H returns without the
    // highlight.
    if (setMoved)
        moved = true;
    markedAddress = result;
    setCursor(dataColumn(), 0);
    update(result, false);
    return true;
}

void TMemoryView::editAtCursor(char ch)
{
    int offset = cursorElement();
    // The cursor may lie past the block, for example while the block is still short, so nothing is
    // typed there.
    if (offset < 0 || offset >= int(bytes.size()))
        return;
    if (mode == dmCharacters) {
        bytes[size_t(offset)] = uchar(ch);
        flags[size_t(offset)] |= fChanged;
    } else {
        // Decimal takes only 0 to 9; hex also takes a to f in either case.
        bool digit = std::isdigit(uchar(ch)) || (radix == 0 && std::isxdigit(uchar(ch)));
        if (!digit)
            return;
        int w = fieldWidth();
        int position = cursorOffset() % (w + 1);
        if (position >= w)   // the blank between two elements
            return;
        char field[32];
        // The element is printed as draw shows it, and the typed digit replaces the one under the
        // cursor before the text is parsed back. For example, the hex byte 3A with the cursor on
        // its second digit, typed '7', becomes 37.
        std::snprintf(field, sizeof field, radix == 0 ? "%0*lX" : "%*lu", w,
                      static_cast<unsigned long>(elementValue(offset)));
        field[position] = ch;
        storeElement(offset, std::strtoull(field, nullptr, radix == 0 ? 16 : 10));
    }
    // Marks edits as pending until Enter writes them or a reread drops them.
    indicator->setFlag(1, '*');
    moveCursor(1);
    drawView();
}

// Writes back only what was typed: the other bytes of the block may have been changed
// since they were read (from the evaluate dialog, or by the program), and writing them
// would undo that.
void TMemoryView::writeBack()
{
    size_t length = std::min(bytes.size(), size_t(size.y) * size_t(bytesPerLine));
    // Only bytes that are changed and readable count as typed; unreadable bytes are never written.
    auto typed = [&](size_t i) { return (flags[i] & (fChanged | fUnreadable)) == fChanged; };
    std::string why;
    bool failed = false;
    // Each run of consecutive typed bytes goes out in one write, and writing stops at the first
    // failure. For example, typed bytes at 3 to 5 and at 9 become a 3-byte write at address+3 and
    // a 1-byte write at address+9.
    for (size_t start = 0; start < length && !failed;) {
        size_t end = start;
        while (end < length && typed(end))
            ++end;
        if (end > start)
            failed = WriteTargetMemory(address + start, bytes.data() + start, end - start, &why) != 0;
        // The byte at end is either untyped or past the block, so it is skipped.
        start = end + 1;
    }
    // The hook runs whether or not a write failed, and only then is the failure reported.
    if (refreshViewsHook)
        refreshViewsHook();
    if (failed)
        TellMemoryWriteFailure(why);
}

void TMemoryView::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (isWheelEvent(event)) {
        if (vScrollBar)
            vScrollBar->handleEvent(event);   // the wheel scrolls as the scroll bar's arrows do
        clearEvent(event);
        return;
    }
    // A click only selects the view; it does not move the cursor.
    if (event.what == evMouseDown) {
        select();
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr == vScrollBar && uint64_t(vScrollBar->value) != address) {
        update(uint64_t(vScrollBar->value), false);
        return;
    }
    if (event.what != evKeyDown)
        return;
    // Scrolling keys only change target, and one update at the end reads the new place.
    uint64_t target = address;
    uint64_t page = uint64_t(size.y) * uint64_t(bytesPerLine);
    ushort key = withoutTerminalAmbiguity(event.keyDown.keyCode);
    char ch = char(event.keyDown.charCode);
    switch (key) {
    case kbUp:
        // Moving up from the top row, and down from the bottom row, scrolls by a line instead.
        if (cursor.y > 0)
            setCursor(cursor.x, cursor.y - 1);
        else
            target -= uint64_t(bytesPerLine);
        break;
    case kbDown:
        if (cursor.y < size.y - 1)
            setCursor(cursor.x, cursor.y + 1);
        else
            target += uint64_t(bytesPerLine);
        break;
    case kbPgUp:
        target -= page;
        break;
    case kbPgDn:
        target += page;
        break;
    case kbLeft | kbCtrlCode:
        // Ctrl+Left and Ctrl+Right shift the view by one byte, which changes how elements line up
        // with addresses.
        target -= 1;
        break;
    case kbRight | kbCtrlCode:
        target += 1;
        break;
    case kbLeft:
        moveCursor(-1);
        break;
    case kbRight:
        moveCursor(1);
        break;
    case kbHome:
        setCursor(dataColumn(), cursor.y);
        break;
    case kbEnd:
        moveCursor(size.x);
        break;
    case kbHome | kbCtrlCode:
        setCursor(cursor.x, 0);
        break;
    case kbEnd | kbCtrlCode:
        setCursor(cursor.x, size.y - 1);
        break;
    case kbD | kbCtrlCode:
        mode = nextMode(mode);
        // The row goes back to the chosen length, rounded to the new element size. For example, a
        // choice of 12 in quad words gives 8.
        bytesPerLine = std::max(chosenBytesPerLine - chosenBytesPerLine % elementSize(), elementSize());
        reformat();
        break;
    case kbX | kbCtrlCode:
        radix = 1 - radix;
        indicator->setFlag(3, radix ? 'D' : 'X');
        reformat();
        break;
    case kbE | kbCtrlCode:
        bigEndian = !bigEndian;
        indicator->setFlag(2, bigEndian ? 'E' : 'e');
        // Only elements of more than one byte depend on byte order, so only they are reread and
        // redrawn.
        if (elementSize() > 1)
            update(address, false);
        break;
    case kbA | kbCtrlCode:
        // When following, every RefreshDataWindows re-evaluates the expression and moves the view
        // to its address.
        follow = !follow;
        indicator->setFlag(4, follow ? 'A' : ' ');
        break;
    case kbH | kbCtrlCode:
        goToExpression(expression, false);
        // goToExpression has already updated the view, so target is set equal to address to avoid
        // a second read.
        target = address;
        break;
    case kbG | kbCtrlCode: {
        std::string text = expression;
        if (CenteredHistoryInputBox(TranslateText("Data window"), TranslateText("~E~xpression"), text, dataHistory) ==
            cmOK)
            goToExpression(text, true);
        target = address;
        break;
    }
    case kbF | kbCtrlCode:
        goToExpression(addressExpression(address + uint64_t(cursorElement())), true);
        target = address;
        break;
    case kbO | kbCtrlCode:
        // The new window starts at the address of the element under the cursor, as an "*0x…"
        // expression.
        if (TDataWindow *window = OpenDataWindow(addressExpression(address + uint64_t(cursorElement())).c_str()))
            InsertWindow(window, nullptr, 0, 0, 1, 0);
        break;
    case kbEnter:
        // Enter writes typed bytes instead of moving the cursor.
        writeBack();
        break;
    case kbB | kbCtrlCode:
    case kbI | kbCtrlCode:
    case kbL | kbCtrlCode:
    case kbM | kbCtrlCode:
    case kbR | kbCtrlCode:
    case kbW | kbCtrlCode:
        blockOperation(key);
        // Set equal in case blockOperation has already updated the view, so no second read
        // follows.
        target = address;
        break;
    default:
        // '-' removes one element from each row, but never the last one.
        if (ch == '-' && bytesPerLine / elementSize() > 1) {
            bytesPerLine -= elementSize();
            reformat();
            setCursor(dataColumn(), cursor.y);
        } else if (ch == '+') {
            bytesPerLine += elementSize();
            // The block is emptied before reformat, so update allocates one for the longer rows.
            bytes.clear();
            flags.clear();
            reformat();
        } else if (typesData(key)) {
            editAtCursor(ch);
        }
        break;
    }
    clearEvent(event);
    if (target != address)
        update(target, false);
}

TDataWindow::TDataWindow(const TRect &bounds, const char *anExpression)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, anExpression)
{
    flags = wfMove | wfClose | wfGrow | wfZoom;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    int w = size.x, h = size.y;
    // The scroll bar sits just inside the right frame and the indicator on the bottom frame from
    // column 2. The memory view fills the space between them.
    auto *bar = new TScrollBar(TRect(w - 2, 1, w - 1, h - 1));
    bar->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    insert(bar);
    auto *indicator = new TDataIndicator(TRect(2, h - 1, 12, h));
    indicator->growMode = gfGrowLoY | gfGrowHiY;
    insert(indicator);
    view = new TMemoryView(TRect(1, 1, w - 2, h - 1), indicator, bar, anExpression);
    insert(view);
    view->select();
    // Newest first: each new window becomes the list head.
    next = dataWindows;
    dataWindows = this;
}

TDataWindow::~TDataWindow()
{
    // Walks the links by address, so unlinking the head and unlinking a later window are handled
    // the same way.
    for (TDataWindow **link = &dataWindows; *link; link = &(*link)->next)
        if (*link == this) {
            *link = next;
            break;
        }
}

void TDataWindow::sizeLimits(TPoint &min, TPoint &max)
{
    TDialog::sizeLimits(min, max);
    min = minWinSize;
}

TPalette &TDataWindow::getPalette() const
{
    static TPalette palette("\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA", 11);
    return palette;
}

TDataWindow *OpenDataWindow(const char *expression)
{
    std::string text;
    // When no expression is given, the user is asked for one. text keeps the typed string alive
    // while expression points into it.
    if (!expression) {
        if (CenteredHistoryInputBox(TranslateText("Data window"), TranslateText("~E~xpression"), text, dataHistory) !=
            cmOK)
            return nullptr;
        expression = text.c_str();
    }
    uint64_t address;
    // No window is made if the expression gives no address; gdb's reason is shown only if it has
    // one.
    if (!EvaluateAddress(expression, address)) {
        showEngineOutput(false);
        return nullptr;
    }
    int k = dataWindowCascade;
    dataWindowCascade = (k + 1) % 10;
    // The window is 10 rows tall and shifted k columns right and k rows down. It is read and
    // fitted here, but left for the caller to insert.
    auto *window = new TDataWindow(TRect(k, k + 5, 70, k + 15), expression);
    window->view->update(address, false);
    window->view->fitWindowWidth();
    return window;
}

TDataWindow *OpenStackWindow()
{
    TDataWindow *window = OpenDataWindow("$sp");
    if (!window)
        return nullptr;
    TMemoryView *view = window->view;
    const char *size = EvaluateExpression("sizeof(void *)");
    // One slot a line: quad words in a 64-bit program, double words in a 32-bit one.
    bool wide = size && std::atoi(size) == 8;
    view->bytesPerLine = wide ? 8 : 4;
    view->mode = wide ? dmQuadWords : dmDoubleWords;
    view->follow = true;
    view->indicator->setFlag(4, 'A');
    // The line length and mode have just changed, so memory is reread before the width is fitted.
    view->update(view->address, false);
    view->fitWindowWidth();
    view->setCursor(view->dataColumn(), 0);
    return window;
}

void RefreshDataWindows()
{
    // Each window is reread with reevaluate set, so following windows move to their expression's
    // new address while the others stay where they are. Pending edits are dropped.
    for (TDataWindow *window = dataWindows; window; window = window->next)
        window->view->update(window->view->address, true);
}
