#pragma once
// The expression dialog and the inspector window, which shows a value as the engine
// prints it, one line per member, indented by nesting level.
#include "debugger/views/value_lines.h"
#include "tvision/dialog.h"
#include "tvision/list_box.h"

class TInputLinePiped;

class TExpressionDialog : public TDialog {
public:
    // The expression line starts with startText (may be null); read it back with getData.
    TExpressionDialog(const TRect &bounds, const char *aTitle, const char *startText);

    TInputLinePiped *expressionLine;
};

class TInspectorListBox : public TListBox {
public:
    TInspectorListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar);
    // Shows the value of expression; nothing when it cannot be evaluated.
    void fill(const char *expression);
    // The lines shown belong to this list box.
    void shutDown() override;
};

class TInspectorWindow : public TDialog {
public:
    TInspectorWindow(const TRect &bounds, const char *expression);
    void changeBounds(const TRect &bounds) override;
    void fill(const char *expression);

    TInspectorListBox *listBox;
};

// The Inspect command: asks for an expression (the word at the source cursor to start
// with) and opens an inspector window on it.
void InspectCommand();
// Opens an inspector window on expression.
void OpenInspectorWindow(const char *expression);
