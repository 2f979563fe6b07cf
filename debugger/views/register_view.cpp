/*
 * Shows a column of consecutive engine registers, one per row, and lets the user change them.
 * Names and sizes are read once at construction. updateAll and updateRegister fetch values and
 * mark the ones that differ from the last read, and draw renders each row as the name followed by
 * a right-aligned value, coloured by focus and change. A double click while the program runs opens
 * an input box guarded by one of the two validators. showWrite then re-reads every register,
 * because a write may change others. The validators' static read, text and parse also convert the
 * text the boxes return.
 */
#include "debugger/views/register_view.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/view_commands.h"
#include "debugsupport/standard_boxes.h"
#include "platform/message_translation.h"
#include "tvision/group.h"
#include "tvision/msg_box.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The longest value text the change boxes accept; their buffers are one byte larger for the
// terminator.
constexpr int valueLimit = 255;
// Wider registers show their value right-aligned in this many columns.
constexpr int floatColumns = 16;
} // namespace

TRegisterView::TRegisterView(const TRect &bounds, int firstRegister) : TView(bounds), first(firstRegister)
{
    options |= ofSelectable;
    helpCtx = hcRegisters;
    // Both horizontal edges follow the owner's right side, so the pane keeps its width and moves
    // when the window is resized.
    growMode = gfGrowLoX | gfGrowHiX;
    // Mouse auto events keep moving the current row while a button is held down.
    eventMask |= evMouseAuto;
    // One register per row of the initial bounds; draw may later show fewer rows but never more
    // entries.
    count = size.y;
    entries.resize(size_t(count));
    for (int row = 0; row < count; ++row) {
        entries[size_t(row)].name = GetRegisterName(first + row);
        entries[size_t(row)].size = GetRegisterSize(first + row);
    }
}

void TRegisterView::updateRegister(int index, bool compare)
{
    RegisterEntry &entry = entries[size_t(index)];
    int n = first + index;
    // Only the field matching the register's kind is updated; the other keeps whatever it held.
    if (IsFloatRegister(n)) {
        long double value = ReadFloatRegister(n);
        // Without compare the changed mark is left as it was, which showWrite relies on to set it
        // itself.
        if (compare)
            entry.changed = value != entry.floatValue;
        entry.floatValue = value;
    } else {
        uint64_t value = ReadRegister(n);
        if (compare)
            entry.changed = value != entry.value;
        entry.value = value;
    }
}

// A stop is followed by more than one re-read (the stop position, then the refresh of
// every view): only the first after a stop decides what changed.
void TRegisterView::updateAll()
{
    unsigned long stop = GetStopCount();
    // comparedStop starts at ~0ul, so the first update also compares, against the zero values the
    // entries start with.
    bool compare = stop != comparedStop;
    comparedStop = stop;
    for (int i = 0; i < count; ++i)
        updateRegister(i, compare);
    drawView();
}

std::string TRegisterView::formatRegister(int index, int width) const
{
    const RegisterEntry &entry = entries[size_t(index)];
    char value[64];
    int valueWidth;
    if (IsFloatRegister(first + index)) {
        // Nine significant digits, right-aligned in 16 columns; a longer result, e.g. with a long
        // exponent, widens the value instead of being cut.
        std::snprintf(value, sizeof value, "%*.9LG", floatColumns, entry.floatValue);
        valueWidth = std::max(floatColumns, int(std::strlen(value)));
    } else {
        // Two hex digits per byte, zero-padded, e.g. a 4-byte register holding 0x1F shows
        // "0000001F".
        std::snprintf(value, sizeof value, "%0*lX", 2 * entry.size, static_cast<unsigned long>(entry.value));
        valueWidth = 2 * entry.size;
    }
    std::string text = entry.name;
    // The name is padded so that the value ends at the last column: width 14, "eax" and 8 digits
    // give 3 spaces after the name. A name too long for that gets no padding, and draw cuts the
    // row at the view's width.
    if (int(text.size()) < width - valueWidth)
        text.append(size_t(width - valueWidth) - text.size(), ' ');
    text += value;
    return text;
}

