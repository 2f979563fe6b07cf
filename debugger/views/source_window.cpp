/*
 * Shows source files read-only in editor windows and marks where the program stands and where
 * breakpoints are. TSourceEditor builds on TCEditor but passes it only navigation keys. It puts
 * ColourSourceLine in front of the formatter chosen at load, and that function colours the
 * execution line, named by the executionEditor and executionLine globals, and breakpoint lines in
 * one attribute each, leaving other lines to the saved formatter. reloadIfChanged compares a stat
 * stamp with the one taken at load and reloads when they differ. TSourceWindow builds a plain edit
 * window and swaps its editor for a TSourceEditor.
 */
#include "debugger/views/source_window.h"

#include <algorithm>
#include <sys/stat.h>

#include "debugger/debugger_commands.h"
#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/run_control.h"
#include "debugsupport/file_names.h"
#include "debugsupport/heap_string.h"
#include "mainsrc/view/editor_colors.h"
#include "tvision/draw_buffer.h"
#include "tvision/keys.h"
#include "tvision/palette.h"

// The editor and 0-based line where execution stands; -1 when there is none. shutDown clears both
// when that editor goes away.
TSourceEditor *executionEditor = nullptr;
int executionLine = -1;

TSourceEditor::TSourceEditor(const TRect &bounds, TScrollBar *hScrollBar, TScrollBar *vScrollBar,
                             TSIndicator *indicator, const char *fileName)
    : TCEditor(bounds, hScrollBar, vScrollBar, indicator, fileName, false)
{
    // Loading the file applied its file variables and chose its highlighting already.
    GetBaseName(this->fileName, &baseName, 1);
    // The full path is what breakpoints are looked up by; the temporary heap string is freed once
    // path holds it.
    char *fullPath = NewString(this->fileName);
    GetFullPath(&fullPath, 0);
    path = fullPath;
    FreeString(&fullPath);
    loadedStamp = stampOf(this->fileName);
    // The formatter chosen for this file is kept, because ColourSourceLine hands it every line it
    // does not colour itself.
    savedFormatter = lineFormatter();
    formatLine = static_cast<LineFormatter>(&TSourceEditor::ColourSourceLine);
    update(updateWholeView);
}

// Frees the base name GetBaseName allocated in the constructor.
TSourceEditor::~TSourceEditor() { FreeString(&baseName); }

