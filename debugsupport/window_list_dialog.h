#pragma once
// The window-list dialog: the recorded windows with their numbers; choosing one
// brings it to the front.
#include "debugsupport/base_list_viewer.h"

enum : ushort {
    cmWindowListGoTo = 501,
    cmWindowListClose = 502,
};

// The entries of openWindows as "<number> <title>".
class TOpenWindowsList : public TBaseListViewer {
public:
    TOpenWindowsList(const TRect &bounds, int aNumCols, TScrollBar *aVScrollBar, TNSCollection *open);

    // Shows open (may be null); the focused entry stays where it is when it still
    // exists, otherwise the last one is focused.
    void setLists(TNSCollection *open);
    void getText(char *dest, int item, int maxLen) override;
    void selectItem(int item) override;
    void handleEvent(TEvent &event) override;

private:
    TNSCollection *openList = nullptr;
};

// Runs the window-list dialog with the given title.
void ShowWindowList(const char *title);
