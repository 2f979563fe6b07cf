#pragma once
// A screen held in memory, for tests: the cells it shows can be read back as text and
// attributes, its input is what the test feeds it, and its clock moves only when the
// test (or a timed wait on an empty input) moves it.
#include <deque>
#include <string>
#include <vector>

#include "tvision/screen_backend.h"

class TMemoryScreen : public TScreenBackend {
public:
    explicit TMemoryScreen(TPoint size = {80, 25});

    // --- TScreenBackend
    TPoint size() const override { return size_; }
    bool hasColours() const override { return colours_; }
    bool hasMouse() const override { return mouse_; }
    bool showsUtf8Text() const override { return utf8Text_; }
    void writeCells(int x, int y, const TScreenCell *cells, int count) override;
    TScreenCell shownCell(int x, int y) const override;
    void setCursor(TPoint where, bool visible, bool insertShape) override;
    void flush() override { ++flushCount_; }
    // Takes the next fed event; never blocks. An empty wait of timeoutMs > 0 moves the
    // clock on by timeoutMs, as if that time had passed.
    bool waitEvent(TEvent &event, int timeoutMs) override;
    bool takeEventIf(TEvent &event, const std::function<bool(const TEvent &)> &wanted) override;
    bool takeResize() override;
    void suspend() override { suspended_ = true; }
    void resume() override { suspended_ = false; }
    // Succeeds for the current size and for the sizes of setAllowedSizes.
    bool setScreenSize(TPoint newSize) override;
    long long clockMs() const override { return clock_; }
    void ringBell() override { ++bellCount_; }
    int bellCount() const { return bellCount_; }

    // --- Set-up
    void setColours(bool on) { colours_ = on; }
    void setMouse(bool on) { mouse_ = on; }
    // As a terminal in a UTF-8 locale (off: as in any other locale).
    void setUtf8Text(bool on) { utf8Text_ = on; }
    void setAllowedSizes(std::vector<TPoint> sizes) { allowedSizes_ = std::move(sizes); }
    // The terminal changes size (as after SIGWINCH): cells are cleared, takeResize answers true once.
    void resize(TPoint newSize);
    void advanceClock(long long ms) { clock_ += ms; }

    // --- Input fed by the test
    void pushEvent(const TEvent &event) { input_.push_back(event); }
    // A key; the scan code and shift state follow from the key code.
    void pushKey(ushort keyCode, uchar charCode = 0);
    // Each character typed as a plain key (letters, digits, punctuation, space).
    void pushText(const std::string &text);
    // A raw mouse event: evMouseDown, evMouseUp or evMouseMove at a screen position.
    void pushMouse(ushort what, TPoint where, uchar buttons, ushort controlKeyState = 0);
    // Mouse-down and mouse-up at one position.
    void pushClick(TPoint where, uchar buttons = mbLeftButton);
    size_t pendingEvents() const { return input_.size(); }

    // --- What is shown
    // One row as the bytes of its cells, full width: code page 437 for the library's own
    // text, the bytes themselves for text from outside.
    std::string rowText(int y) const;
    // All rows, each ended by '\n'.
    std::string screenText() const;
    // One row as a terminal shows it, in UTF-8: every cell's glyph (code page 437 ones as
    // their Unicode characters), a double-width character once for its two cells.
    std::string shownRow(int y) const;
    TColorAttr attrAt(int x, int y) const { return shownCell(x, y).attr; }
    uchar charAt(int x, int y) const { return shownCell(x, y).ch; }
    TPoint cursorPos() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool cursorInsertShape() const { return cursorInsert_; }
    bool suspended() const { return suspended_; }
    int flushCount() const { return flushCount_; }

    // Cells handed to writeCells inside the screen, and how many of them changed what
    // was shown; resetCounts starts both again at 0.
    long cellsWritten() const { return cellsWritten_; }
    long cellsChanged() const { return cellsChanged_; }
    void resetCounts() { cellsWritten_ = cellsChanged_ = 0; }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < size_.x && y < size_.y; }

    TPoint size_;
    std::vector<TScreenCell> cells_;
    std::vector<TPoint> allowedSizes_;
    std::deque<TEvent> input_;
    bool colours_ = true;
    bool mouse_ = true;
    bool utf8Text_ = false;
    bool resized_ = false;
    bool suspended_ = false;
    TPoint cursor_;
    bool cursorVisible_ = false;
    bool cursorInsert_ = false;
    int flushCount_ = 0;
    long cellsWritten_ = 0;
    long cellsChanged_ = 0;
    int bellCount_ = 0;
    long long clock_ = 0;
};
