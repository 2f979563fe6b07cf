/*
 * Keeps the text in a NUL-terminated buffer of maxLen+1 bytes, with byte offsets curPos, firstPos
 * (the first byte shown) and selStart/selEnd. handleEvent turns mouse drags, pastes and keys into
 * edits: each key or paste first calls saveState, then edits data, then checkValid lets the
 * validator accept, complete or refuse the result, and a refusal brings back the saved state.
 * Columns 1 to size.x-2 show text and the two outer columns hold the scroll arrows, which is where
 * the recurring +1, -2 and +2 come from. oldData is always allocated the same size as data, so
 * restoreState can copy back.
 */
#include "tvision/input_line.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>
#include "tvision/control_keys.h"
#include "tvision/pstream.h"
#include "tvision/screen.h"
#include "tvision/screen_backend.h"
#include "tvision/utf8_text.h"
#include "tvision/validator.h"

namespace {
constexpr uchar leftArrow = 0x11;
constexpr uchar rightArrow = 0x10;

// Typed text comes as UTF-8 bytes where the screen shows text from outside as UTF-8.
bool typedTextIsUtf8() { return TScreen::backend() && TScreen::backend()->showsUtf8Text(); }
} // namespace

// maxLen leaves out the NUL: aMaxLen 10 gives 9 characters, and 0 or less gives 0. Both buffers
// start zero-filled, so the text starts empty.
TInputLine::TInputLine(const TRect &bounds, int aMaxLen, TValidator *aValid)
    : TView(bounds), maxLen(std::max(aMaxLen - 1, 0)), validator(aValid)
{
    data = new char[maxLen + 1]();
    oldData = new char[maxLen + 1]();
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    eventMask |= evPaste;
}

TInputLine::~TInputLine()
{
    delete[] data;
    delete[] oldData;
    TObject::destroy(validator);
}

void TInputLine::shutDown()
{
    // The pointer is cleared so the destructor does not destroy the validator a second time.
    TObject::destroy(validator);
    validator = nullptr;
    TView::shutDown();
}

int TInputLine::length() const { return int(std::strlen(data)); }

// Right scrolling is possible while text goes past the last text column: width 10, length 12,
// firstPos 3 gives 12-3+2 = 11 > 10.
bool TInputLine::canScroll(int delta)
{
    if (delta < 0)
        return firstPos > 0;
    if (delta > 0)
        return length() - firstPos + 2 > size.x;
    return false;
}

size_t TInputLine::dataSize()
{
    // A nonzero vtDataSize answer from a transferring validator replaces the line's own size.
    if (validator && (validator->options & voTransfer))
        if (ushort size = validator->transfer(data, nullptr, vtDataSize))
            return size;
    return size_t(maxLen) + 1;
}

// Fills the width with blanks and shows at most size.x-2 bytes from firstPos, starting at column
// 1. The visible part of the selection is clipped to the text columns: with firstPos 4, selection
// 2..9 and width 10, l is 0 and r is 5, so columns 1 to 5 get getColor(3).
void TInputLine::draw()
{
    ushort color = getColor((state & sfFocused) ? 2 : 1);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, ushort(size.x));
    int shown = std::max(0, std::min(length() - firstPos, size.x - 2));
    if (shown > 0)
        b.moveOutsideText(1, std::string_view(data, size_t(length())), size_t(firstPos), color, ushort(shown));
    if (canScroll(1))
        b.moveChar(ushort(size.x - 1), char(rightArrow), getColor(4), 1);
    if (state & sfSelected) {
        if (canScroll(-1))
            b.moveChar(0, char(leftArrow), getColor(4), 1);
        int l = std::max(0, selStart - firstPos);
        int r = std::min(size.x - 2, selEnd - firstPos);
        if (l < r)
            b.moveChar(ushort(l + 1), 0, getColor(3), ushort(r - l));
    }
    writeLine(0, 0, size.x, 1, b);
    setCursor(curPos - firstPos + 1, 0);
}

void TInputLine::getData(void *rec)
{
    // A nonzero transfer result means the validator filled rec itself; otherwise dataSize() bytes
    // of the raw buffer are copied.
    if (validator && validator->transfer(data, rec, vtGetData) != 0)
        return;
    std::memcpy(rec, data, dataSize());
}

TPalette &TInputLine::getPalette() const
{
    static TPalette palette("\x13\x13\x14\x15", 4);
    return palette;
}

