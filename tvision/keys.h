#pragma once
// Key codes: a key index in bits 0-6 plus modifier bits. The index names one of the
// 103 keys of keyNames() (index 0 and anything above 102 is "Unknown").
#include "tvision/ttypes.h"

constexpr ushort kbShiftCode = 0x080;  // text prefix "Sh"
constexpr ushort kbCtrlCode = 0x100;   // "Ct"
constexpr ushort kbAltRCode = 0x200;   // Alt, "Al"
constexpr ushort kbAltLCode = 0x400;   // the other Alt key, "al"
constexpr ushort kbKeyIndexMask = 0x07F;
constexpr ushort kbModifierMask = 0x780;

enum : ushort {
    kbUnknown = 0,
    kbA = 1, kbB, kbC, kbD, kbE, kbF, kbG, kbH, kbI, kbJ, kbK, kbL, kbM,
    kbN, kbO, kbP, kbQ, kbR, kbS, kbT, kbU, kbV, kbW, kbX, kbY, kbZ,          // 26
    kbOpenBrace = 27, kbBackSlash, kbCloseBrace, kbPause, kbEsc,               // 31
    kb0 = 32, kb1, kb2, kb3, kb4, kb5, kb6, kb7, kb8, kb9,                     // 41
    kbBackSpace = 42, kbTab, kbEnter, kbColon, kbQuote, kbGrave, kbComma, kbStop, kbSlash,
    kbAsterisk = 51, kbSpace, kbMinus, kbPlus, kbPrnScr, kbEqual,              // 56
    kbF1 = 57, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10, kbF11, kbF12, // 68
    kbHome = 69, kbUp, kbPgUp, kbLeft, kbRight, kbEnd, kbDown, kbPgDn, kbInsert, kbDelete, // 78
    kbCaret = 79, kbAdmid, kbDobleQuote, kbNumeral, kbDolar, kbPercent, kbAmper, kbOpenPar,
    kbClosePar, kbDoubleDot, kbLessThan, kbGreaterThan, kbQuestion, kbA_Roba, kbOr,
    kbUnderLine, kbOpenCurly, kbCloseCurly, kbTilde, kbMacro, kbWinLeft, kbWinRight,
    kbWinSel, kbMouse,                                                          // 102
};
constexpr int kbKeyCount = 103;

// Shift-state bits of a key event (TEvent::keyDown.shiftState).
constexpr ushort kbRightShift = 0x0001;
constexpr ushort kbLeftShift = 0x0002;
constexpr ushort kbShift = kbLeftShift | kbRightShift;
constexpr ushort kbCtrlShift = 0x0004;
constexpr ushort kbAltShift = 0x0008;
constexpr ushort kbScrollState = 0x0010;
constexpr ushort kbNumState = 0x0020;
constexpr ushort kbCapsState = 0x0040;
constexpr ushort kbInsState = 0x0080;

// The key code of a typed character: 'a' kbA, 'A' Shift+kbA, '5' kb5, ';' kbColon,
// '(' kbOpenPar, ' ' kbSpace; kbUnknown for a character without a key of its own.
ushort keyCodeOfChar(uchar ch);
// The PC scan code of the key of a key code (Enter 0x1C, A 0x1E, F1 0x3B), 0 when none.
uchar keyScanCode(ushort keyCode);
// The shift-state bits (kbShift, kbCtrlShift, kbAltShift) of a key code's modifiers.
ushort keyShiftState(ushort keyCode);

// The name of a key index ("Unknown" for 0 and anything above 102).
const char *keyIndexName(unsigned index);
// The key index of a name (exact, case-sensitive), or -1.
int keyIndexOfName(const char *name);
