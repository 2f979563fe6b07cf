/*
 * Turns terminal input bytes into a queue of decoded events. feed appends to pending_ and
 * repeatedly decodes from the front: decodeOne returns the bytes one event or dropped sequence
 * used, or 0 when the bytes end too soon, which leaves them in pending_ for the next feed. While
 * pasting_ is set, takePasted collects bytes instead until the end marker. Escape sequences are
 * split into a Sequence by decodeControlSequence and routed to key, modified-key or mouse
 * dispatchers, while buttonsDown_ carries held buttons from one mouse report to the next. Each
 * queued event keeps the bytes it came from, so takeUnreadBytes can return them; after a pause in
 * input, flushPending settles a lone ESC.
 */
#include "tvision/xterm_input.h"

#include <algorithm>
#include <vector>

#include "tvision/cp437.h"
#include "tvision/utf8_text.h"

namespace {

constexpr char ESC = '\x1b';
// Longer sequences are garbage and are dropped.
constexpr size_t maxSequenceLength = 32;
constexpr std::string_view pasteStart = "\x1b[200~";
constexpr std::string_view pasteEnd = "\x1b[201~";

// Byte classes of a control sequence: parameters (digits, ';', ':' and '<' to '?'), then
// intermediates, then one final byte.
bool isParameterByte(uchar b) { return b >= 0x30 && b <= 0x3F; }
bool isIntermediateByte(uchar b) { return b >= 0x20 && b <= 0x2F; }
bool isFinalByte(uchar b) { return b >= 0x40 && b <= 0x7E; }

// Modifier parameter of xterm key sequences: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
ushort modifiersOfParameter(int parameter)
{
    // 0, 1 or a missing parameter mean no modifier. For example 5 gives bits 4, so Ctrl; 6 gives
    // bits 5, so Shift and Ctrl.
    if (parameter < 2)
        return 0;
    int bits = parameter - 1;
    ushort modifiers = 0;
    if (bits & 1)
        modifiers |= kbShiftCode;
    // Alt and Meta both become kbAltRCode.
    if (bits & (2 | 8))
        modifiers |= kbAltRCode;
    if (bits & 4)
        modifiers |= kbCtrlCode;
    return modifiers;
}

// Keys named by the final byte of CSI or SS3 sequences.
ushort keyOfFinalByte(char final)
{
    switch (final) {
    case 'A': return kbUp;
    case 'B': return kbDown;
    case 'C': return kbRight;
    case 'D': return kbLeft;
    case 'H': return kbHome;
    case 'F': return kbEnd;
    case 'P': return kbF1;
    case 'Q': return kbF2;
    case 'R': return kbF3;
    case 'S': return kbF4;
    default: return kbUnknown;
    }
}

// Keys of "CSI n ~".
ushort keyOfTildeNumber(int n)
{
    switch (n) {
    case 1: case 7: return kbHome;
    case 2: return kbInsert;
    case 3: return kbDelete;
    case 4: case 8: return kbEnd;
    case 5: return kbPgUp;
    case 6: return kbPgDn;
    // Relies on the key codes of F1 to F5, and of F6 to F10, following each other; for example 13
    // gives kbF1 + 2. The gaps 16 and 22 fall to kbUnknown.
    case 11: case 12: case 13: case 14: case 15: return ushort(kbF1 + n - 11);
    case 17: case 18: case 19: case 20: case 21: return ushort(kbF6 + n - 17);
    case 23: return kbF11;
    case 24: return kbF12;
    default: return kbUnknown;
    }
}

// Keypad keys in application mode ("SS3 p" is 0), as the characters they type.
char keypadCharacter(char final)
{
    // The two strings match position for position: 'j' types '*', 'p' types '0', 'X' types '='.
    static const std::string_view finals = "jkmnopqrstuvwxyX";
    static const std::string_view chars = "*+-./0123456789=";
    size_t at = finals.find(final);
    return at == std::string_view::npos ? 0 : chars[at];
}

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead one.
size_t utf8Length(uchar lead)
{
    // 0xC0, 0xC1, bytes above 0xF4 and continuation bytes 0x80 to 0xBF all return 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

// The parts of a control sequence: ESC [ (or ESC O), private marker, parameters, final byte.
struct TXtermInput::Sequence {
    // Set for sequences introduced by ESC O rather than ESC [.
    bool ss3 = false;
    char marker = 0;  // '<', '?', '>' or '=' before the parameters
    std::vector<int> parameters;
    bool hasIntermediates = false;
    char final = 0;

    // An empty parameter is stored as -1, so it yields the fallback just as a missing one does.
    int parameter(size_t i, int fallback) const
    {
        return i < parameters.size() && parameters[i] >= 0 ? parameters[i] : fallback;
    }
};

void TXtermInput::feed(std::string_view bytes)
{
    pending_.append(bytes);
    size_t used = 0;
    while (used < pending_.size()) {
        // Counting events before the step lets attachBytes give this step's bytes to the events it
        // made; paste bytes are not attached here because finishPaste stores its own.
        const size_t before = events_.size();
        const std::string_view rest = std::string_view(pending_).substr(used);
        if (pasting_) {
            size_t n = takePasted(rest);
            // takePasted returns 0 only when all that is left might begin the end marker.
            if (n == 0)
                break;
            used += n;
            continue;
        }
        size_t n = decodeOne(rest);
        if (n == 0)
            break;
        attachBytes(before, rest.substr(0, n));
        used += n;
    }
    pending_.erase(0, used);
}

size_t TXtermInput::takePasted(std::string_view bytes)
{
    const size_t end = bytes.find(pasteEnd);
    if (end != std::string_view::npos) {
        pastedRaw_.append(bytes.substr(0, end));
        finishPaste();
        return end + pasteEnd.size();
    }
    // Without the marker, keep back the longest tail that is a start of it, at most five bytes, so
    // a marker split across reads is found next time; a tail of ESC [ 2 keeps back three bytes.
    size_t kept = std::min(bytes.size(), pasteEnd.size() - 1);
    while (kept > 0 && !bytes.ends_with(pasteEnd.substr(0, kept)))
        --kept;
    pastedRaw_.append(bytes.substr(0, bytes.size() - kept));
    return bytes.size() - kept;
}

void TXtermInput::finishPaste()
{
    std::string bytes;
    bytes.reserve(pasteStart.size() + pastedRaw_.size() + pasteEnd.size());
    // The event's bytes are rebuilt with both markers, so unread bytes come back as the terminal
    // sent them.
    bytes.append(pasteStart).append(pastedRaw_).append(pasteEnd);
    events_.push_back({pasteEvent(typedText(pastedRaw_)), std::move(bytes)});
    pastedRaw_.clear();
    pasting_ = false;
}

std::string TXtermInput::typedText(std::string_view raw) const
{
    std::string text;
    text.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        const std::string_view rest = raw.substr(i);
        if (rest.starts_with(pasteStart)) {
            // A start marker inside the paste is skipped rather than pasted as text.
            i += pasteStart.size();  // a marker, not text
            continue;
        }
        char32_t character = 0;
        const int length = decodeUtf8(rest, character);
        // A single byte is kept as it is, control bytes included; a longer character is kept as
        // UTF-8 in UTF-8 mode, and otherwise only when its code page 437 value is 0x20 or more.
        i += length == 0 ? 1 : size_t(length);  // a byte of no character is left out
        if (length == 1)
            text += rest[0];
        else if (length > 1 && utf8Text_)
            text.append(rest.substr(0, size_t(length)));
        else if (int ch = length > 1 ? unicodeToCp437(character) : 0; ch >= 0x20)
            text += char(ch);
    }
    return text;
}

void TXtermInput::attachBytes(size_t firstNew, std::string_view bytes)
{
    // Only the first new event gets the bytes; when nothing was pushed, as for a dropped sequence,
    // the bytes are discarded.
    if (firstNew < events_.size())
        events_[firstNew].bytes = bytes;
}

bool TXtermInput::take(TEvent &event)
{
    if (events_.empty())
        return false;
    event = events_.front().event;
    events_.pop_front();
    return true;
}

std::string TXtermInput::takeUnreadBytes()
{
    std::string bytes;
    // Order matters: bytes of queued events, then an unfinished paste with its start marker
    // restored, then undecoded bytes. buttonsDown_ and utf8Text_ are not reset.
    for (const Decoded &decoded : events_)
        bytes += decoded.bytes;
    if (pasting_)
        bytes.append(pasteStart).append(pastedRaw_);
    bytes += pending_;
    events_.clear();
    pending_.clear();
    pastedRaw_.clear();
    pasting_ = false;
    return bytes;
}

void TXtermInput::flushPending()
{
    // Pending bytes during a paste wait for the end marker, not a pause.
    if (pasting_)
        return;
    const size_t before = events_.size();
    // A lone ESC becomes Esc; ESC [ or ESC O becomes '[' or 'O' with Alt. Anything else makes no
    // event, so its bytes are dropped.
    if (pending_.size() == 1 && pending_[0] == ESC)
        pushKey(kbEsc, 0x1B);
    else if (pending_.size() == 2 && pending_[0] == ESC && (pending_[1] == '[' || pending_[1] == 'O'))
        decodePlain(std::string_view(pending_).substr(1), kbAltRCode);
    attachBytes(before, pending_);
    pending_.clear();
}

void TXtermInput::pushKey(ushort keyCode, uchar charCode)
{
    events_.push_back({keyDownEvent(keyCode, charCode), {}});
}

size_t TXtermInput::decodeOne(std::string_view bytes)
{
    // feed only calls this with at least one byte.
    return bytes[0] == ESC ? decodeEscape(bytes) : decodePlain(bytes, 0);
}

// One typed character, with Alt when it came after an ESC. Keys with Alt carry no character.
size_t TXtermInput::decodePlain(std::string_view bytes, ushort modifiers)
{
    uchar b = uchar(bytes[0]);
    ushort keyCode = kbUnknown;
    uchar charCode = b;
    size_t used = 1;
    if (b == '\r' || b == '\n') {
        // Carriage return is Enter; line feed becomes Ctrl+J.
        keyCode = b == '\r' ? kbEnter : kbCtrlCode | kbJ;
    } else if (b == '\t') {
        keyCode = kbTab;
    } else if (b == 0x7F || b == 0x08) {
        // DEL and BS are both Backspace, always with character 0x08.
        keyCode = kbBackSpace;
        charCode = 0x08;
    } else if (b == 0) {
        keyCode = kbCtrlCode | kbSpace;
    } else if (b <= 0x1A) {
        // Bytes 1 to 0x1A not taken above map to Ctrl letters; 0x03 gives kbA + 2 with Ctrl, which
        // assumes the letter codes are consecutive.
        keyCode = kbCtrlCode | (kbA + b - 1);
    } else if (b == 0x1B) {
        keyCode = kbEsc;
    } else if (b < 0x20) {
        // 0x1C to 0x1F are Ctrl with backslash, close brace, 6 and minus.
        static const ushort controlKeys[] = {kbBackSlash, kbCloseBrace, kb6, kbMinus};  // 0x1C-0x1F
        keyCode = kbCtrlCode | controlKeys[b - 0x1C];
    } else if (b < 0x80) {
        keyCode = keyCodeOfChar(b);
    } else {
        used = utf8Length(b);
        if (used == 0)
            return 1;  // a stray byte
        // Waits for the rest of a multi-byte character.
        if (bytes.size() < used)
            return 0;
        // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        char32_t codePoint = b & (0x7F >> used);
        for (size_t i = 1; i < used; ++i) {
            uchar next = uchar(bytes[i]);
            if ((next & 0xC0) != 0x80)
                return i;  // broken: drop what came so far
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        if (utf8Text_ && modifiers == 0) {
            // Each byte is its own key event with kbUnknown; with modifiers the character falls
            // through to the code page mapping instead.
            for (size_t i = 0; i < used; ++i)
                pushKey(kbUnknown, uchar(bytes[i]));
            return used;
        }
        int ch = unicodeToCp437(codePoint);
        // Characters without a code page value of at least 0x20 use their bytes but make no event.
        if (ch < 0x20)
            return used;  // not in the code page
        charCode = uchar(ch);
        keyCode = keyCodeOfChar(charCode);
    }
    if (modifiers != 0) {
        // Keys with modifiers carry no character.
        charCode = 0;
        keyCode |= modifiers;
    }
    pushKey(keyCode, charCode);
    return used;
}

size_t TXtermInput::decodeEscape(std::string_view bytes)
{
    if (bytes.size() < 2)
        return 0;
    switch (bytes[1]) {
    case '[':
    case 'O':
        return decodeControlSequence(bytes, 2);
    case ESC:
        // Esc typed twice, or Esc before a sequence: the first one is the Esc key.
        pushKey(kbEsc, 0x1B);
        // Only the first ESC is used; the second starts the next decode.
        return 1;
    default: {
        size_t used = decodePlain(bytes.substr(1), kbAltRCode);
        // ESC followed by any other character is that key with Alt, and the ESC counts toward the
        // length.
        return used == 0 ? 0 : used + 1;
    }
    }
}

size_t TXtermInput::decodeControlSequence(std::string_view bytes, size_t start)
{
    Sequence sequence;
    sequence.ss3 = bytes[1] == 'O';
    size_t i = start;
    if (i < bytes.size() && !sequence.ss3 && bytes[i] == '[') {
        // The Linux console's F1-F5: ESC [ [ A .. E.
        if (bytes.size() < i + 2)
            return 0;
        char key = bytes[i + 1];
        if (key >= 'A' && key <= 'E')
            pushKey(ushort(kbF1 + key - 'A'), 0);
        // Four bytes are always used, but only A to E make a key.
        return i + 2;
    }
    if (i < bytes.size() && std::string_view("<?>=").find(bytes[i]) != std::string_view::npos)
        sequence.marker = bytes[i++];
    // -1 marks a parameter with no digits; values are capped at 0xFFFF so long digit runs cannot
    // overflow. "1;5" gives {1, 5}, ";5" gives {-1, 5}, and no parameters give an empty vector.
    int value = -1;
    for (; i < bytes.size() && isParameterByte(uchar(bytes[i])); ++i) {
        char b = bytes[i];
        if (b >= '0' && b <= '9') {
            value = std::min((value < 0 ? 0 : value) * 10 + (b - '0'), 0xFFFF);
        } else if (b == ';') {
            sequence.parameters.push_back(value);
            value = -1;
        } else {
            sequence.hasIntermediates = true;  // ':' and other oddities: not ours
        }
    }
    if (value >= 0 || !sequence.parameters.empty())
        sequence.parameters.push_back(value);
    for (; i < bytes.size() && isIntermediateByte(uchar(bytes[i])); ++i)
        sequence.hasIntermediates = true;
    if (i >= bytes.size())
        return bytes.size() > maxSequenceLength ? bytes.size() : 0;
    if (!isFinalByte(uchar(bytes[i])))
        return i;  // broken off: drop it and read the byte afresh
    sequence.final = bytes[i++];

    // Classic mouse reports are ESC [ M followed by three raw bytes, each offset by 32; bytes
    // space, '!', '!' give code 0, column 1, row 1.
    bool classicMouse = !sequence.ss3 && sequence.final == 'M' && sequence.marker == 0 &&
                        sequence.parameters.empty() && !sequence.hasIntermediates;
    if (classicMouse) {
        if (bytes.size() < i + 3)
            return 0;
        int code = uchar(bytes[i]) - 32;
        int column = uchar(bytes[i + 1]) - 32;
        int row = uchar(bytes[i + 2]) - 32;
        // 0x43 tests the button bits and the wheel bit together, so only a non-wheel report naming
        // button 3 counts as a release. A code below 0 is consumed without an event.
        bool released = code >= 0 && (code & 0x43) == 3;  // button 3 in the classic form: all released
        if (code >= 0)
            dispatchMouse(code, column, row, released);
        return i + 3;
    }
    if (!sequence.ss3 && sequence.marker == '<' && (sequence.final == 'M' || sequence.final == 'm')) {
        // An SGR report with the wrong number of parameters is consumed but makes no event.
        if (sequence.parameters.size() == 3 && !sequence.hasIntermediates)
            dispatchMouse(sequence.parameter(0, 0), sequence.parameter(1, 0), sequence.parameter(2, 0),
                          sequence.final == 'm');
        return i;
    }
    // Sequences with a private marker or intermediates are consumed silently.
    if (sequence.marker == 0 && !sequence.hasIntermediates)
        dispatchKeySequence(sequence);
    return i;
}

// A key reported with its character and modifiers: xterm's "CSI 27 ; mod ; code ~"
// (modifyOtherKeys) and "CSI code ; mod u". Ctrl+I, Ctrl+M and Ctrl+H arrive here as
// Ctrl+letter keys, apart from Tab, Enter and Backspace.
void TXtermInput::dispatchModifiedKey(int code, int modifierParameter)
{
    ushort modifiers = modifiersOfParameter(modifierParameter);
    ushort held = modifiers & (kbCtrlCode | kbAltRCode);
    bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    // For code 'C' with parameter 5 this gives kbA + 2 with Ctrl and Shift and character 3; with
    // Alt held the character is 0.
    if (letter && held) {
        int lower = code | 0x20;
        ushort key = ushort(kbA + lower - 'a') | modifiers | (code != lower ? kbShiftCode : 0);
        pushKey(key, (modifiers & kbAltRCode) ? 0 : uchar(lower & 0x1F));
        return;
    }
    // Any other key is decoded as the character it types, then given the modifiers.
    char32_t c = char32_t(std::max(code, 0));
    std::string typed;
    if (c < 0x80)
        typed = {char(c)};
    else if (c < 0x800)
        typed = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
        typed = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    else
        return;
    size_t before = events_.size();
    decodePlain(typed, 0);
    if (events_.size() == before)
        return;
    ushort keyCode = events_.back().event.keyDown.keyCode;
    uchar charCode = events_.back().event.keyDown.charCode;
    events_.pop_back();
    // Taken before Ctrl or Alt clear the character.
    bool printable = charCode >= 0x20 && charCode != 0x7F;
    if (held) {
        keyCode |= held;
        charCode = 0;
    }
    // Shift only counts for keys whose character it did not make (Shift+Tab, Shift+Enter).
    if ((modifiers & kbShiftCode) && !printable) {
        // For example 27;2;9~ gives Shift+Tab with no character, while Shift with 'a' stays a
        // plain 'a'.
        keyCode |= kbShiftCode;
        charCode = 0;
    }
    pushKey(keyCode, charCode);
}

void TXtermInput::dispatchKeySequence(const Sequence &sequence)
{
    if (!sequence.ss3 && sequence.final == '~' && sequence.parameters.size() == 1 && sequence.parameter(0, 0) == 200) {
        // Following bytes go to takePasted until the end marker; a stray 201~ outside a paste maps
        // to no key and is dropped.
        pasting_ = true;
        return;
    }
    if (!sequence.ss3 && sequence.final == '~' && sequence.parameter(0, 0) == 27 && sequence.parameters.size() == 3) {
        dispatchModifiedKey(sequence.parameter(2, 0), sequence.parameter(1, 1));
        return;
    }
    if (!sequence.ss3 && sequence.final == 'u' && !sequence.parameters.empty()) {
        dispatchModifiedKey(sequence.parameter(0, 0), sequence.parameter(1, 1));
        return;
    }
    // The modifier is the second parameter (CSI 1;5A, CSI 15;2~), or the only one of an
    // SS3 sequence (SS3 2P).
    size_t modifierIndex = sequence.ss3 ? sequence.parameters.size() - 1 : 1;
    ushort modifiers = sequence.parameters.empty() ? 0
                                                   : modifiersOfParameter(sequence.parameter(modifierIndex, 1));
    ushort key = kbUnknown;
    if (sequence.final == '~' && !sequence.ss3) {
        key = keyOfTildeNumber(sequence.parameter(0, 0));
    } else if (sequence.final == 'Z' && !sequence.ss3) {
        // CSI Z is Tab with Shift.
        key = kbTab;
        modifiers |= kbShiftCode;
    } else if (sequence.ss3 && sequence.final == 'M') {
        // SS3 M is the keypad Enter.
        key = kbEnter;
    } else if (char ch = sequence.ss3 ? keypadCharacter(sequence.final) : 0) {
        // Keypad keys type their character unless a modifier is held.
        if (modifiers == 0)
            pushKey(keyCodeOfChar(uchar(ch)), uchar(ch));
        else
            pushKey(keyCodeOfChar(uchar(ch)) | modifiers, 0);
        return;
    } else {
        key = keyOfFinalByte(sequence.final);
    }
    if (key == kbUnknown)
        return;
    // Only unmodified Enter carries a character, '\r'.
    uchar charCode = key == kbEnter && modifiers == 0 ? '\r' : 0;
    pushKey(key | modifiers, charCode);
}

// A mouse report: button code (bits 0-1 button or 3 none, 4 Shift, 8 Alt, 16 Ctrl,
// 32 motion, 64 wheel, 128 extra buttons) and 1-based column and row.
void TXtermInput::dispatchMouse(int code, int column, int row, bool released)
{
    // Reports at column or row 0 and those with the extra-buttons bit are dropped.
    if (column < 1 || row < 1 || (code & 128))
        return;
    static const uchar buttonBits[] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    MouseEventType mouse;
    // Reports are 1-based; events are 0-based.
    mouse.where = {column - 1, row - 1};
    if (code & 4)
        mouse.controlKeyState |= kbShift;
    if (code & 8)
        mouse.controlKeyState |= kbAltShift;
    if (code & 16)
        mouse.controlKeyState |= kbCtrlShift;
    ushort what;
    int button = code & 3;
    if (code & 64) {
        if (released || (code & 32) || button > 1)
            return;  // wheels only click, and sideways wheels are not ours
        what = evMouseDown;
        // Wheel reports become a press only: button 0 gives mbButton4 and button 1 gives
        // mbButton5.
        mouse.buttons = button == 0 ? mbButton4 : mbButton5;
    } else if (code & 32) {
        what = evMouseMove;
        // Motion naming button 3 means no button is held; otherwise the named button is added,
        // even if no press was seen for it.
        if (button == 3)
            buttonsDown_ = 0;
        else
            buttonsDown_ |= buttonBits[button];
        mouse.buttons = buttonsDown_;
    } else if (released) {
        what = evMouseUp;
        // A release naming button 3, as the classic form always does, clears every button; an SGR
        // release clears only the button it names.
        buttonsDown_ = button == 3 ? 0 : buttonsDown_ & ~buttonBits[button];
        mouse.buttons = buttonsDown_;
    } else {
        if (button == 3)
            return;
        what = evMouseDown;
        buttonsDown_ |= buttonBits[button];
        mouse.buttons = buttonsDown_;
    }
    TEvent event;
    event.what = what;
    event.mouse = mouse;
    // The bytes are attached afterwards by feed through attachBytes.
    events_.push_back({event, {}});
}