void TRegisterView::draw()
{
    if (owner) {
        // The pane is resized to the rows left above the owner's bottom frame line, and to at most
        // count rows.
        int fitting = std::clamp(owner->size.y - 1 - origin.y, 0, count);
        if (fitting != size.y) {
            TRect bounds = getBounds();
            bounds.b.y = bounds.a.y + fitting;
            setBounds(bounds);
        }
    }
    // After the pane grows, a scrolled list is pulled back so that no empty rows show below the
    // last register.
    if (top > 0 && top + size.y > count)
        top = std::max(0, count - size.y);
    bool focusedPane = getState(sfFocused);
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        int index = top + row;
        b.moveChar(0, ' ', getColor(1), ushort(size.x));
        if (index < count) {
            const RegisterEntry &entry = entries[size_t(index)];
            // Colour 3 marks the current row only while the pane has the focus; otherwise a
            // changed register gets colour 2 and the rest colour 1.
            ushort color = getColor(focusedPane && index == current ? 3 : entry.changed ? 2 : 1);
            std::string text = formatRegister(index, size.x);
            // The row is filled again in the row's colour so that the padding after the text
            // matches it.
            b.moveChar(0, ' ', color, ushort(size.x));
            b.moveBuf(0, text.data(), color, ushort(std::min<size_t>(text.size(), size_t(size.x))));
        }
        writeLine(0, row, size.x, 1, b);
    }
}

void TRegisterView::makeCurrent(int index)
{
    // Out-of-range indices are ignored, so the arrow keys stop at the first and last register.
    if (index < 0 || index >= count)
        return;
    current = index;
    // Scrolls just far enough to bring the current row into view.
    if (current < top)
        top = current;
    else if (current >= top + size.y)
        top = current - size.y + 1;
    drawView();
}

void TRegisterView::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (event.what & (evMouseDown | evMouseAuto)) {
        if (event.mouse.buttons & (mbLeftButton | mbRightButton | mbMiddleButton)) {
            TPoint where = makeLocal(event.mouse.where);
            if (where.y >= 0 && where.y < size.y)
                makeCurrent(top + where.y);
            // Only the press of a double click opens the change box, and only while the program
            // runs.
            if (event.what == evMouseDown && event.mouse.doubleClick && IsProgramRunning())
                changeRegister(current);
            clearEvent(event);
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbUp) {
            makeCurrent(current - 1);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbDown) {
            makeCurrent(current + 1);
            clearEvent(event);
        }
    }
}

TPalette &TRegisterView::getPalette() const
{
    static TPalette palette("\x0B\x0C\x0D", 3);
    return palette;
}

void TRegisterView::setState(ushort aState, bool enable)
{
    // The current row's highlight depends on the focus, so a focus change redraws.
    TView::setState(aState, enable);
    if (aState & sfFocused)
        drawView();
}

void TRegisterView::changeRegister(int index)
{
    if (IsFloatRegister(first + index))
        changeFloatRegister(index);
    else
        changeIntRegister(index);
}

void TRegisterView::changeIntRegister(int index)
{
    RegisterEntry &entry = entries[size_t(index)];
    // The largest value the register holds: 1 byte gives 0xFF, 2 bytes 0xFFFF, 3 or 4 bytes
    // 0xFFFFFFFF, and anything larger the full 64 bits.
    uint64_t maximum = entry.size == 1 ? 0xFF : entry.size == 2 ? 0xFFFF : entry.size <= 4 ? 0xFFFFFFFF : UINT64_MAX;
    char text[valueLimit + 1];
    // The box opens with the current value in hexadecimal, e.g. "0xff".
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(entry.value));
    if (RangeInputBox(TranslateText("Change register value"), TranslateText("~V~alue"), text, sizeof text,
                      new TRegisterValueValidator(maximum)) != cmOK)
        return;
    uint64_t value;
    // Leaving the value as it was writes nothing.
    if (!TRegisterValueValidator::parse(text, value) || value == entry.value)
        return;
    std::string why;
    bool written = WriteRegister(first + index, value, &why) == 0;
    showWrite(index, written, why);
}

void TRegisterView::changeFloatRegister(int index)
{
    RegisterEntry &entry = entries[size_t(index)];
    char text[valueLimit + 1];
    // The value is offered in the form text() gives, which reads back exactly, so an untouched box
    // compares equal and nothing is written.
    std::snprintf(text, sizeof text, "%s", TFloatValidator::text(entry.floatValue).c_str());
    if (RangeInputBox(TranslateText("Change register value"), TranslateText("~V~alue"), text, sizeof text,
                      new TFloatValidator) != cmOK)
        return;
    long double value;
    if (TFloatValidator::read(text, value) != TFloatValidator::Reading::Number || value == entry.floatValue)
        return;
    std::string why;
    bool written = StoreRegisterBytes(first + index, value, &why) == 0;
    showWrite(index, written, why);
}

