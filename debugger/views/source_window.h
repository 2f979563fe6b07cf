#pragma once
// Source windows: the editor showing a program's source read-only, with the execution
// line and the breakpoint lines in colours of their own.
#include "mainsrc/view/edit_window.h"
#include "mainsrc/view/editor_view.h"

#include <ctime>
#include <string>
#include <sys/types.h>

class TSourceEditor : public TCEditor {
public:
    TSourceEditor(const TRect &bounds, TScrollBar *hScrollBar, TScrollBar *vScrollBar, TSIndicator *indicator,
                  const char *fileName);
    ~TSourceEditor() override;
    void shutDown() override;

    // Only the fourteen navigation keys reach the editor; every other key goes on to the
    // window, the desktop and the application. Answers cmIsSourceEditor.
    void handleEvent(TEvent &event) override;

    // The line formatter of every source view: the execution line in the CPU colour while
    // the program runs, breakpoint lines in the Break colour, else syntax highlighting.
    void ColourSourceLine(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                          uint32_t state, uint32_t line, int *markers);

    static bool isNavigationKey(ushort keyCode);

    // Draws one line (zero-based) again if it is in view: a change of its colour needs no
    // more than that.
    void redrawLine(int line);
    // Takes away the highlight of the line last gone to, drawing again only the lines it
    // covered (left to the editor, it goes with a redraw of the whole view). True when
    // `line` (zero-based) was among them.
    bool dropLineMark(int line = -1);

    // Reads the file again when it changed on disk since it was read (the program was
    // rebuilt from a new text, say). True when it was read again.
    bool reloadIfChanged();

    LineFormatter savedFormatter = nullptr;
    char *baseName = nullptr; // the file's name with its extension, without its directory
    std::string path;         // the file's absolute path: breakpoints name the file by it

private:
    // What tells a changed file: its identity, size and modification time.
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        timespec modified {};
        bool operator==(const FileStamp &other) const;
    };
    static FileStamp stampOf(const char *fileName);
    FileStamp loadedStamp;
};

class TSourceWindow : public TCEditWindow {
public:
    TSourceWindow(const TRect &bounds, const char *fileName, int number);
    TPalette &getPalette() const override;

    TSourceEditor *sourceEditor() const { return static_cast<TSourceEditor *>(editor); }
};

// The editor and zero-based line carrying the execution mark (null and -1 when none).
extern TSourceEditor *executionEditor;
extern int executionLine;