// Column 0 or anything left of it asks to scroll left, and the last column or beyond asks to
// scroll right.
int TInputLine::mouseDelta(TEvent &event)
{
    TPoint mouse = makeLocal(event.mouse.where);
    if (mouse.x <= 0)
        return -1;
    if (mouse.x >= size.x - 1)
        return 1;
    return 0;
}

int TInputLine::mousePos(TEvent &event)
{
    TPoint mouse = makeLocal(event.mouse.where);
    // Column 0 counts as column 1. With firstPos 5, column 1 maps to byte 5; the result is clamped
    // to the text and moved back to a character start.
    int pos = std::max(mouse.x, 1) + firstPos - 1;
    return characterStart(std::clamp(pos, 0, length()));
}

void TInputLine::deleteSelect()
{
    if (selStart < selEnd) {
        // The move includes the NUL. The cursor goes to where the selection was, and the selection
        // bounds are left for the caller to reset.
        std::memmove(data + selStart, data + selEnd, std::strlen(data + selEnd) + 1);
        curPos = selStart;
    }
}

void TInputLine::adjustSelectBlock()
{
    selStart = std::min(curPos, anchor);
    selEnd = std::max(curPos, anchor);
}

// Only a validator's refusal restores the text, so only then is it copied: a copy per key
// would make typing a long line quadratic.
void TInputLine::saveState()
{
    // oldData is only filled here when a validator exists; without one checkValid never calls
    // restoreState.
    if (validator)
        std::memcpy(oldData, data, size_t(length()) + 1);
    oldCurPos = curPos;
    oldFirstPos = firstPos;
    oldSelStart = selStart;
    oldSelEnd = selEnd;
}

void TInputLine::restoreState()
{
    std::memcpy(data, oldData, std::strlen(oldData) + 1);
    curPos = oldCurPos;
    firstPos = oldFirstPos;
    selStart = oldSelStart;
    selEnd = oldSelEnd;
}

// The validator works on a copy with 256 spare bytes so it may complete the text. The result is
// cut back to maxLen before it replaces data. A refusal restores the state from the last
// saveState, so one must precede every edit that reaches here.
bool TInputLine::checkValid(bool noAutoFill)
{
    if (validator == nullptr)
        return true;
    int oldLen = length();
    // Room for a validator that completes the text beyond the line's length.
    std::vector<char> text(size_t(maxLen) + 256, '\0');
    std::memcpy(text.data(), data, size_t(oldLen));
    if (!validator->isValidInput(text.data(), noAutoFill)) {
        restoreState();
        return false;
    }
    text[size_t(maxLen)] = '\0';
    std::strcpy(data, text.data());
    // A cursor at the old end follows a completion: "ab" completed to "abcd" moves the cursor from
    // 2 to 4.
    if (curPos >= oldLen && length() > oldLen)
        curPos = length();
    return true;
}

