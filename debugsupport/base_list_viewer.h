#pragma once
// The common base of the debugger's list viewers: it owns the collection it shows,
// tells its owner whenever the focused item changes (cmListItemFocused), and turns
// Enter into the selection of the focused item.
#include "tvision/list_viewer.h"

class TNSCollection;

class TBaseListViewer : public TListViewer {
public:
    TBaseListViewer(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar)
        : TListViewer(bounds, aNumCols, aHScrollBar, aVScrollBar)
    {
    }
    void shutDown() override;

    void handleEvent(TEvent &event) override;
    // The list viewer's focusing, then cmListItemFocused to the owner.
    void focusItem(int item) override;
    // Destroys the collection shown so far and shows aList (null: nothing).
    virtual void newList(TNSCollection *aList);
    // Shows aList and hands the collection shown so far back to the caller.
    virtual TNSCollection *setList(TNSCollection *aList);

    TNSCollection *list = nullptr;
};
