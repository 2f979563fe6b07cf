#include "mainsrc/view/edit_window.h"

#include <cstdio>
#include <cstring>

#include "mainsrc/view/editor_commands.h"
#include "tvision/frame.h"
#include "tvision/scroll_bar.h"
#include "tvision/translation.h"

namespace {

// The two translated titles, kept until a window goes.
const char *clipboardText = nullptr;
const char *untitledText = nullptr;

// Entries 1-5 frame and scroll bars, 6-23 the window colour's own editor classes,
// 24-30 the classes every window colour shares.
TPalette makeWindowPalette(uchar frameFirst, uchar editorFirst)
{
    char entries[30];
    for (int i = 0; i < 5; ++i)
        entries[i] = char(frameFirst + i);
    for (int i = 0; i < 18; ++i)
        entries[5 + i] = char(editorFirst + i);
    for (int i = 0; i < 7; ++i)
        entries[23 + i] = char(0x76 + i);
    return TPalette(entries, 30);
}

} // namespace

TCEditWindow::TCEditWindow(const TRect &bounds, const char *fileName, int number, bool readOnly)
    : TWindowInit(&TWindow::initFrame), TWindow(bounds, nullptr, short(number))
{
    options |= ofTileable;
    auto *hScrollBar = new TScrollBar(TRect(18, size.y - 1, size.x - 2, size.y));
    hScrollBar->hide();
    insert(hScrollBar);
    auto *vScrollBar = new TScrollBar(TRect(size.x - 1, 1, size.x, size.y - 1));
    vScrollBar->hide();
    insert(vScrollBar);
    auto *indicator = new TSIndicator(TRect(2, size.y - 1, 16, size.y));
    indicator->hide();
    insert(indicator);
    TRect interior = getExtent();
    interior.grow(-1, -1);
    editor = new TCEditor(interior, hScrollBar, vScrollBar, indicator, fileName, readOnly);
    insert(editor);
}

TCEditWindow::~TCEditWindow()
{
    clipboardText = untitledText = nullptr;
}

void TCEditWindow::sizeLimits(TPoint &min, TPoint &max)
{
    TWindow::sizeLimits(min, max);
    min = TPoint{24, 6};
}

void TCEditWindow::handleEvent(TEvent &event)
{
    TWindow::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmcUpdateTitle) {
        if (frame)
            frame->drawView();
        clearEvent(event);
    }
}

TPalette &TCEditWindow::getPalette() const
{
    static TPalette palettes[3] = {
        makeWindowPalette(0x08, 0x40),
        makeWindowPalette(0x10, 0x52),
        makeWindowPalette(0x18, 0x64),
    };
    return palettes[(palette >= 0 && palette < 3) ? palette : 0];
}

void TCEditWindow::close()
{
    // The clipboard stays: its window only goes out of sight.
    if (editor && editor == TCEditor::clipboardEditor) {
        hide();
    } else if (editor && editor->handlingEvent()) {
        // A macro the editor runs closes its window: the editor's event is still on the
        // way, so the window closes after it, as if asked anew.
        TEvent event;
        event.what = evCommand;
        event.message.command = cmClose;
        event.message.infoPtr = this;
        putEvent(event);
    } else {
        TWindow::close();
    }
}

const char *TCEditWindow::getTitle(short)
{
    if (editor && editor == TCEditor::clipboardEditor) {
        if (!clipboardText)
            clipboardText = TTranslation::translate("Clipboard");
        return clipboardText;
    }
    if (editor && editor->fileName[0])
        return editor->fileName;
    if (!untitledText)
        untitledText = TTranslation::translate("Untitled");
    return untitledText;
}

void TSIndicator::draw()
{
    const bool dragging = state & sfDragging;
    const uchar color = uchar(getColor(dragging ? 2 : 1));
    TDrawBuffer b;
    b.moveChar(0, dragging ? '\xC4' : '\xCD', color, ushort(size.x));
    if (editor) {
        if (editor->readOnly)
            b.putChar(0, 'R');
        else if (editor->modified)
            b.putChar(0, 15);
        if (!editor->cursorShowsInsertMode())
            b.putChar(2, editor->Overwrite ? 'O' : 'I');
        char text[32];
        std::snprintf(text, sizeof text, " %d:%d ", editor->cursorY + 1, editor->cursorX + 1);
        // The ':' goes to column 8; a longer number starts the text at column 0.
        int colon = int(std::strchr(text, ':') - text);
        int first = colon < 8 ? 8 - colon : 0;
        b.moveStr(ushort(first), text, color);
    }
    writeLine(0, 0, size.x, 1, b);
}
