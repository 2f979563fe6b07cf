#pragma once
// Layout objects of the single controls of an easy dialog. Texts are translated;
// their length is counted without the ~ hot-key markers.
#include <cstdint>

#include "dialogs/easy_dialog.h"
#include "tvision/button.h"

class TInputLine;
class THistory;
class TListViewer;
class TRect;
class TScrollBar;
struct TSItem;

class TSStaticText : public TSView {
public:
    // As wide as the longest line, one row per line.
    explicit TSStaticText(const char *text);
    // The given width, as many rows as the wrapped text needs.
    TSStaticText(const char *text, int width);
};

using TSInputLineFactory = TInputLine *(*)(const TRect &bounds, int maxLen);

// An input line, with a history list when historyId is not 0. width 0 takes
// maxLen + 1; with a history the line is 3 narrower than the given width, or the
// object grows by 3 when no width was given.
class TSInputLine : public TSView {
public:
    explicit TSInputLine(int maxLen, int width = 0, ushort historyId = 0, TSInputLineFactory factory = nullptr);
    ~TSInputLine() override;
    void insert(TDialog *dialog) override;
    void setGrowMode(uchar mode) override;

    THistory *history = nullptr;

protected:
    TSInputLine(TInputLine *line, int defaultWidth, int width, ushort historyId);
};

// The same with a TInputLinePiped; width 0 takes maxLen + 2.
class TSInputLinePiped : public TSInputLine {
public:
    explicit TSInputLinePiped(int maxLen, int width = 0, ushort historyId = 0, uint32_t pipedFlags = 0);
};

// A button: title length + 3 wide, 2 high, moving with the dialog's lower right corner.
// With a callback the button calls it when pressed instead of sending its command.
class TSButton : public TSView {
public:
    TSButton(const char *title, ushort command, uchar buttonFlags = 0);
    TSButton(const char *title, ushort command, uchar buttonFlags, TButtonCallBack callBack, void *data = nullptr);
    void insert(TDialog *dialog) override;

protected:
    // Sizes the object for the (translated) title and takes the button as its view.
    void take(TButton *button, const char *shownTitle);
    TSButton() = default;
};

// The same with a TButtonRef: the translated title is shown in place, not copied.
class TSButtonRef : public TSButton {
public:
    TSButtonRef(const char *title, ushort command, uchar buttonFlags = 0);
};

// Scroll bars of a list object.
constexpr unsigned tsVScroll = 1;
constexpr unsigned tsHScroll = 2;

using TSListFactory = TListViewer *(*)(const TRect &bounds, int columns, TScrollBar *hBar, TScrollBar *vBar);

// A list of the given size, scroll bars included. The default list is a TListBox
// that centres its focused item when its data is set.
class TSListBox : public TSView {
public:
    TSListBox(int width, int height, unsigned scrollBars, int columns = 1, int hRange = 0,
              TSListFactory factory = nullptr);
    ~TSListBox() override;
    void insert(TDialog *dialog) override;
    void setGrowMode(uchar mode) override;

    TScrollBar *hScrollBar = nullptr;
    TScrollBar *vScrollBar = nullptr;
};

class TSSortedListBox : public TSListBox {
public:
    TSSortedListBox(int width, int height, unsigned scrollBars, int columns = 1, int hRange = 0);
};

// A TSOSSortedListBox: its incremental search starts afresh whenever its data is set.
class TSSOSSortedListBox : public TSListBox {
public:
    TSSOSSortedListBox(int width, int height, unsigned scrollBars, int columns = 1, int hRange = 0);
};

class TSStringableListBox : public TSListBox {
public:
    TSStringableListBox(int width, int height, unsigned scrollBars, int columns = 1, int hRange = 0);
};

// Radio buttons and check boxes (32-bit values) in columns filled top to bottom;
// width -1 sums the widest item + 6 of each column.
class TSRadioButtons : public TSView {
public:
    TSRadioButtons(TSItem *items, int width = -1, int columns = 1);
    // One mask per item: while item k is chosen, the view of objects[i] is enabled
    // when bit i of masks[k] is set and disabled otherwise.
    void setEnableMasks(const uint32_t *masks, TSView **objects, int count);
};

class TSCheckBoxes : public TSView {
public:
    TSCheckBoxes(TSItem *items, int width = -1, int columns = 1);
};
