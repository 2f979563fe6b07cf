#pragma once
// The call stack window: the frames of the stopped program, innermost first. Moving
// the highlight selects the frame in the engine and shows its source line.
#include "debugsupport/base_list_viewer.h"
#include "tvision/dialog.h"

class TCallStackViewer : public TBaseListViewer {
public:
    TCallStackViewer(const TRect &bounds, int aNumCols, TScrollBar *aVScrollBar);

    void changeBounds(const TRect &bounds) override;
    void focusItem(int item) override;
    void focusItemNum(int item) override;
    void getText(char *dest, int item, int maxLen) override;
    void handleEvent(TEvent &event) override;
    void selectItem(int item) override;
    // Captures the call stack again and shows it.
    void update();

private:
    // Learns the stack's whole depth (the range then holds every frame) when a key or the
    // scroll bar is about to need it.
    void learnDepth();
    // Captures the frames the view shows, and the focused one, that are not captured yet.
    void captureShownFrames();

    unsigned long shownStop = 0;   // the stop whose stack is shown
};

class TCallStackWindow : public TDialog {
public:
    explicit TCallStackWindow(const TRect &bounds);
    void changeBounds(const TRect &bounds) override;

    TCallStackViewer *viewer;
};

extern TWindow *callStackWindow;
// Where the call stack window was last in this run; left -1 until it was opened.
extern TRect callStackBounds;

void OpenCallStackWindow();
void RefreshCallStack();
