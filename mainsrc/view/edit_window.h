#pragma once
// The window of one editor: the editor fills the interior; two scroll bars and the
// line:column indicator sit in the frame and show while the editor is active.
#include "mainsrc/view/editor_view.h"
#include "tvision/window.h"

class TCEditWindow : public TWindow {
public:
    TCEditWindow(const TRect &bounds, const char *fileName, int number, bool readOnly);
    ~TCEditWindow() override;

    void sizeLimits(TPoint &min, TPoint &max) override;
    void handleEvent(TEvent &event) override;
    TPalette &getPalette() const override;
    void close() override;
    const char *getTitle(short maxSize) override;

    TCEditor *editor = nullptr;

    // Streaming (editor_streaming.cpp): the window's fields and the editor as a subview.
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TCEditWindow(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
