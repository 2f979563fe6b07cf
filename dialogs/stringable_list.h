#pragma once
// A list viewer over a TStringable source; Space marks and unmarks the focused item
// when the source allows marking.
#include "dialogs/stringable.h"
#include "tvision/list_viewer.h"

// The data record of a stringable list box.
struct TStringableListBoxRec {
    TStringable *source;
    int focused;
};

class TStringableListBox : public TListViewer {
public:
    TStringableListBox(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar,
                       bool aCenter = false);

    size_t dataSize() override;
    void getData(void *rec) override;
    // Takes the record's source (newList) and focuses its index.
    void setData(void *rec) override;
    void handleEvent(TEvent &event) override;
    void getText(char *dest, int item, int maxLen) override;
    // Shows aSource (may be null). The previous source is destroyed unless it is the
    // new one; the current source is left alone when the list box goes.
    virtual void newList(TStringable *aSource);
    // Takes the item count again after the source changed.
    void update();

    TStringable *source() const { return items; }
    // setData focuses its item in the middle of the view.
    bool center;

private:
    TStringable *items = nullptr;
};
