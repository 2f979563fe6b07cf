#pragma once
// A framed, numbered group that can be moved, resized, zoomed and closed.
#include <string>
#include "tvision/group.h"

class TFrame;
class TScrollBar;

// Window flags.
constexpr uchar wfMove = 0x01;
constexpr uchar wfGrow = 0x02;
constexpr uchar wfClose = 0x04;
constexpr uchar wfZoom = 0x08;

// Window palettes.
constexpr short wpBlueWindow = 0;
constexpr short wpCyanWindow = 1;
constexpr short wpGrayWindow = 2;

constexpr short wnNoNumber = 0;

// Scroll-bar options of TWindow::standardScrollBar.
constexpr ushort sbHorizontal = 0x0000;
constexpr ushort sbVertical = 0x0001;
constexpr ushort sbHandleKeyboard = 0x0002;

// The smallest window.
extern TPoint minWinSize;

// Makes the frame of a window; derived windows pass their own maker.
class TWindowInit {
public:
    explicit TWindowInit(TFrame *(*cFrame)(TRect)) : createFrame(cFrame) {}

protected:
    TFrame *(*createFrame)(TRect);
};

class TWindow : public TGroup, public virtual TWindowInit {
public:
    TWindow(const TRect &bounds, const char *aTitle, short aNumber);
    ~TWindow() override;

    virtual void close();
    TPalette &getPalette() const override;
    // The title, drawn as text (it may be a file's name or an expression).
    virtual const char *getTitle(short maxSize);
    void handleEvent(TEvent &event) override;
    static TFrame *initFrame(TRect r);
    void setState(ushort aState, bool enable) override;
    void sizeLimits(TPoint &min, TPoint &max) override;
    TScrollBar *standardScrollBar(ushort aOptions);
    virtual void zoom();
    void shutDown() override;

    uchar flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    short number;
    short palette = wpBlueWindow;
    TFrame *frame = nullptr;
    // Owned copy of the title, or null.
    char *title = nullptr;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TWindow(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
