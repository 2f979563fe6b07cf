#pragma once
// Ready-made dialogs on top of the easy-dialog layout: a resizable dialog with a
// minimum size, the list-editing dialog TDialogAID and its builder, a list-box
// dialog, running a dialog with a data record, and the desktop's size.
#include <functional>

#include "tvision/dialog.h"

class TStringableListBox;

enum : ushort {
    cmListEditAdd = 0x2240,
    cmListEditDelete = 0x2241,
    cmListEditInsert = 0x2242,
    cmListEditOk = 0x2245,
    cmListEditCancel = 0x2246,
    cmListEditInfo = 0x2247,
    cmListEditBrowse = 0x2248,
    // Sent to a zoomable dialog, it zooms.
    cmDialogZoom = 0x2513,
};

// A dialog that can be resized and zoomed, never below the size it was built with.
class TGrowDialog : public TDialog {
public:
    TGrowDialog(const TRect &bounds, const char *aTitle);
    void sizeLimits(TPoint &min, TPoint &max) override;

    TPoint minSize;
};

// The same; cmDialogZoom zooms it.
class TGrowDialogZ : public TGrowDialog {
public:
    TGrowDialogZ(const TRect &bounds, const char *aTitle);
    void handleEvent(TEvent &event) override;
};

// Flags of BuildListEditDialog.
enum : unsigned {
    aidInsert = 1,        // an Insert button
    aidAssignment = 2,    // the Assignment radio buttons under the list
    aidOkWhenEmpty = 4,   // OK stays enabled when the list becomes empty
    aidInfo = 8,          // an Info button
    aidBrowse = 0x10,     // a Browse button
};

// A list-editing dialog: its buttons and keys call the owner's actions. Actions
// that change the list answer non-zero; OK and Cancel end the dialog only when
// their action is unset or answers non-zero.
class TDialogAID : public TGrowDialog {
public:
    TDialogAID(const TRect &bounds, const char *aTitle, unsigned aFlags);
    void handleEvent(TEvent &event) override;

    std::function<int()> addAction;
    std::function<int(int)> insertAction;
    std::function<int(int)> deleteAction;
    std::function<int()> okAction;
    std::function<int()> cancelAction;
    std::function<void(int)> infoAction;
    std::function<int()> browseAction;
    TStringableListBox *list = nullptr;
    unsigned flags;

private:
    bool listHasItems() const;
    void listChanged(int answer);
};

// The list-editing dialog, not yet run: a stringable list (rows + 1 high, width
// wide), the button rows under it. An x or y below 1 centres the dialog that way.
TDialogAID *BuildListEditDialog(int x, int y, const char *title, int rows, int width, unsigned flags);

// Flags of BuildListBoxDialog.
enum : unsigned {
    lbdStringable = 0x1000,  // a stringable list instead of a sorted list box
    lbdHScroll = 0x2000,     // a horizontal scroll bar (range 256) too
    lbdOkOnly = 0x4000,      // no Cancel button
};
TDialog *BuildListBoxDialog(int x, int y, const char *title, int rows, int width, unsigned flags);

// Runs the dialog modally on the desktop: data goes in when putData is set and comes
// back unless the dialog was cancelled. A dialog the application refuses is
// destroyed, dialog becomes null and the answer is cmCancel.
ushort RunDialog(TDialog *&dialog, void *data, bool putData);
// RunDialog that puts data in only while *setFirst is set, then clears it, so that a
// dialog run again keeps what the user left in it. The dialog is never destroyed, not
// even when it is not valid (the answer is then cmCancel, and *setFirst stays as it
// was, as the dialog did not run): the caller keeps it.
ushort ExecDialogWithData(TDialog *dialog, void *data, bool *setFirst);

// "~O~K" and "Cancel" on the last rows of a plain dialog, the free width split in
// three equal gaps.
void AddOKCancelButtons(TDialog *dialog);

int DesktopWidth();
int DesktopHeight();
void DesktopExtent(TRect &rect);

// Enables OK, Delete and Insert of the list-editing dialogs.
void EnableListEditCommands();
