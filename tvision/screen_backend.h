#pragma once
// What the library needs of a screen: a grid of cells it shows, a cursor, and raw
// input. Two implementations: the ncursesw terminal and the in-memory screen of tests.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "tvision/event.h"
#include "tvision/geometry.h"
#include "tvision/screen_cell.h"
#include "tvision/ttypes.h"


class TScreenBackend {
public:
    virtual ~TScreenBackend() = default;

    virtual TPoint size() const = 0;
    virtual bool hasColours() const = 0;
    virtual bool hasMouse() const = 0;
    // True when the locale is UTF-8: cells of text from outside show their characters.
    // Otherwise they reach the back end as code page 437.
    virtual bool showsUtf8Text() const { return false; }

    // Makes `count` cells starting at (x, y) the shown contents of that row. Cells
    // outside the screen are ignored; only cells that changed reach a terminal.
    virtual void writeCells(int x, int y, const TScreenCell *cells, int count) = 0;
    // What the screen really shows at (x, y) (may differ from the library's buffer after
    // a single-cell poke).
    virtual TScreenCell shownCell(int x, int y) const = 0;
    // Cursor position, visibility and shape (insert shape = block).
    virtual void setCursor(TPoint where, bool visible, bool insertShape) = 0;
    // Sends what is pending to the terminal.
    virtual void flush() = 0;

    // Waits up to timeoutMs (0: do not wait, -1: forever) for input. Returns true with a
    // raw evKeyDown or mouse event (evMouseDown/evMouseUp/evMouseMove, where in screen
    // co-ordinates); double clicks and evMouseAuto are the event queue's business.
    virtual bool waitEvent(TEvent &event, int timeoutMs) = 0;
    // Reads what has arrived, without waiting, and takes the oldest event that `wanted`
    // accepts; every other event stays for waitEvent, in its order (a wait that answers
    // only a few keys keeps the rest typed ahead).
    virtual bool takeEventIf(TEvent &event, const std::function<bool(const TEvent &)> &wanted) = 0;
    // True once after the screen changed size (SIGWINCH, or while the terminal was given
    // back); size() has the new size.
    virtual bool takeResize() = 0;
    // True once the terminal can send no more input (it was closed or hung up).
    virtual bool inputEnded() const { return false; }
    // Descriptors that end waitEvent early (it returns false) when they become readable,
    // without reading them: the caller's idle work does. The in-memory screen has none.
    virtual void watchDescriptor(int) {}
    virtual void unwatchDescriptor(int) {}
    // True once after a wait ended early because the watched descriptor `fd` was
    // readable, so that the caller reads only what is there. A screen that watches
    // nothing cannot tell and says true.
    virtual bool takeReadable(int) { return true; }

    // Gives the terminal back in its normal mode / takes it again (the caller redraws).
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Gives the terminal back from a signal handler when the program fails and ends: a
    // back end that can does it with async-signal-safe calls only, prepared beforehand;
    // the others as suspend() does.
    virtual void emergencyRestore() { suspend(); }
    // Reads the input that has arrived, without waiting, into the queue of events to
    // come: called before suspend(), it keeps keys typed while the screen was shown for
    // after resume() instead of leaving them to whoever has the terminal meanwhile.
    virtual void takeWaitingInput() {}
    // Takes bytes as if the terminal had sent them now: input read past the library, by
    // someone who gives part of it back.
    virtual void feedInput(std::string_view) {}
    // The reverse: everything read and not yet taken as events, as the bytes the terminal
    // sent, in order; none of it comes as events any more. (The in-memory screen has no
    // bytes and keeps its events.)
    virtual std::string takeUnreadInput() { return {}; }
    // Asks for another screen size; false when it cannot be had.
    virtual bool setScreenSize(TPoint newSize) = 0;
    // Sounds the terminal's bell.
    virtual void ringBell() {}

    // Milliseconds on a steady clock; the event queue times double clicks and mouse
    // repeats with it (the in-memory screen has a clock of its own that tests advance).
    virtual long long clockMs() const
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // Changes what one cell shows, leaving every buffer of the library alone; a later
    // write of the library's own cells puts the old contents back.
    void pokeCell(int x, int y, TScreenCell cell) { writeCells(x, y, &cell, 1); }
    void pokeAttribute(int x, int y, TColorAttr attr)
    {
        TScreenCell cell = shownCell(x, y);
        cell.attr = attr;
        pokeCell(x, y, cell);
    }
};
