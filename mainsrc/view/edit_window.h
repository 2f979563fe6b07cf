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

    // The window's state record (edit_window_state.cpp): its place, size and zoom
    // rectangle scaled to 16384 units per screen width and height, the cursor, the
    // highlighting and the editor's local options, tab, indent and wrap sizes.
    static constexpr uint8_t stateVersion = 6;
    static constexpr size_t stateSize = 52;
    void storeState(uint8_t (&record)[stateSize]) const;
    // Takes a record of this or an older version (as long as its version has it); a
    // field the record lacks takes the class defaults, one out of range its nearest
    // usable value. False, changing nothing, for a record of no known version.
    bool restoreState(const uint8_t *record, size_t length);

    // Streaming (editor_streaming.cpp): the window's fields and the editor as a subview.
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TCEditWindow(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
