#include "debugger/views/gdb_output_window.h"

#include "debugger/engine_output_lines.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/draw_buffer.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"

#include <algorithm>

TGdbOutputWindow *engineOutputWindow = nullptr;

TOutputLinesViewer::TOutputLinesViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar)
    : TScroller(bounds, aHScrollBar, aVScrollBar)
{
    growMode = gfGrowHiX | gfGrowHiY;
}

void TOutputLinesViewer::draw()
{
    const uchar colour = uchar(getColor(1));
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer b;
        b.moveChar(0, ' ', colour, ushort(size.x));
        size_t index = size_t(delta.y + row);
        if (index < lines.size() && size_t(delta.x) < lines[index].size())
            b.moveStr(0, lines[index].c_str() + delta.x, colour);
        writeLine(0, short(row), short(size.x), 1, b);
    }
}

void TOutputLinesViewer::appendLine(const std::string &line)
{
    lines.push_back(line);
    widest = std::max(widest, line.size());
}

void TOutputLinesViewer::showLastLines()
{
    setLimit(int(widest), int(lines.size()));
    scrollTo(0, std::max(0, int(lines.size()) - size.y));
    drawView();
}

TGdbOutputWindow::TGdbOutputWindow(const TRect &bounds)
    : TWindowInit(&TWindow::initFrame), TWindow(bounds, TranslateText("Output from GDB"), 0)
{
    options |= ofTileable;
    flags = wfMove | wfClose | wfGrow | wfZoom;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    palette = wpGrayWindow;
    TRect interior = getExtent();
    interior.grow(-1, -1);
    viewer = new TOutputLinesViewer(interior, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                                    standardScrollBar(sbVertical | sbHandleKeyboard));
    insert(viewer);
}

void TGdbOutputWindow::shutDown()
{
    // Closing the window forgets it.
    if (engineOutputWindow == this)
        engineOutputWindow = nullptr;
    TWindow::shutDown();
}

void OpenGdbOutputWindow()
{
    if (engineOutputWindow || !TProgram::deskTop)
        return;
    TRect bounds = TProgram::deskTop->getExtent();
    bounds.a.y = bounds.b.y - 7;
    auto *window = new TGdbOutputWindow(bounds);
    window->hide();
    engineOutputWindow = window;
    if (!TProgram::application->insertWindow(window))
        engineOutputWindow = nullptr;
}

void AppendGdbOutput(const char *text)
{
    if (!engineOutputWindow || !text || !*text)
        return;
    TOutputLinesViewer *viewer = engineOutputWindow->viewer;
    for (const std::string &line : SplitEngineOutput(text))
        viewer->appendLine(line);
    if (viewer->lines.empty())
        return;
    viewer->showLastLines();
    if (!(viewer->state & sfVisible))
        viewer->show();
}
