#pragma once
// Dialogs built without coordinates: each control is wrapped in a layout object
// (TSView) that knows its size; objects combine into labelled controls and
// horizontal and vertical groups; a TSViewCol collects the top-level objects with
// placement codes, then sizes the dialog, places everything and inserts the views.
#include "tvision/collection.h"
#include "tvision/ttypes.h"

class TDialog;
class TGroup;
class TLabel;
class TView;

// Placement codes for TSViewCol::insert; values >= 0 are coordinates inside the
// dialog, frame included.
enum : int {
    xCentered = -1, yCentered = -1,
    xColumn2 = -2, yRow1 = -2,
    xRight = -3, yBottom = -3,
    xLeftOf = -4, yAbove = -4,
    xRightOf = -5, yBelow = -5,
    yRow2 = -6,
};

// TSView::flags: widen the object to the dialog's inner width when it is built.
constexpr unsigned stretchToDialog = 1;

// One layout object. Until its views are inserted into a dialog it owns them.
class TSView {
public:
    TSView();
    virtual ~TSView();
    TSView(const TSView &) = delete;
    TSView &operator=(const TSView &) = delete;

    // Places the view at (x, y) with the object's size and inserts it.
    virtual void insert(TDialog *dialog);
    virtual void setWidth(int w) { width = w; }
    // How many parts take a share of extra width.
    virtual int resizableCount() { return 1; }
    virtual void setGrowMode(uchar mode);

    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    // The gap kept to a reference object by the before and after codes.
    int hzSpacing;
    int veSpacing;
    unsigned flags = 0;
    TView *view = nullptr;

    static int defaultHzSpacing;
    static int defaultVeSpacing;

protected:
    // Inserts v, one of the object's views, at (ax, ay) with the given size. Once
    // its views are placed they belong to the dialog.
    void place(TDialog *dialog, TView *v, int ax, int ay, int w, int h);
    bool placed() const { return inserted; }

private:
    bool inserted = false;
};

// A text over (TSLabel) or left of (TSHzLabel) another object, linked to its view.
class TSLabel : public TSView {
public:
    TSLabel(const char *text, TSView *object);
    ~TSLabel() override;
    void insert(TDialog *dialog) override;
    void setWidth(int w) override;
    void setGrowMode(uchar mode) override;

    TSView *object;

private:
    int textWidth;
};

class TSHzLabel : public TSView {
public:
    TSHzLabel(const char *text, TSView *object, int gap = 1);
    ~TSHzLabel() override;
    void insert(TDialog *dialog) override;
    void setWidth(int w) override;
    void setGrowMode(uchar mode) override;

    TSView *object;

private:
    int labelWidth;
};

// Two objects side by side (TSHzGroup) or one over the other (TSVeGroup); the group
// owns both, and its view is the first object's.
class TSHzGroup : public TSView {
public:
    TSHzGroup(TSView *left, TSView *right, int gap = 1);
    ~TSHzGroup() override;
    void insert(TDialog *dialog) override;
    // Shares extra width by the parts' resizable counts; a group never shrinks.
    void setWidth(int w) override;
    int resizableCount() override;
    void setGrowMode(uchar mode) override;

    TSView *left;
    TSView *right;
    int gap;
};

class TSVeGroup : public TSView {
public:
    TSVeGroup(TSView *upper, TSView *lower, int gap = 1);
    ~TSVeGroup() override;
    void insert(TDialog *dialog) override;
    // The group and both parts take the width.
    void setWidth(int w) override;
    void setGrowMode(uchar mode) override;

    TSView *upper;
    TSView *lower;
    int gap;
};

struct TSViewItem {
    TSView *object;
    TSView *xReference;
    TSView *yReference;
};

// The top-level objects of one dialog. Destroying the collection destroys the
// layout objects, never a dialog it built.
class TSViewCol : public TNSCollection {
public:
    // A new empty dialog with the title.
    explicit TSViewCol(const char *title);
    // A dialog the caller made.
    explicit TSViewCol(TDialog *aDialog);
    ~TSViewCol() override;

    // x and y are coordinates or placement codes; the references serve the before
    // and after codes and must be inserted earlier.
    void insert(int ax, int ay, TSView *object, TSView *xReference = nullptr, TSView *yReference = nullptr);
    // Sizes the dialog, places and inserts every view; the dialog goes into owner
    // when one is given.
    TDialog *buildDialog(TGroup *owner = nullptr);
    TDialog *buildCenteredDialog(ushort helpContext);
    // Builds the dialog, runs it modally on the desktop with data (when given) and
    // destroys it; returns the command that ended it.
    ushort exec(void *data = nullptr, bool centered = true);

    TDialog *dialog;

protected:
    void freeItem(void *item) override;

private:
    // Items go in through the placing insert above; the collection's own stays inside.
    using TNSCollection::insert;

    bool built = false;
};

// Builders over lists ended by a null pointer. Groups nest from the first two
// objects outward; at least two objects are needed.
TSView *BuildHzGroup(TSView *a, TSView *b, ...);
TSView *BuildVeGroup(TSView *a, TSView *b, ...);
TSView *BuildHzGroupSep(int gap, TSView *a, TSView *b, ...);
// Bit 0x8000 of gap makes every part as wide as the widest.
TSView *BuildVeGroupSep(int gap, TSView *a, TSView *b, ...);
constexpr int sameWidthParts = 0x8000;
// One-column (or columns) buttons of automatic width under a label.
TSView *BuildLabeledRadioButtons(const char *label, ...);
TSView *BuildLabeledCheckBoxes(const char *label, ...);
TSView *BuildLabeledRadioButtonsCols(int columns, const char *label, ...);
TSView *BuildLabeledCheckBoxesCols(int columns, const char *label, ...);
// "O~K~" (default) and "Cancel" side by side, centred at the bottom.
void InsertOKCancelRow(TSViewCol *collection, int gap);
// The greatest width of the objects; SameWidth gives every one that width.
int MaxWidth(TSView *a, ...);
void SameWidth(TSView *a, ...);
