#pragma once
// Reading and changing the colour of single cells of a view without redrawing it:
// highlights drawn on the fly over a view save the attributes they cover, recolour
// cells and later put the saved attributes back.
#include "tvision/ttypes.h"

class TView;

// Sets the attribute of the view's cell (x, y) where that cell is visible: 0 when it
// was written, 1 when it is not visible (nothing written).
int SetCellAttribute(TView *view, int x, int y, uchar attr);
// Copies the attributes of the cells (x, yFirst) .. (x, yLast) into dest, one byte
// each; 1 (dest untouched) when the view has no owner or the owner no cell buffer.
// The cells must lie inside the view.
int GetColumnAttributes(TView *view, int x, int yFirst, int yLast, uchar *dest);
// The same for the cells (xFirst, y) .. (xLast, y).
int GetRowAttributes(TView *view, int xFirst, int xLast, int y, uchar *dest);
