#pragma once
// Bookkeeping of the desktop's windows: each window opened through InsertWindow gets
// the lowest free window number and a record in openWindows; the record goes, and the
// number is freed, when the window closes or is destroyed in any other way.
#include <cstdint>

#include "debugsupport/plain_collection.h"
#include "tvision/view.h"

class TWindow;

struct WindowRecord {
    TWindow *window;
    // The caller's variable holding the window, or null; cleared when the window goes.
    TWindow **ownerVariable;
    // Heap strings: the title when the window was inserted, and its part after the last '/'.
    char *title;
    char *baseName;
    // Identity of the file the title names; both 0 when it cannot be read.
    uint32_t device;
    uint32_t inode;
    uchar reopenable;
    uchar kind;
    // The window's number, whole: the window's own field holds 16 bits and is left
    // without a number when it does not fit.
    int number;
};

// The longest title the window list takes from a window.
constexpr short windowTitleLimit = 1000;

// The records of the open windows in insertion order (null before the first InsertWindow).
extern TPlainCollection *openWindows;

// Numbers the window (number > 0 asks for that number; it is used when free), records
// it and inserts it into the desktop: on top, or with insertBehind behind all windows.
// The owner variable, when given, must live as long as the window is recorded.
void InsertWindow(TWindow *window, TWindow **ownerVariable, int insertBehind, int reopenable, int kind, int number);
// Forgets a recorded window: frees its number, drops its record and clears the owner's
// variable. The window itself is left alone.
void WindowClosed(TWindow *window, int keepImage);
// Takes the window's current title (and its base name) into its records.
void RetitleWindow(TWindow *window);
// Makes the window held by *ownerVariable clear that variable when it closes.
void SetWindowBackPointer(TWindow **ownerVariable);
// The record of a window, or null.
WindowRecord *FindWindowRecord(const TView *window);

// Sees every close command before the desktop's windows do and forgets the recorded
// window that closes. One hidden instance lives in the desktop.
class TCloseWatcher : public TView {
public:
    explicit TCloseWatcher(const TRect &bounds);
    void handleEvent(TEvent &event) override;
    void shutDown() override;
};
