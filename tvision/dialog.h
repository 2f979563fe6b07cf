#pragma once
// A modal-capable window for controls: Esc cancels, Enter presses the default button,
// and cmOK, cmCancel, cmYes and cmNo end its modal run.
#include "tvision/window.h"

// Dialog palettes (TWindow::palette); the application palette holds the gray one.
constexpr short dpBlueDialog = 0;
constexpr short dpCyanDialog = 1;
constexpr short dpGrayDialog = 2;

class TDialog : public TWindow {
public:
    TDialog(const TRect &bounds, const char *aTitle);

    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    bool valid(ushort command) override;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TDialog(StreamableInit);
    const char *streamableName() const override { return name; }
};
