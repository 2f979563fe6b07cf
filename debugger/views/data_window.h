#pragma once
// Data windows: the program's memory as a dump from the address of an expression, in
// bytes, words, double words or characters, scrolled, edited in place and written back.
// The stack window is a data window on the stack pointer that follows it.
#include "tvision/dialog.h"
#include "tvision/indicator.h"

#include <cstdint>
#include <string>
#include <vector>

class TScrollBar;

// The flags on a data window's bottom frame.
class TDataIndicator : public TIndicator {
public:
    explicit TDataIndicator(const TRect &bounds);
    void draw() override;
    // Positions: 1 edits pending, 2 byte order, 3 radix, 4 following, 5 base address.
    void setFlag(int position, char flag);

    char flags[7] = "  eX  ";
};

// Ctrl+D goes through them in the order bytes, words, double words, quad words, characters.
enum DataMode { dmBytes = 0, dmWords = 1, dmDoubleWords = 2, dmCharacters = 3, dmQuadWords = 4 };

class TMemoryView : public TView {
public:
    TMemoryView(const TRect &bounds, TDataIndicator *anIndicator, TScrollBar *aScrollBar, const char *anExpression);

    void changeBounds(const TRect &bounds) override;
    void draw() override;
    void handleEvent(TEvent &event) override;
    TPalette &getPalette() const override;
    void setState(ushort aState, bool enable) override;

    // Reads the memory at newAddress (after following the expression when asked to).
    void update(uint64_t newAddress, bool reevaluate);
    // The text of row (its address column and its data).
    std::string formatLine(int row) const;
    // Resizes the window to the width of a row (fewer bytes a row where the desktop
    // cannot hold the row); from then on the window follows the width of its rows.
    void fitWindowWidth();
    // The columns of a row (formatLine's length).
    int rowWidth() const;
    // The offset of the element under the cursor in the shown block.
    int cursorElement() const;
    // How far the cursor is into the data part of its row.
    int cursorOffset() const;
    void moveCursor(int delta);
    // The column where the data of a row starts (after the address and ": ").
    int dataColumn() const;
    int elementSize() const;
    int fieldWidth() const;
    // The mode that follows mode with Ctrl+D.
    static int nextMode(int mode);

    TDataIndicator *indicator;
    TScrollBar *vScrollBar;
    uint64_t address = 0;
    std::vector<unsigned char> bytes;   // the shown block
    std::vector<unsigned char> flags;   // per byte: fUnreadable, fChanged
    uint64_t markedAddress = 0;
    std::string expression;
    int bytesPerLine = 16;
    int mode = dmBytes;
    int radix = 0;   // 0 hexadecimal, 1 decimal
    bool bigEndian = false;
    bool follow = false;
    bool moved = false;
    uint64_t baseAddress = 0;
    uint64_t lowest = UINT64_MAX;
    uint64_t highest = 0;
    int layoutColumn = 0;   // the data column the cursor (and a fitted width) are laid out for
    bool widthFitted = true;   // the window's width follows its rows (until sized by hand)

    enum : unsigned char { fUnreadable = 1, fChanged = 2 };

private:
    uint64_t elementValue(int offset) const;
    void storeElement(int offset, uint64_t value);
    void updateScrollBar();
    void reformat();
    bool goToExpression(const std::string &text, bool setMoved);
    void fitAddressColumn();
    // The widest a row may be.
    int roomForRow() const;
    // Gives rows as many of the chosen elements as fit their room (one element always
    // stays); true when that changed the bytes a row.
    bool fitRowToRoom();
    void editAtCursor(char ch);
    void writeBack();
    void blockOperation(ushort key);

    size_t shownLength() const;

    bool fittingWidth = false;
    int chosenBytesPerLine = 16;   // bytes a row as chosen; fewer where they cannot fit
    int fittedBytesPerLine = 16;
};

class TDataWindow : public TDialog {
public:
    TDataWindow(const TRect &bounds, const char *anExpression);
    ~TDataWindow() override;

    void sizeLimits(TPoint &min, TPoint &max) override;
    TPalette &getPalette() const override;

    TMemoryView *view;
    TDataWindow *next = nullptr;
};

// The stack window, or null; cleared when it closes.
extern TWindow *stackWindow;
// Every open data window, newest first.
extern TDataWindow *dataWindows;
extern int dataWindowCascade;
// -1 until first needed, then 0 little and 1 big endian.
extern int engineByteOrder;

// A data window on the expression (asked for when null), or null when there is none
// or it gives no address. The caller inserts it.
TDataWindow *OpenDataWindow(const char *expression);
// The data window on the stack pointer, one slot a line, following it.
TDataWindow *OpenStackWindow();
void RefreshDataWindows();
// The address of the expression's object (or, for numbers, "&" and "$" expressions,
// of its value); false when the engine cannot tell.
bool EvaluateAddress(const char *expression, uint64_t &address);
// Reads what can be read of the range; unreadable bytes are flagged fUnreadable.
void ReadMemoryBlock(uint64_t address, unsigned char *buffer, unsigned char *flags, size_t length);
// The number of the next comma-separated parameter at *position (moved past it).
bool EvaluateNumber(const char **position, uint64_t &value);
// Writes length bytes of the value at address; 0 on success, else nonzero with gdb's
// reason in `failure` when one is given.
int FillMemoryBlock(uint64_t address, size_t length, unsigned char value, std::string *failure = nullptr);
// Says that memory could not be written, with gdb's reason.
void TellMemoryWriteFailure(const std::string &why);
