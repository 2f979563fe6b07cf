#pragma once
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
};

// A key-down event; the scan code and shift state follow from the key code.
inline TEvent keyDownEvent(ushort keyCode, uchar charCode = 0)
{
    TEvent event;
    event.what = evKeyDown;
    event.keyDown = KeyDownEvent{keyCode, charCode, keyScanCode(keyCode), keyShiftState(keyCode)};
    return event;
}
