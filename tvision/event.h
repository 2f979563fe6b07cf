#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "tvision/geometry.h"
#include "tvision/keys.h"
#include "tvision/ttypes.h"

// Event classes (TEvent::what).
constexpr ushort evNothing = 0x0000;
constexpr ushort evMouseDown = 0x0001;
constexpr ushort evMouseUp = 0x0002;
constexpr ushort evMouseMove = 0x0004;
constexpr ushort evMouseAuto = 0x0008;
constexpr ushort evKeyDown = 0x0010;
// Text the terminal pasted, whole (TEvent::pastedText); never taken as keys.
constexpr ushort evPaste = 0x0020;
constexpr ushort evCommand = 0x0100;
constexpr ushort evBroadcast = 0x0200;
constexpr ushort evMouse = 0x000F;
constexpr ushort evKeyboard = 0x0010;
constexpr ushort evMessage = 0xFF00;

// Mouse button bits; the wheel arrives as mouse-down with buttons 8 (up) or 0x10 (down).
constexpr uchar mbLeftButton = 0x01;
constexpr uchar mbRightButton = 0x02;
constexpr uchar mbMiddleButton = 0x04;
constexpr uchar mbButton4 = 0x08;
constexpr uchar mbButton5 = 0x10;

struct MouseEventType {
    TPoint where;
    uchar buttons = 0;
    bool doubleClick = false;
    ushort controlKeyState = 0;  // shift-state bits at the time of the event
};

struct KeyDownEvent {
    ushort keyCode = 0;     // key index plus modifier bits (tvision/keys.h)
    uchar charCode = 0;     // CP437 character, 0 when the key has none
    uchar scanCode = 0;     // synthesised PC scan code (Enter 0x1C, 'a' 0x1E)
    ushort shiftState = 0;  // kbShift, kbCtrlShift, kbAltShift, ...
};

struct MessageEvent {
    ushort command = 0;
    union {
        void *infoPtr = nullptr;
        long infoLong;
        ushort infoWord;
        short infoInt;
        uchar infoByte;
        char infoChar;
    };
};

struct TEvent {
    ushort what = evNothing;
    union {
        MouseEventType mouse;
        KeyDownEvent keyDown;
        MessageEvent message;
    };
    TEvent() : mouse() {}

    // The text of an evPaste event. Every copy of the event shares it, so it lives as
    // long as any of them.
    std::string_view pastedText() const { return pasted ? std::string_view(*pasted) : std::string_view(); }
    std::shared_ptr<const std::string> pasted;
};

// A key-down event; the scan code and shift state follow from the key code.
inline TEvent keyDownEvent(ushort keyCode, uchar charCode = 0)
{
    TEvent event;
    event.what = evKeyDown;
    event.keyDown = KeyDownEvent{keyCode, charCode, keyScanCode(keyCode), keyShiftState(keyCode)};
    return event;
}

inline TEvent pasteEvent(std::string text)
{
    TEvent event;
    event.what = evPaste;
    event.pasted = std::make_shared<const std::string>(std::move(text));
    return event;
}
