#pragma once
// The window "Output from GDB": every text the engine printed, one line after another.
#include <string>
#include <vector>

#include "tvision/scroller.h"
#include "tvision/window.h"

// The lines of the window, scrolled by the window's scroll bars.
class TOutputLinesViewer : public TScroller {
public:
    TOutputLinesViewer(const TRect &bounds, TScrollBar *hScrollBar, TScrollBar *vScrollBar);
    void draw() override;
    void appendLine(const std::string &line);
    // Scrolls to column 0 and towards the last line.
    void showLastLines();

    std::vector<std::string> lines;
    size_t widest = 0;
};

class TGdbOutputWindow : public TWindow {
public:
    explicit TGdbOutputWindow(const TRect &bounds);
    void shutDown() override;
    TOutputLinesViewer *viewer = nullptr;
};

// The window, null before it is made and after it was closed.
extern TGdbOutputWindow *engineOutputWindow;

// The openGdbOutputWindow and gdbOutput hooks.
void OpenGdbOutputWindow();
void AppendGdbOutput(const char *text);
