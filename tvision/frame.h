#pragma once
// The border of a window: title, number, close and zoom icons; dragging it moves the
// window, dragging the lower right corner resizes it.
#include "tvision/view.h"

class TFrame : public TView {
public:
    explicit TFrame(const TRect &bounds);

    void draw() override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    void setState(ushort aState, bool enable) override;

    static const char *closeIcon;
    static const char *zoomIcon;
    static const char *unZoomIcon;
    static const char *dragIcon;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TFrame(StreamableInit);
    const char *streamableName() const override { return name; }

private:
    void frameLine(TDrawBuffer &b, int y, int kind, uchar attr);
    void dragWindow(TEvent &event, uchar mode);
};
