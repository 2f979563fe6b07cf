#include "debugger/views/call_stack_window.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/view_commands.h"
#include "debugsupport/file_names.h"
#include "debugsupport/window_list.h"
#include "platform/message_translation.h"
#include "tvision/control_keys.h"
#include "tvision/desktop.h"
#include "tvision/keys.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

TWindow *callStackWindow = nullptr;
TRect callStackBounds(-1, -1, -1, -1);

namespace {

// Raised while a selection, or a focus change, is in progress: focus changes nested in
// them show no source.
int selecting = 0;
int focusing = 0;
// Raised while a refresh sets the range: the focus moves it makes select no frame.
int refreshing = 0;

FrameRecord *frameAt(int item) { return item >= 0 && item < frameCount ? frameRecords[item] : nullptr; }

// Asks the application to show the frame's file (quietly or not), then its line.
void showFrameSource(const FrameRecord *frame, ushort showCommand)
{
    if (!frame->file)
        return;
    if (message(TProgram::application, evBroadcast, showCommand, frame->file) && frame->line >= 0)
        message(TProgram::application, evBroadcast, cmShowSourceLine, reinterpret_cast<void *>(intptr_t(frame->line)));
}

} // namespace

TCallStackViewer::TCallStackViewer(const TRect &bounds, int aNumCols, TScrollBar *aVScrollBar)
    : TBaseListViewer(bounds, aNumCols, nullptr, aVScrollBar)
{
    growMode = gfGrowHiX | gfGrowHiY;
}

// Only the frames the window shows are captured, so a step costs the same at any depth;
// scrolling, a larger window and the keys that go to the end capture the frames they
// show (the end keys and the scroll bar learn the depth first). A stop makes gdb select
// the innermost frame, and the highlight goes there with it; a refresh without a stop
// keeps the frame the user chose. No refresh selects a frame.
void TCallStackViewer::update()
{
    unsigned long stop = GetStopCount();
    if (stop != shownStop) {
        shownStop = stop;
        focused = 0;
        topItem = 0;
    }
    ++refreshing;
    GetCallStack(std::max(topItem + size.y, focused + 1));
    setRange(frameCount);
    --refreshing;
    captureShownFrames();
    drawView();
}

void TCallStackViewer::learnDepth()
{
    if (!moreFrames)
        return;
    ++refreshing;
    LearnCallStackDepth();
    setRange(frameCount);
    --refreshing;
}

void TCallStackViewer::captureShownFrames()
{
    if (refreshing)
        return;
    ++refreshing;
    CaptureFrames(topItem, topItem + size.y - 1);
    CaptureFrames(focused, focused);
    if (range != frameCount)
        setRange(frameCount);
    --refreshing;
}

void TCallStackViewer::changeBounds(const TRect &bounds)
{
    TBaseListViewer::changeBounds(bounds);
    captureShownFrames();
    drawView();
}

void TCallStackViewer::handleEvent(TEvent &event)
{
    if (event.what == evKeyDown && ctrlToArrow(event.keyDown.keyCode) == (kbPgDn | kbCtrlCode))
        learnDepth();
    else if (event.what == evBroadcast && event.message.command == cmScrollBarClicked &&
             event.message.infoPtr && event.message.infoPtr == vScrollBar)
        learnDepth();
    TBaseListViewer::handleEvent(event);
}

// Reaching the last captured frame captures the next ones, so that the scroll bar (its
// arrows, the mouse wheel) can go on as the keys do.
void TCallStackViewer::focusItemNum(int item)
{
    if (item >= range - 1 && moreFrames) {
        ++refreshing;
        ExtendCallStack(item - range + size.y);
        setRange(frameCount);
        --refreshing;
    }
    TBaseListViewer::focusItemNum(item);
    captureShownFrames();
}

void TCallStackViewer::getText(char *dest, int item, int maxLen)
{
    *dest = '\0';
    const FrameRecord *frame = frameAt(item);
    if (!frame || frame->pending || maxLen <= 0)
        return;
    std::string text;
    char number[40];
    if (!frame->file) {
        std::snprintf(number, sizeof number, "0x%08lx: ", static_cast<unsigned long>(frame->pc));
        text = number;
    } else {
        char *baseName = nullptr;
        text = GetBaseName(frame->file, &baseName, 1);
        std::free(baseName);
        if (frame->line >= 0)
            std::snprintf(number, sizeof number, ":%d: ", frame->line);
        else
            std::snprintf(number, sizeof number, ":0x%08lx: ", static_cast<unsigned long>(frame->pc));
        text += number;
    }
    if (frame->function)
        text += frame->function;
    if (frame->arguments)
        text += frame->arguments;
    text.resize(std::min(text.size(), size_t(maxLen)));
    std::copy(text.begin(), text.end(), dest);
    dest[text.size()] = '\0';
}

void TCallStackViewer::focusItem(int item)
{
    if (!refreshing)
        CaptureFrames(item, item);
    const FrameRecord *frame = frameAt(item);
    if (!frame)
        return;
    if (refreshing) {
        TListViewer::focusItem(item);
        return;
    }
    SelectFrame(item);
    ++focusing;
    TBaseListViewer::focusItem(item);
    --focusing;
    if (focusing == 0 && selecting == 0)
        showFrameSource(frame, cmShowSourceQuiet);
}

void TCallStackViewer::selectItem(int item)
{
    CaptureFrames(item, item);
    const FrameRecord *frame = frameAt(item);
    if (!frame)
        return;
    SelectFrame(item);
    ++selecting;
    TBaseListViewer::focusItem(item);
    TListViewer::selectItem(item);
    --selecting;
    if (selecting == 0)
        showFrameSource(frame, cmShowSource);
}

TCallStackWindow::TCallStackWindow(const TRect &bounds)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, TranslateText("Function call stack"))
{
    flags = wfMove | wfClose | wfGrow | wfZoom;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    TRect inside = getExtent();
    inside.grow(-1, -1);
    viewer = new TCallStackViewer(inside, 1, standardScrollBar(sbVertical | sbHandleKeyboard));
    insert(viewer);
}

void TCallStackWindow::changeBounds(const TRect &bounds)
{
    TDialog::changeBounds(bounds);
    callStackBounds = getBounds();
}

void OpenCallStackWindow()
{
    if (!callStackWindow) {
        TRect bounds = callStackBounds;
        if (bounds.a.x == -1) {
            bounds = TProgram::deskTop->getExtent();
            bounds.a.y = bounds.b.y - 7;
        }
        callStackWindow = new TCallStackWindow(bounds);
        InsertWindow(callStackWindow, &callStackWindow, 0, 0, 1, 0);
    }
    RefreshCallStack();
    callStackWindow->select();
}

void RefreshCallStack()
{
    if (callStackWindow)
        static_cast<TCallStackWindow *>(callStackWindow)->viewer->update();
}
