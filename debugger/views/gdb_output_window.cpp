/*
 * Keeps a single output window along the bottom of the desktop that collects GDB's output.
 * OpenGdbOutputWindow builds it once, gives it its translated title, places it on the last seven
 * rows, hides it and registers it through InsertWindow together with the engineOutputWindow
 * pointer. AppendGdbOutput splits each text into lines, appends them, scrolls to the end and shows
 * the viewer.
 */
#include "debugger/views/gdb_output_window.h"

#include "debugger/engine_output_lines.h"
#include "debugsupport/window_list.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"
#include "tvision/util.h"

TGdbOutputWindow *engineOutputWindow = nullptr;

TGdbOutputWindow::TGdbOutputWindow(const TRect &bounds, const char *fileName, int number)
    : TWindowInit(&TWindow::initFrame), TWindow(bounds, fileName, short(number))
{
    options |= ofTileable;
    flags = wfMove | wfClose | wfGrow | wfZoom;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    TRect interior = getExtent();
    interior.grow(-1, -1);
    viewer = new TFileViewer(interior, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                             standardScrollBar(sbVertical | sbHandleKeyboard), fileName);
    viewer->growMode = gfGrowHiX | gfGrowHiY;
    insert(viewer);
}

void OpenGdbOutputWindow()
{
    if (engineOutputWindow || !TProgram::deskTop)
        return;
    auto *window = new TGdbOutputWindow(TProgram::deskTop->getExtent(), "/dev/null", 0);
    delete[] window->title;
    window->title = newStr(TranslateText("Output from GDB"));
    window->palette = wpGrayWindow;
    TRect bounds = TProgram::deskTop->getExtent();
    // Only the desktop's bottom seven rows are used.
    bounds.a.y = bounds.b.y - 7;
    window->locate(bounds);
    engineOutputWindow = window;
    window->hide();
    InsertWindow(window, reinterpret_cast<TWindow **>(&engineOutputWindow), 0, 0, 0, 0);
}

void AppendGdbOutput(const char *text)
{
    // Nothing happens while the window is not open, or for null or empty text.
    if (!engineOutputWindow || !text || !*text)
        return;
    TFileViewer *viewer = engineOutputWindow->viewer;
    for (const std::string &line : SplitEngineOutput(text))
        viewer->appendLine(line.c_str());
    // When splitting yields no lines, there is nothing to scroll to or show.
    if (viewer->lineCount() == 0)
        return;
    // Scrolling to the line count brings the newest lines into view.
    viewer->scrollTo(0, viewer->lineCount());
    viewer->drawView();
    if (!(viewer->state & sfVisible))
        viewer->show();
}