int TInputLine::bytesOfTypedCharacter(char first)
{
    const uchar byte = uchar(first);
    // Only UTF-8 lead bytes in a UTF-8 locale begin several bytes: 0xC3 gives 2, 0xE2 gives 3 and
    // 0xF0 gives 4. Continuation bytes and ASCII give 1.
    if (byte < 0xC2 || byte > 0xF4 || !typedTextIsUtf8())
        return 1;
    return byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

int TInputLine::characterStart(int position) const
{
    // Outside UTF-8 every byte is a character, so the position stands as it is.
    return typedTextIsUtf8() ? int(utf8BoundaryBefore(data, size_t(position))) : position;
}

int TInputLine::characterEnd(int position) const
{
    return typedTextIsUtf8() ? int(utf8BoundaryAfter(data, size_t(position))) : position;
}

// A zero or negative need always fits. A growing line at least doubles its room: maxLen 10 full,
// asking for 1, grows to 20. Both buffers grow together.
bool TInputLine::makeRoom(int bytes)
{
    if (length() + bytes <= maxLen)
        return true;
    if (!roomGrows)
        return false;
    const int grown = std::max(2 * maxLen, length() + bytes);
    for (char **text : {&data, &oldData}) {
        char *larger = new char[size_t(grown) + 1]();
        // maxLen+1 is the whole old buffer, NUL included; the new bytes past it start zeroed.
        std::memcpy(larger, *text, size_t(maxLen) + 1);
        delete[] *text;
        *text = larger;
    }
    maxLen = grown;
    return true;
}

void TInputLine::refuseTyping()
{
    // The bell rings on the first refused key of a run only; refusing is cleared when a key is
    // taken or a non-typing key comes.
    if (!refusing)
        TScreen::ringBell();
    refusing = true;
}

bool TInputLine::insertChar(char ch)
{
    // A character typed as several bytes comes one byte at a time: the rest of one taken
    // goes in after it, the rest of one refused goes with it.
    const bool isTail = (uchar(ch) & 0xC0) == 0x80;
    if (isTail && refusedTail > 0) {
        --refusedTail;
        return false;
    }
    refusedTail = 0;
    const bool continues = isTail && takenTail > 0;
    takenTail = continues ? takenTail - 1 : 0;
    // For é arriving as 0xC3 then 0xA9, the lead byte needs 2 bytes of room. If it is taken,
    // takenTail becomes 1 and 0xA9 goes in as a 1-byte continuation. If it is refused, refusedTail
    // becomes 1 and 0xA9 is swallowed at the check above.
    const int bytes = continues ? 1 : bytesOfTypedCharacter(ch);
    // What the selection and, in overwrite mode, the character under the cursor free.
    const int selected = std::max(0, selEnd - selStart);
    const int under = selected > 0 ? selEnd : curPos;
    // With a selection the character after it is measured at selEnd, because once deleteSelect has
    // run that character starts at curPos.
    const int overwritten =
        (state & sfCursorIns) && !continues && under < length() ? characterEnd(under + 1) - under : 0;
    // Only the net growth needs room: a full line with 3 bytes selected asks for 1-3 = -2 and
    // always takes the key.
    if (!makeRoom(bytes - selected - overwritten)) {
        refusedTail = bytes - 1;
        refuseTyping();
        return false;
    }
    refusing = false;
    deleteSelect();
    if (overwritten > 0)
        std::memmove(data + curPos, data + curPos + overwritten, std::strlen(data + curPos + overwritten) + 1);
    // The text after the removal is checked first, without completion, before the byte goes in.
    if (!checkValid(true))
        return false;
    if (length() < maxLen) {
        // A cursor left of the view pulls firstPos back to it.
        if (firstPos > curPos)
            firstPos = curPos;
        std::memmove(data + curPos + 1, data + curPos, std::strlen(data + curPos) + 1);
        data[curPos++] = ch;
        // A lead byte records how many of its continuation bytes are still to come.
        if (!continues)
            takenTail = bytes - 1;
    }
    return checkValid(false);
}

bool TInputLine::insertText(std::string_view text)
{
    // Everything from the first NUL on is dropped.
    text = text.substr(0, text.find('\0'));
    // One saveState for the whole text, so a validator refusal undoes the entire insertion.
    saveState();
    const int selected = std::max(0, selEnd - selStart);
    // The size bound keeps int(text.size()) and the sums made in makeRoom within int.
    if (text.size() > size_t(INT_MAX / 4) || !makeRoom(int(text.size()) - selected)) {
        TScreen::ringBell();
        return false;
    }
    deleteSelect();
    const size_t tail = std::strlen(data + curPos);
    std::memmove(data + curPos + text.size(), data + curPos, tail + 1);
    std::memcpy(data + curPos, text.data(), text.size());
    curPos += int(text.size());
    selStart = selEnd = 0;
    refusing = false;
    // Tails of earlier typing are reset so the next typed byte starts a new character.
    takenTail = refusedTail = 0;
    const bool taken = checkValid(false);
    keepCursorInView();
    drawView();
    return taken;
}

std::string TInputLine::pastedLine(std::string_view pasted) const
{
    // Trailing CR and LF are dropped first. "a\r\nb\n" becomes "a b" with the default blank: the
    // CR LF pair gives one replacement and the final LF is gone.
    const size_t lastText = pasted.find_last_not_of("\r\n");
    pasted = pasted.substr(0, lastText == std::string_view::npos ? 0 : lastText + 1);
    std::string line;
    line.reserve(pasted.size());
    for (size_t i = 0; i < pasted.size(); ++i) {
        const char c = pasted[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n')
                ++i;
            line += pastedLineEnd;
        } else if (c == '\t') {
            line += ' ';
        } else if (uchar(c) >= 0x20 && c != 0x7F) {
            line += c;
        }
    }
    return line;
}

void TInputLine::keepCursorInView()
{
    // Keeps curPos within the shown columns: with width 10 and curPos 20, firstPos becomes at
    // least 12.
    if (firstPos > curPos)
        firstPos = curPos;
    firstPos = std::max(firstPos, curPos - size.x + 2);
}

void TInputLine::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (!(state & sfSelected))
        return;
    // A press on an arrow column that can scroll moves the view one byte per auto-repeat while the
    // button is held. A double click selects everything; any other press starts a drag selection
    // from the pressed position.
    if (isMousePress(event)) {
        int delta = mouseDelta(event);
        if (canScroll(delta)) {
            do {
                if (canScroll(delta)) {
                    firstPos += delta;
                    drawView();
                }
            } while (mouseEvent(event, evMouseAuto));
        } else if (event.mouse.doubleClick) {
            selectAll(true);
        } else {
            anchor = mousePos(event);
            do {
                // Dragging past an edge scrolls on auto-repeat while the cursor follows the mouse.
                if (event.what == evMouseAuto) {
                    delta = mouseDelta(event);
                    if (canScroll(delta))
                        firstPos += delta;
                }
                curPos = mousePos(event);
                adjustSelectBlock();
                drawView();
            } while (mouseEvent(event, evMouseMove | evMouseAuto));
        }
        clearEvent(event);
        return;
    }
    if (event.what == evPaste) {
        insertText(pastedLine(event.pastedText()));
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown)
        return;

    // Saved before any edit so checkValid can bring the line back on a refusal.
    saveState();
    bool typed = false;
    ushort key = ctrlToArrow(event.keyDown.keyCode);
    ushort plainKey = key & ushort(~kbShiftCode);
    bool extendBlock = false;
    // Shift with Left, Right, Home or End and no Ctrl or Alt extends the selection. The anchor is
    // its far end from the cursor, or the cursor itself when nothing is selected, and the key is
    // then handled as its plain form.
    if ((key & kbShiftCode) && (key & (kbCtrlCode | kbAltRCode | kbAltLCode)) == 0 &&
        (plainKey == kbLeft || plainKey == kbRight || plainKey == kbHome || plainKey == kbEnd)) {
        if (curPos == selEnd)
            anchor = selStart;
        else if (selStart == selEnd)
            anchor = curPos;
        else
            anchor = selEnd;
        key = plainKey;
        extendBlock = true;
    }
    switch (key) {
    case kbLeft:
        if (curPos > 0)
            curPos = characterStart(curPos - 1);
        break;
    case kbRight:
        if (curPos < length())
            curPos = characterEnd(curPos + 1);
        break;
    case kbHome:
        curPos = 0;
        break;
    case kbEnd:
        curPos = length();
        break;
    case kbBackSpace:
        // With nothing selected, the character before the cursor is selected and deleted like a
        // selection; Delete does the same with the character after it.
        if (selStart == selEnd && curPos > 0) {
            selStart = characterStart(curPos - 1);
            selEnd = curPos;
        }
        deleteSelect();
        checkValid(true);
        break;
    case kbDelete:
        if (selStart == selEnd && curPos < length()) {
            selStart = curPos;
            selEnd = characterEnd(curPos + 1);
        }
        deleteSelect();
        checkValid(true);
        break;
    case kbInsert:
        setState(sfCursorIns, !(state & sfCursorIns));
        break;
    default:
        // Ctrl+Y empties the line.
        if (key == (kbY | kbCtrlCode)) {
            data[0] = '\0';
            curPos = 0;
        } else if (event.keyDown.charCode >= ' ') {
            insertChar(char(event.keyDown.charCode));
            typed = true;
        } else {
            return;
        }
        break;
    }
    // Any key that is not typing ends a refused run, so the next refused key rings again.
    if (!typed) {
        refusing = false;
        refusedTail = 0;
    }
    // Every key except the Shift moves drops the selection.
    if (extendBlock)
        adjustSelectBlock();
    else
        selStart = selEnd = 0;
    keepCursorInView();
    drawView();
    clearEvent(event);
}

