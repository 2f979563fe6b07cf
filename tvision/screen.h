#pragma once
// The glue between the views and the screen back end: the screen buffer of the
// top-level group, the cursor, screen modes, and handing the terminal over.
#include "tvision/geometry.h"
#include "tvision/screen_backend.h"
#include "tvision/ttypes.h"

// Screen modes: an index times 256 plus 3 names a screen size (0x0003 is 80x25,
// 0x0503 80x50, ...). A size outside the table is smNonStandard.
constexpr ushort smNonStandard = 0x00FF;

class TScreen {
public:
    // Chosen by main (the terminal) or by tests (a memory screen) before the
    // application is built. Null switches the screen off.
    static void setBackend(TScreenBackend *backend);
    static TScreenBackend *backend() { return backend_; }

    // Sizes screenBuffer after the back end's size (called by the application).
    static void resize();

    // Cells of the top-level group, row by row (screenWidth per row).
    static TScreenCell *screenBuffer;
    static ushort screenWidth;
    static ushort screenHeight;
    static ushort screenMode;

    // Shows count cells of row y from column x (they are already in screenBuffer).
    static void showCells(int x, int y, const TScreenCell *cells, int count);
    // Changes the attribute shown at (x, y) without touching screenBuffer.
    static void setShownAttribute(int x, int y, uchar attr);
    static void setCursor(TPoint where, bool visible, bool insertShape);
    // Sends what is pending (cells and cursor) to the terminal.
    static void flush();
    // Sounds the bell (nothing without a back end).
    static void ringBell();

    // Gives the terminal back / takes it again; both do nothing without a back end,
    // so they can be called before the application exists. Nested calls count.
    static void suspend();
    static void resume();
    static bool suspended() { return suspendDepth_ > 0; }
    // The back end's emergencyRestore(), when the terminal is not given back already.
    static void emergencyRestore();

    // Mode <-> size; false when the mode names no size.
    static bool sizeOfMode(ushort mode, TPoint &size);
    static ushort modeOfSize(TPoint size);
    // Asks the back end for the size of mode; false (nothing changed) when it refuses.
    static bool setScreenMode(ushort mode);

private:
    static TPoint shownCursorPosition();

    static TScreenBackend *backend_;
    static int suspendDepth_;
    static TPoint cursorWhere_;
    static bool cursorVisible_;
    static bool cursorInsert_;
};
