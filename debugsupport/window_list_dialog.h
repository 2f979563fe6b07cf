#pragma once
// The window-list dialog: the recorded windows with their numbers, then the closed
// windows kept as images; choosing an open one brings it to the front, choosing a
// closed one reopens it.
#include "debugsupport/base_list_viewer.h"
#include "tvision/collection.h"

enum : ushort {
    cmWindowListGoTo = 501,
    cmWindowListClose = 502,
    cmWindowListReopen = 513,
    cmWindowListForget = 514,
};

// The entries of openWindows as "<number> <title>", then those of closedWindows as
// "Closed (<title>)".
class TOpenWindowsList : public TBaseListViewer {
public:
    TOpenWindowsList(const TRect &bounds, int aNumCols, TScrollBar *aVScrollBar, TNSCollection *open,
                     TNSCollection *closed = nullptr);

    // Shows open and closed (either may be null); the focused entry stays where it is
    // when it still exists, otherwise the last one is focused.
    void setLists(TNSCollection *open, TNSCollection *closed = nullptr);
    void getText(char *dest, int item, int maxLen) override;
    void selectItem(int item) override;
    void handleEvent(TEvent &event) override;

    int openCount() const { return openList ? openList->getCount() : 0; }

private:
    TNSCollection *openList = nullptr;
    TNSCollection *closedList = nullptr;
};

// Runs the window-list dialog with the given title.
void ShowWindowList(const char *title);