void TInputLine::selectAll(bool enable)
{
    selStart = 0;
    curPos = selEnd = enable ? length() : 0;
    // The end stays in view: length 30 in width 10 gives firstPos 22.
    firstPos = std::max(0, curPos - size.x + 2);
    drawView();
}

void TInputLine::placeCursor(int position)
{
    // Negative positions give 0 and positions past the text give its end.
    curPos = selStart = selEnd = std::clamp(position, 0, length());
    firstPos = std::max(0, curPos - size.x + 2);
    drawView();
}

void TInputLine::setData(void *rec)
{
    if (validator && (validator->options & voTransfer)) {
        std::vector<char> text(size_t(maxLen) + 64, '\0');
        // A nonzero vtSetData result means the validator wrote the text. Its buffer has 64 spare
        // bytes and is cut at maxLen.
        if (validator->transfer(text.data(), rec, vtSetData) != 0) {
            text[size_t(maxLen)] = '\0';
            std::strcpy(data, text.data());
            selectAll(true);
            return;
        }
    }
    std::memcpy(data, rec, size_t(maxLen));
    data[maxLen] = '\0';
    // A text longer than the line is cut between characters.
    if (length() == maxLen && typedTextIsUtf8())
        data[utf8BoundaryBefore(std::string_view(static_cast<const char *>(rec), size_t(maxLen) + 1), size_t(maxLen))] = '\0';
    selectAll(true);
}

