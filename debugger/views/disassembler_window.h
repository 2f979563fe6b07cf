#pragma once
// The disassembler window: an endless list of disassembled lines, extended on demand in
// both directions, beside the register pane.
#include "tvision/dialog.h"
#include "tvision/list_viewer.h"

#include <cstdint>
#include <string>
#include <vector>

class TRegisterView;

struct DisassemblyLine {
    uint64_t address = 0;   // instruction lines only
    std::string text;
    bool symbolLine = false;   // a label line, not an instruction
};

// Lines of one function disassembled from its start, kept while the list is not filled
// anew: scrolling up through the function takes its lines from here, so that each of its
// instructions is disassembled once.
struct FunctionWalk {
    uint64_t start = 0;         // the function's first address; 0 while none is walked
    uint64_t next = 0;          // the address after the last walked instruction
    uint64_t lastAddress = 0;   // of the last walked instruction
    int instructions = 0;
    std::vector<DisassemblyLine> lines;
};

class TDisassemblyViewer : public TListViewer {
public:
    TDisassemblyViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar);

    void changeBounds(const TRect &bounds) override;
    void draw() override;
    TPalette &getPalette() const override;
    void setState(ushort aState, bool enable) override;
    void getText(char *dest, int item, int maxLen) override;
    // Scrolling past either end disassembles more lines there first.
    void focusItemNum(int item) override;

    // Shows address: refills the list from it unless it lies in the listed range, then
    // focuses its instruction line.
    void setAddress(uint64_t address);
    // Focuses the instruction line of exactly that address; the focus stays otherwise.
    void focusAddress(uint64_t address);

    const std::vector<DisassemblyLine> &listedLines() const { return lines; }
    uint64_t firstAddress = 0;
    uint64_t lastAddress = 0;
    uint64_t nextAddress = 0;

private:
    std::vector<DisassemblyLine> lines;
    int widest = 0;
    FunctionWalk walk;

    void refill(uint64_t address, int count);
    // Parses the bridge's lines; instruction lines move lastAddress when `last` is set.
    std::vector<DisassemblyLine> parse(char **text, int count, bool moveLast);
    void prependBefore(int count);
    bool prependFromFunctionStart(int count);
    bool walkFunctionTo(uint64_t start, uint64_t address);
    void prependBySearch(int count);
    void insertFront(std::vector<DisassemblyLine> front);
    void append(int count);
    void updateHorizontalRange();
};

class TDisassemblerWindow : public TDialog {
public:
    TDisassemblerWindow(const TRect &bounds, const char *aTitle);

    void sizeLimits(TPoint &min, TPoint &max) override;
    TPalette &getPalette() const override;
    // Shows address in the disassembly and re-reads the registers.
    void showAddress(uint64_t address);

    TDisassemblyViewer *disassembly = nullptr;
    TRegisterView *registers = nullptr;
};

// The one disassembler window, or null; cleared when it closes.
extern TWindow *disassemblerWindow;
// Opens the disassembler window unless it is open.
void OpenDisassemblerWindow();
// Shows address in the disassembler window when it is open.
void ShowAddressInDisassembler(uint64_t address);