// The pane shows what gdb holds after a write (which may change other registers too, or
// keep a value other than the one typed); what it holds anew is marked as changed, and a
// refused write is told with gdb's reason.
void TRegisterView::showWrite(int index, bool written, const std::string &why)
{
    for (int i = 0; i < count; ++i) {
        // A copy, because updateRegister overwrites the entry in place.
        const RegisterEntry before = entries[size_t(i)];
        updateRegister(i, false);
        const RegisterEntry &after = entries[size_t(i)];
        // A NaN is unequal even to itself, so two NaNs count as the same value here.
        bool sameFloat = after.floatValue == before.floatValue ||
                         (std::isnan(after.floatValue) && std::isnan(before.floatValue));
        if (after.value != before.value || !sameFloat)
            entries[size_t(i)].changed = true;
    }
    drawView();
    // The message comes after the redraw, so the pane already shows what the engine holds when the
    // box appears.
    if (!written)
        CenteredMessageBoxf(mfError | mfOKButton, TranslateText("Register %s was not changed: %s"),
                            entries[size_t(index)].name.c_str(), why.c_str());
}

// Only digits, signs, the point and exponent letters can be typed, so words such as inf or nan
// cannot be entered.
TFloatValidator::TFloatValidator() : TFilterValidator("+-.0123456789eE") {}

bool TFloatValidator::isValid(const char *s)
{
    long double value;
    // The reading is kept so that error() can tell a range failure from bad text.
    lastReading = TFilterValidator::isValid(s) ? read(s, value) : Reading::NotANumber;
    return lastReading == Reading::Number;
}

void TFloatValidator::error()
{
    if (lastReading != Reading::OutOfRange) {
        messageBox(TranslateText("invalid number"), mfError | mfOKButton);
        return;
    }
    char text[160];
    // The range runs from the smallest subnormal long double to the largest finite one.
    std::snprintf(text, sizeof text, TranslateText("Number out of range: a float register holds magnitudes from %.3LG to %.3LG"),
                  LDBL_TRUE_MIN, LDBL_MAX);
    messageBox(text, mfError | mfOKButton);
}

void TFloatValidator::reformat(char *s, int maxLen)
{
    long double value;
    // A text that is not a valid number is left as typed.
    if (maxLen <= 0 || read(s, value) != Reading::Number)
        return;
    std::string shown = text(value);
    // The rewritten text replaces the typed one only when it fits, e.g. "1e0" becomes "1".
    if (int(shown.size()) <= maxLen)
        std::memcpy(s, shown.c_str(), shown.size() + 1);
}

TFloatValidator::Reading TFloatValidator::read(const char *s, long double &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtold(s, &end);
    if (end == s)
        return Reading::NotANumber;
    // Trailing blanks are allowed; any other trailing character, as in "1.5x", makes the text no
    // number.
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return Reading::NotANumber;
    // strtold also reports a result that keeps only some of its digits (a subnormal
    // number); that still fits the register.
    bool underflow = errno == ERANGE && value == 0;
    // "1e5000" reads as infinity and "1e-5000" as zero with ERANGE, and both are out of range; a
    // plain "0" leaves errno at 0 and is a number.
    return std::isinf(value) || underflow ? Reading::OutOfRange : Reading::Number;
}

std::string TFloatValidator::text(long double value)
{
    // Twenty-one significant digits tell every value of a 64-bit significand apart.
    char shown[64];
    // Starts at nine digits and adds one until the text reads back as the same value. A NaN never
    // compares equal, so it leaves with the 21-digit attempt.
    for (int digits = 9; digits <= 21; ++digits) {
        std::snprintf(shown, sizeof shown, "%.*LG", digits, value);
        if (std::strtold(shown, nullptr) == value)
            break;
    }
    return shown;
}

TRegisterValueValidator::TRegisterValueValidator(uint64_t aMaximum)
    : TFilterValidator("0123456789abcdefABCDEFxX"), maximum(aMaximum)
{
}

bool TRegisterValueValidator::parse(const char *s, uint64_t &value)
{
    int base = 10;
    const char *digits = s;
    // "0x1f" is read as hexadecimal 31, "017" as octal 15, and "19" as decimal. "08" fails because
    // the octal scan stops at the 8.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        digits = s + 2;
    } else if (s[0] == '0') {
        base = 8;
    }
    // "0x" alone has no digits and is rejected.
    if (*digits == '\0')
        return false;
    char *end = nullptr;
    errno = 0;
    value = std::strtoull(digits, &end, base);
    // A number beyond 64 bits sets ERANGE and is rejected like trailing junk.
    return errno == 0 && *end == '\0';
}

bool TRegisterValueValidator::isValid(const char *s)
{
    uint64_t value;
    // The characters are checked first, then the form, then the register's maximum.
    return TFilterValidator::isValid(s) && parse(s, value) && value <= maximum;
}

void TRegisterValueValidator::error()
{
    char text[80];
    // The maximum is shown in the 0x form, e.g. "0 to 0xff".
    std::snprintf(text, sizeof text, TranslateText("Value not in the range 0 to %#lx"), static_cast<unsigned long>(maximum));
    messageBox(text, mfError | mfOKButton);
}