bool TSourceEditor::FileStamp::operator==(const FileStamp &other) const
{
    // All five fields must match, so a file replaced by one of the same size still differs through
    // its inode or time.
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

TSourceEditor::FileStamp TSourceEditor::stampOf(const char *fileName)
{
    struct stat status;
    if (::stat(fileName, &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool TSourceEditor::reloadIfChanged()
{
    FileStamp now = stampOf(fileName);
    if (now.size < 0 || now == loadedStamp)
        return false;   // unchanged, or gone: what was read stays shown
    // The stamp is updated before the reload, so each change on disk reloads only once.
    loadedStamp = now;
    // The marked line's offsets belong to the old text.
    lineMarkShown = false;
    reloadFile();
    update(updateWholeView);
    return true;
}

void TSourceEditor::shutDown()
{
    // The mark never outlives its editor.
    if (executionEditor == this) {
        executionEditor = nullptr;
        executionLine = -1;
    }
    TCEditor::shutDown();
}

bool TSourceEditor::isNavigationKey(ushort keyCode)
{
    switch (keyCode) {
    case kbHome:
    case kbUp:
    case kbPgUp:
    case kbLeft:
    case kbRight:
    case kbEnd:
    case kbDown:
    case kbPgDn:
    case kbCtrlCode | kbHome:
    case kbCtrlCode | kbPgUp:
    case kbCtrlCode | kbLeft:
    case kbCtrlCode | kbRight:
    case kbCtrlCode | kbEnd:
    case kbCtrlCode | kbPgDn:
        return true;
    default:
        return false;
    }
}

void TSourceEditor::handleEvent(TEvent &event)
{
    if (event.what == evKeyDown) {
        // Any other key never reaches the editor, so typing cannot change the text.
        if (isNavigationKey(event.keyDown.keyCode))
            TCEditor::handleEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.message.command == cmIsSourceEditor) {
        // Clearing the broadcast tells its sender that a source editor answered.
        clearEvent(event);
        return;
    }
    TCEditor::handleEvent(event);
}

void TSourceEditor::redrawLine(int line)
{
    syncDrawStart();
    // Lines outside the visible rows, beyond the text, or in a view that is not exposed are not
    // drawn.
    if (line < delta.y || line >= delta.y + size.y || uint32_t(line) >= lineTable.count || !exposed())
        return;
    drawLines(line, 1, lineStartOffset(uint32_t(line)));
}

bool TSourceEditor::dropLineMark(int line)
{
    if (!lineMarkShown)
        return false;
    lineMarkShown = false;
    uint32_t first = lineOfOffset(lineMarkStart);
    // The mark's end is exclusive; the max keeps an empty mark on its start line, e.g. start and
    // end both at 100 give the line of offset 100.
    uint32_t last = lineOfOffset(std::max(lineMarkEnd, lineMarkStart + 1) - 1);
    for (uint32_t marked = first; marked <= last; ++marked)
        redrawLine(int(marked));
    // Tells the caller whether the given line was among the unmarked ones.
    return line >= int(first) && line <= int(last);
}

void TSourceEditor::ColourSourceLine(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors,
                                     uint32_t lineLength, uint32_t state, uint32_t line, int *markers)
{
    int colourClass = 0;
    // The execution line wins over a breakpoint on the same line, and only while the program runs;
    // breakpoints count lines from 1, hence the + 1.
    if (IsProgramRunning() && executionEditor == this && int(line) == executionLine)
        colourClass = clCPU;
    else if (FindBreakpoint(path.c_str(), int(line) + 1) >= 0)
        colourClass = clBreak;
    if (colourClass == 0) {
        (this->*savedFormatter)(cells, lineOffset, count, colors, lineLength, state, line, markers);
        return;
    }
    // Coloured lines are laid out without syntax colours and then get the single attribute on
    // every cell.
    formatLinePlain(cells, lineOffset, count, colors, lineLength, state, line, markers);
    const uchar attr = uchar(getColor(ushort(colourClass)));
    for (int i = 0; i < count; ++i)
        cells[i] = cellWithAttr(cells[i], attr);
}

TSourceWindow::TSourceWindow(const TRect &bounds, const char *fileName, int number)
    : TWindowInit(&TWindow::initFrame), TCEditWindow(bounds, nullptr, number, false)
{
    TCEditor *plain = editor;
    TRect editorBounds = plain->getBounds();
    TScrollBar *hScrollBar = plain->hScrollBar;
    TScrollBar *vScrollBar = plain->vScrollBar;
    TSIndicator *indicator = plain->indicator;
    // The scroll bars and indicator are cleared in the plain editor before it is removed and
    // destroyed, and are handed to the source editor that takes its bounds.
    plain->hScrollBar = nullptr;
    plain->vScrollBar = nullptr;
    plain->indicator = nullptr;
    remove(plain);
    TObject::destroy(plain);
    editor = new TSourceEditor(editorBounds, hScrollBar, vScrollBar, indicator, fileName);
    insert(editor);
    // The click that selects the window also reaches the editor.
    options |= ofFirstClick;
}

namespace {

// The 27 colours of a source window whose window palette is `first` (the application
// palette's entries from `first` on).
TPalette sourcePalette(uchar first)
{
    // Entry i refers to application palette entry first + i, e.g. sourcePalette(0x40) covers 0x40
    // up to 0x5A.
    char entries[27];
    for (int i = 0; i < 27; ++i)
        entries[i] = char(first + i);
    return TPalette(entries, 27);
}

} // namespace

TPalette &TSourceWindow::getPalette() const
{
    static TPalette palettes[3] = {sourcePalette(0x40), sourcePalette(0x60), sourcePalette(0x80)};
    // A palette number outside 0 to 2 falls back to the first set.
    return palettes[(palette >= 0 && palette < 3) ? palette : 0];
}
