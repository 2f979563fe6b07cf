#pragma once
// The screen of a real terminal, through ncursesw. Cells are shown with 16 foreground
// and 8 or 16 background colours (bold and reverse on a terminal without colours) and
// code page 437 glyphs; only cells that changed are handed to ncurses, which sends the
// least it can. Input is read from the terminal directly and decoded as xterm input;
// mouse reports use button-event tracking.
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "tvision/screen_backend.h"
#include "tvision/terminal_painter.h"
#include "tvision/terminal_quirks.h"
#include "tvision/xterm_input.h"

class TTerminalScreen : public TScreenBackend {
public:
    // Takes the terminal whose output is `out` and input `in`, of type termName (null:
    // $TERM). Throws std::runtime_error when the terminal type is unknown.
    explicit TTerminalScreen(FILE *out = stdout, FILE *in = stdin, const char *termName = nullptr);
    ~TTerminalScreen() override;
    TTerminalScreen(const TTerminalScreen &) = delete;
    TTerminalScreen &operator=(const TTerminalScreen &) = delete;

    TPoint size() const override { return size_; }
    bool hasColours() const override { return colourCount_ > 0; }
    bool hasMouse() const override { return mouse_; }
    bool showsUtf8Text() const override { return utf8Text_; }
    void writeCells(int x, int y, const TScreenCell *cells, int count) override;
    TScreenCell shownCell(int x, int y) const override;
    void setCursor(TPoint where, bool visible, bool insertShape) override;
    void flush() override;
    bool waitEvent(TEvent &event, int timeoutMs) override;
    bool takeEventIf(TEvent &event, const std::function<bool(const TEvent &)> &wanted) override;
    bool takeResize() override;
    bool inputEnded() const override { return inputClosed_; }
    void watchDescriptor(int fd) override;
    void unwatchDescriptor(int fd) override;
    bool takeReadable(int fd) override;
    void suspend() override;
    void resume() override;
    // Writes the sequences that leave the program's modes and sets the terminal's modes
    // back as they were before it was taken: write() and tcsetattr() only.
    void emergencyRestore() override;
    void takeWaitingInput() override;
    void feedInput(std::string_view bytes) override;
    std::string takeUnreadInput() override;
    // Only the terminal's own size can be had.
    bool setScreenSize(TPoint newSize) override;
    void ringBell() override;

    // How long a lone ESC waits for the rest of a sequence before it counts as Esc.
    static int escapeDelay;
    // Becomes readable when the terminal changed size (SIGWINCH), also while the terminal
    // is given back; whoever waits on it reads it empty with drainResizeWake().
    static int resizeWakeFd();
    static void drainResizeWake();

private:
    struct Curses;  // what the ncurses side keeps; curses.h stays out of this header

    void selectScreen() const;
    void setUpColours();
    void setUpGlyphs();
    void setUpPainter(TTerminalQuirks quirks);
    // Hands ncurses what shown_ holds for cell (x, y).
    void putCell(int x, int y);
    void repaintThroughCurses(int cursorShape);
    void clearShown();
    bool adoptTerminalSize();
    TPoint terminalSize() const;
    void sendRaw(const char *sequence);
    void leaveProgramMode();
    // The terminal has sent bytes not read yet.
    bool inputWaiting() const;
    void prepareEmergencyRestore();

    FILE *out_;
    FILE *in_;
    int inputFd_;
    std::unique_ptr<Curses> curses_;
    TPoint size_;
    std::vector<TScreenCell> shown_;
    bool pendingUpdate_ = true;
    // Updates go out through the painter; a full repaint (at start, after a resize or a
    // resume) goes through ncurses, which also switches the terminal's modes.
    TTerminalPainter painter_;
    bool painterUsable_ = false;
    bool fullRepaint_ = true;

    // Colours: 0 (monochrome), 8 or 16 foreground colours; 8 or 16 backgrounds.
    int colourCount_ = 0;
    int backgroundCount_ = 0;

    bool mouse_ = false;
    bool utf8Text_ = false;
    const char *cursorShapeCapability_ = nullptr;
    TPoint cursor_;
    bool cursorVisible_ = false;
    bool cursorInsert_ = false;
    int shownCursorShape_ = -1;  // 0 hidden, 1 normal, 2 insert; -1 unknown

    TXtermInput input_;
    long long lastInputTime_ = 0;
    bool inputClosed_ = false;
    bool suspended_ = false;
    bool resizedWhileSuspended_ = false;
    std::vector<int> watched_;
    std::vector<int> readableWatched_;  // found readable, not yet taken
    struct sigaction previousWinch_ = {};
};
