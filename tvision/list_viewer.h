#pragma once
// A list of items in one or more columns, scrolled by an optional vertical and
// horizontal scroll bar. Derived classes supply the texts (getText).
#include "tvision/view.h"

class TScrollBar;

class TListViewer : public TView {
public:
    TListViewer(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar);

    void changeBounds(const TRect &bounds) override;
    void draw() override;
    // Makes item the focused one and scrolls it into view (no range check).
    virtual void focusItem(int item);
    // focusItem with item clamped to the range; nothing when the list is empty.
    virtual void focusItemNum(int item);
    // Like focusItemNum, and puts the item in the middle of the view when it has to scroll.
    void focusItemCentered(int item);
    TPalette &getPalette() const override;
    // Writes at most maxLen characters of item's text to dest (NUL-terminated).
    virtual void getText(char *dest, int item, int maxLen);
    // Marks the text in an item drawn from column `at` on, whose cells show
    // text[first..first + count), as moveStr marks text: by default all of it. A list
    // whose rows join texts with the library's pictures marks the texts apart.
    virtual void markItemText(TDrawBuffer &b, int item, ushort at, std::string_view text, size_t first,
                              ushort count);
    virtual bool isSelected(int item);
    void handleEvent(TEvent &event) override;
    // Broadcasts cmListItemSelected to the owner.
    virtual void selectItem(int item);
    // The number of items; the focused item is kept inside it.
    void setRange(int aRange);
    void setState(ushort aState, bool enable) override;
    void shutDown() override;

    TScrollBar *hScrollBar;
    TScrollBar *vScrollBar;
    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;

    static const char *emptyText;

private:
    int itemAt(TPoint local) const;

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TListViewer(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