bool TInputLine::setText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        text = text.substr(0, text.find('\0'));
    if (text.size() > size_t(maxLen) && !roomGrows)
        return false;
    // Emptied first so makeRoom measures the whole new text against the room, not in addition to
    // the old text.
    data[0] = '\0';
    makeRoom(int(text.size()));
    curPos = selStart = selEnd = firstPos = 0;
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    return true;
}

void TInputLine::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    // Selecting the line, or activating its window while it is selected, selects everything; the
    // opposite selects nothing.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected)))
        selectAll(enable);
}

void TInputLine::setValidator(TValidator *aValid)
{
    TObject::destroy(validator);
    validator = aValid;
}

bool TInputLine::valid(ushort command)
{
    if (validator == nullptr)
        return true;
    // cmValid only reports the validator's status and cmCancel always passes. Any other command
    // validates the text, focuses the line on failure, and otherwise reformats and redraws it.
    if (command == cmValid)
        return validator->status == vsOk;
    if (command == cmCancel)
        return true;
    if (!validator->validate(data)) {
        select();
        return false;
    }
    validator->reformat(data, maxLen);
    drawView();
    return true;
}

// ----- streaming -----

const char *const TInputLine::name = "TInputLine";

TStreamable *TInputLine::build() { return new TInputLine(streamableInit); }

// One-byte empty buffers give data a valid empty string and give read something to delete[].
TInputLine::TInputLine(StreamableInit)
    : TView(streamableInit), data(new char[1]()), maxLen(0), oldData(new char[1]())
{
}

void TInputLine::write(opstream &os)
{
    TView::write(os);
    // read takes these fields back in exactly this order: the five ints, the text, then the
    // validator.
    os << maxLen << curPos << firstPos << selStart << selEnd;
    os.writeString(data);
    os << static_cast<TStreamable *>(validator);
}

// A length the data size cannot carry, or a text longer than the length, is damage;
// positions out of the text are brought back into it.
void *TInputLine::read(ipstream &is)
{
    TView::read(is);
    eventMask |= evPaste;  // streams written before pastes were events lack it
    int length;
    is >> length >> curPos >> firstPos >> selStart >> selEnd;
    if (length < 0 || length >= 0xFFFF) {
        is.error(pstream::peInvalidType);
        length = 0;
    }
    char *text = is.readString();
    if (text && std::strlen(text) > size_t(length))
        is.error(pstream::peInvalidType);
    maxLen = length;
    delete[] data;
    delete[] oldData;
    data = new char[maxLen + 1]();
    oldData = new char[maxLen + 1]();
    // The text is copied only while the stream has no error, so a damaged text leaves the line
    // empty.
    if (text && !is.fail())
        std::strcpy(data, text);
    delete[] text;
    int end = this->length();
    // The positions are brought into the text: curPos 50 in a 10-byte text becomes 10, firstPos is
    // kept at or before curPos, and selEnd is kept between selStart and the end.
    curPos = std::clamp(curPos, 0, end);
    firstPos = std::clamp(firstPos, 0, curPos);
    selStart = std::clamp(selStart, 0, end);
    selEnd = std::clamp(selEnd, selStart, end);
    TValidator *readValidator;
    is >> readValidator;
    setValidator(readValidator);
    return this;
}
