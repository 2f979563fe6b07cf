#pragma once
// The debugger's program object: the menu bar, the status line and the desktop, and
// the dispatch of the debugger's commands onto the bridge and the views.
#include "tvision/application.h"

class TMenuBar;
class TStatusLine;

class TDebugApp : public TApplication {
public:
    TDebugApp();

    static TMenuBar *initMenuBar(TRect bounds);
    static TStatusLine *initStatusLine(TRect bounds);

    void handleEvent(TEvent &event) override;
    TPalette &getPalette() const override;
    // Asks whether to stop PELIX when an interrupt was requested.
    void idle() override;
};

