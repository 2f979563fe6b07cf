#pragma once
// The editor's 25 colour classes, the palette that maps them onto its window's
// colours, and the class-wide colour map (one attribute per class).
#include "tvision/ttypes.h"

class TView;
class TPalette;

enum EditorColorClass : uchar {
    clNormal = 1, clMarked, clComment, clReserved, clIdent, clSymbol, clString, clInteger,
    clFloat, clOctal, clHex, clChar, clPre, clIllegal, clUser, clCPU, clBreak, clSymbol2,
    clCrossCur, clStatusLi, clMPHighL, clRectSel, clOddTab, clEvenTab, clColMark,
};
constexpr int editorColorClassCount = 25;

// Entry n names class n; entry 0 is empty.
extern const char *const colorClassNames[editorColorClassCount + 1];

// Entry n: the attribute of class n.
extern uchar editorColorMap[editorColorClassCount + 1];
// True once the map was loaded for drawing.
extern bool editorColorMapLoaded;

// Fills the map through the palette chain of `view`.
void loadEditorColorMap(TView *view);
// Entry n = n: every cell then carries its class number as its attribute.
void identityEditorColorMap();

// The editor's palette: class n is entry n + 5 of its owner's palette.
TPalette &editorPalette();

// Background of `background` under the foreground of `attr`; a foreground equal to
// the new background is moved on by one so the text stays readable.
uchar withBackground(uchar attr, uchar background);
