#pragma once
// A view made of subviews: a circular list in Z order (first() is in front, last at
// the back), a current (selected) subview, event routing in three phases, and an
// optional cache of its drawn cells.
#include <functional>
#include "tvision/view.h"

class TGroup : public TView {
public:
    explicit TGroup(const TRect &bounds);
    ~TGroup() override;
    void shutDown() override;

    ushort execute() override;
    // Runs p modally until it ends (endModal); the command set is restored afterwards.
    ushort execView(TView *p);

    void insert(TView *p);
    void insertBefore(TView *p, TView *target);
    void remove(TView *p);
    void removeView(TView *p);
    void resetCurrent();
    void setCurrent(TView *p, selectMode mode);
    void selectNext(bool forwards);
    bool focusNext(bool forwards);
    TView *findNext(bool forwards);
    TView *first() const;
    TView *firstMatch(ushort aState, ushort aOptions);
    TView *at(short index);
    short indexOf(TView *p);

    void forEach(void (*func)(TView *, void *), void *args);
    void forEach(const std::function<void(TView *)> &func);
    TView *firstThat(bool (*func)(TView *, void *), void *args);
    TView *firstThat(const std::function<bool(TView *)> &func);

    void insertView(TView *p, TView *target);

    void lock();
    void unlock();
    void getBuffer();
    void freeBuffer();
    void redraw();
    void drawSubViews(TView *p, TView *bottom);

    void changeBounds(const TRect &bounds) override;
    size_t dataSize() override;
    void getData(void *rec) override;
    void setData(void *rec) override;
    void draw() override;
    void handleEvent(TEvent &event) override;
    void endModal(ushort command) override;
    virtual void eventError(TEvent &event);
    ushort getHelpCtx() override;
    bool valid(ushort command) override;
    void setState(ushort aState, bool enable) override;
    void resetCursor() override;

    // A subview written as its place in this group (0: none), and read back as the
    // subview at that place; null when there is none or it is of another class than T.
    void putSubViewPtr(opstream &os, TView *p);
    template <class T>
    void getSubViewPtr(ipstream &is, T *&p)
    {
        p = dynamic_cast<T *>(readSubViewPtr(is));
    }

    static const char *const name;
    static TStreamable *build();

    TView *current = nullptr;
    TView *last = nullptr;
    // The part of the group being drawn (normally its extent).
    TRect clip;
    phaseType phase = phFocused;
    // Cached cells of the drawn group (size.x * size.y), or null.
    TScreenCell *buffer = nullptr;
    uchar lockFlag = 0;
    ushort endState = 0;

protected:
    explicit TGroup(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;

private:
    friend class TView;
    class PeerReferences;
    // The references of the subviews being read to their siblings; null outside a read.
    static PeerReferences *readingPeers;

    TView *readSubViewPtr(ipstream &is);
    void readSubViews(ipstream &is);
    void forEachInInsertionOrder(const std::function<void(TView *)> &func);
    void focusView(TView *p, bool enable);
    void selectView(TView *p, bool enable);
    bool ownsBuffer = false;
    // A change of the current subview is under way.
    bool changingCurrent = false;
};
