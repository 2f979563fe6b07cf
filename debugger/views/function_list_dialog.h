#pragma once
// The function list: every function of the program whose name matches a regular
// expression, sorted by name with its return type and file; the user picks one.
#include "debugsupport/tabbing_controls.h"
#include "tvision/dialog.h"
#include "tvision/list_box.h"
#include "tvision/sorted_collection.h"

#include <string>

struct FunctionInfo;

// The bridge's function records sorted by name with arguments (equal names in the
// bridge's order). The records belong to the bridge: nothing is freed or streamed.
class TFunctionCollection : public TSortedCollection {
public:
    explicit TFunctionCollection(ccIndex aLimit);
    ccIndex insert(void *item) override;
    void *keyOf(void *item) override;
    int compare(void *key1, void *key2) override;

private:
    const char *streamableName() const override { return "TFunctionCollection"; }
    void freeItem(void *) override {}
    void writeItem(void *, opstream &) override {}
    void *readItem(ipstream &) override { return nullptr; }
};

class TFunctionListBox : public TSortedListBox {
public:
    TFunctionListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar, const char *regularExpression);
    void handleEvent(TEvent &event) override;
    void getText(char *dest, int item, int maxLen) override;
    // Chooses the item: the dialog ends with cmOK.
    void selectItem(int item) override;
    FunctionInfo *functionAt(int item);
};

class TFunctionListDialog : public TDialog {
public:
    TFunctionListDialog(const char *aTitle, const char *regularExpression);

    TFunctionListBox *listBox;
};

// A function name line: Ctrl+F1 (cmSelectFunction) asks for an expression and fills the
// line from the function list, then tells its owner with cmFunctionChosen.
class TFunctionInputLine : public TTabbingInputLine {
public:
    TFunctionInputLine(const TRect &bounds, int aMaxLen);
    void handleEvent(TEvent &event) override;
};

// The collection of the list box built last.
extern TFunctionCollection *functionCollection;

// Runs the function list; on cmOK hands back the chosen function's display text (up to
// 1024 characters), its whole symbol name and its record, each when asked for. Returns
// the command that ended the dialog.
ushort RunFunctionListDialog(const char *title, const char *regularExpression, char *text, std::string *symbolName,
                             FunctionInfo **record);

// The List of Functions command: asks for a regular expression, lets the user pick a
// function and opens its source at its line.
void FunctionListCommand();
