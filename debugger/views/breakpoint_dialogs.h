#pragma once
// The breakpoint list over the whole desktop, and the dialog that edits one breakpoint
// or makes a new one. Every change goes through the bridge's breakpoint table.
#include "debugsupport/number_input_line.h"
#include "debugsupport/base_list_viewer.h"
#include "tvision/dialog.h"

class TFunctionInputLine;

class TBreakpointViewer : public TBaseListViewer {
public:
    TBreakpointViewer(const TRect &bounds, TScrollBar *aVScrollBar);
    void getText(char *dest, int item, int maxLen) override;
    void markItemText(TDrawBuffer &b, int item, ushort at, std::string_view text, size_t first,
                      ushort count) override;
    // Shows the breakpoint table as it is now.
    void update();

    int fileWidth = 20;
    int locationWidth = 20;
    int conditionWidth = 0;
    int countWidth = 10;
    char separator = char(179);
};

class TBreakpointsDialog : public TDialog {
public:
    TBreakpointsDialog(const TRect &bounds, const char *aTitle);
    void handleEvent(TEvent &event) override;

    TBreakpointViewer *viewer;
};

class TBreakpointEditDialog : public TDialog {
public:
    // The function line holds a function name of `functionNameLength` bytes at least.
    explicit TBreakpointEditDialog(const char *aTitle, size_t functionNameLength = 0);
    void handleEvent(TEvent &event) override;
    // File and line are selectable for a file-and-line breakpoint, the function otherwise.
    void updateSelectable();

    TTabbingRadioButtons *typeButtons;
    TFunctionInputLine *functionInput;
    TTabbingInputLine *fileInput;
    TNumberInputLine *lineInput;
    TNumberInputLine *countInput;
    TTabbingInputLine *conditionInput;
};

void ShowBreakpointsDialog();
// Edits breakpoint index of the table, or makes a new one for -1.
void EditBreakpointDialog(int index);
