#pragma once
// The window "Output from GDB": every text the engine printed, one line after another.
#include "tvision/file_viewer.h"
#include "tvision/window.h"

class TGdbOutputWindow : public TWindow {
public:
    // The viewer starts with the lines of fileName.
    TGdbOutputWindow(const TRect &bounds, const char *fileName, int number);
    TFileViewer *viewer = nullptr;
};

// The window, null before it is made and after it was closed.
extern TGdbOutputWindow *engineOutputWindow;

// The gdbOutputWindow and gdbOutput hooks.
void OpenGdbOutputWindow();
void AppendGdbOutput(const char *text);
