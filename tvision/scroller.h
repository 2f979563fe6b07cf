/*
 * Declares TScroller, a view whose offset into a larger area follows its horizontal and vertical
 * scroll bars. It keeps that area's size and a lock that groups several bar changes into one
 * redraw.
 */
#pragma once
// A view onto a larger area, scrolled by an optional pair of scroll bars.
#include "tvision/view.h"

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar);

    void changeBounds(const TRect &bounds) override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    virtual void scrollDraw();
    void scrollTo(int x, int y);
    void setLimit(int x, int y);
    void setState(ushort aState, bool enable) override;
    void checkDraw();
    void shutDown() override;

    // The current offset in columns and rows, copied from the bars' values by scrollDraw.
    TPoint delta;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TScroller(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;

    // Nesting count: while it is above zero, scrollDraw sets drawFlag and leaves the redraw to
    // checkDraw.
    uchar drawLock = 0;
    bool drawFlag = false;
    TScrollBar *hScrollBar;
    TScrollBar *vScrollBar;
    // The size of the whole scrolled area; setLimit derives the bar ranges from it.
    TPoint limit;

private:
    void showSBar(TScrollBar *sBar);
};
