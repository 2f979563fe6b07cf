#pragma once
// The history of an input line: a small icon beside the line that opens a list of
// the texts entered before (Down in the line opens it too). The line's text is
// recorded when a button is pressed (cmRecordHistory) and when the line loses the focus.
#include "tvision/list_viewer.h"
#include "tvision/window.h"

class TInputLine;

// The list of a history window: Enter or a double click chooses, Esc cancels.
class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar, ushort aHistoryId);

    TPalette &getPalette() const override;
    void getText(char *dest, int item, int maxLen) override;
    void handleEvent(TEvent &event) override;
    int historyWidth();

    ushort historyId;
};

class THistInit {
public:
    explicit THistInit(TListViewer *(*cListViewer)(TRect, TWindow *, ushort)) : createListViewer(cListViewer) {}

protected:
    TListViewer *(*createListViewer)(TRect, TWindow *, ushort);
};

class THistoryWindow : public TWindow, public virtual THistInit {
public:
    THistoryWindow(const TRect &bounds, ushort historyId);

    TPalette &getPalette() const override;
    // The text of the focused entry, at most maxLen characters.
    virtual void getSelection(char *dest, int maxLen);
    static TListViewer *initViewer(TRect r, TWindow *win, ushort historyId);
    void shutDown() override;

    TListViewer *viewer = nullptr;
};

class THistory : public TView {
public:
    THistory(const TRect &bounds, TInputLine *aLink, ushort aHistoryId);

    void draw() override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    virtual THistoryWindow *initHistoryWindow(const TRect &bounds);
    virtual void recordHistory(const char *s);
    void shutDown() override;

    TInputLine *link;
    ushort historyId;

    static const char *icon;

    static const char *const name;
    static TStreamable *build();

protected:
    // Puts the entry chosen in the window into the line, whole; a line that cannot hold
    // it keeps its text and the bell rings.
    void takeChoice(THistoryWindow &window);

    explicit THistory(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
