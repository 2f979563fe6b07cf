/*
 * Builds the layout objects for the single controls of an easy dialog. Each constructor creates
 * its Turbo Vision view, and any history list or scroll bars, at a placeholder size. It then
 * records in width and height the room the object takes. Later, insert hands each view to place at
 * the object's x and y. Texts are translated first and measured as shown. A history list or scroll
 * bar that is never placed is destroyed with its object. Radio buttons can switch other objects'
 * views on and off through one bit mask per item, reapplied whenever the choice or data changes.
 */
#include "dialogs/easy_dialog_controls.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/piped_input_line.h"
#include "dialogs/sos_list_boxes.h"
#include "dialogs/stringable_list.h"
#include "tvision/button_ref.h"
#include "tvision/check_boxes.h"
#include "tvision/dialog.h"
#include "tvision/history.h"
#include "tvision/input_line.h"
#include "tvision/list_box.h"
#include "tvision/packed_data.h"
#include "tvision/radio_buttons.h"
#include "tvision/scroll_bar.h"
#include "tvision/static_text.h"
#include "tvision/translation.h"
#include "tvision/util.h"

namespace {

// The widest line (a leading 0x03 centring mark not counted) and the line count.
TPoint textExtent(const std::string &text)
{
    // Worked example: "Ok\nCancel" gives {6, 2}. An empty text still counts as one line of width
    // 0, giving {0, 1}.
    TPoint extent{0, 0};
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        // When no newline follows, a length of npos takes the rest of the text, so the last line
        // is measured too.
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line[0] == '\x03')
            line.erase(0, 1);
        extent.x = std::max(extent.x, int(line.size()));
        ++extent.y;
        if (end == std::string::npos)
            return extent;
        // A trailing newline starts one more, empty, line: "ab\n" gives {2, 2}.
        start = end + 1;
    }
}

// The rows a static text of that width fills when it wraps the text.
int wrappedRows(const std::string &s, int width)
{
    // Each wrapLine call consumes one row and returns where the next row starts, so the loop
    // counts calls. The width is kept at least 1.
    int rows = 0;
    bool centering = false;
    for (int p = 0; p < int(s.size()); ++rows)
        p = TStaticText::wrapLine(s, p, std::max(width, 1), centering).next;
    // An empty string runs no loop yet still takes one row.
    return std::max(rows, 1);
}

// The factory TSInputLine uses when the caller gives none.
TInputLine *plainInputLine(const TRect &bounds, int maxLen) { return new TInputLine(bounds, maxLen); }

// A list box that puts the focused item in the middle of the view when its data is set.
template <class Base>
class TCenteredList : public Base {
public:
    TCenteredList(const TRect &bounds, int columns, TScrollBar *vBar) : Base(bounds, columns, vBar) {}
    // The base sets the list and selection first, so the centring below works on the new items.
    void setData(void *rec) override
    {
        Base::setData(rec);
        this->focusItemCentered(ReadPackedData<TListBoxRec>(rec).selection);
    }
};

template <class List>
TListViewer *makeCenteredList(const TRect &bounds, int columns, TScrollBar *hBar, TScrollBar *vBar)
{
    // The base constructor takes only the vertical bar, so the horizontal one is attached
    // afterwards.
    auto *list = new TCenteredList<List>(bounds, columns, vBar);
    list->hScrollBar = hBar;
    return list;
}

TListViewer *makeStringableList(const TRect &bounds, int columns, TScrollBar *hBar, TScrollBar *vBar)
{
    // This list box takes both bars itself and is not wrapped in TCenteredList.
    return new TStringableListBox(bounds, columns, hBar, vBar, true);
}

// Radio buttons that enable and disable other views by the chosen item.
class TEnablingRadioButtons : public TRadioButtons32 {
public:
    using TRadioButtons32::TRadioButtons32;

    // Click, keyboard movement and setData each end in applyMasks, so the other views follow the
    // choice however it is made.
    void press(int item) override
    {
        TRadioButtons32::press(item);
        applyMasks();
    }
    void movedTo(int item) override
    {
        TRadioButtons32::movedTo(item);
        applyMasks();
    }
    void setData(void *rec) override
    {
        TRadioButtons32::setData(rec);
        applyMasks();
    }
    void applyMasks()
    {
        // With no masks set, the views are left as they are.
        if (masks.empty())
            return;
        // Example: with masks {1, 2} and item 1 chosen, views[0] is disabled and views[1] enabled.
        // A value past the masks disables them all.
        uint32_t mask = value < masks.size() ? masks[value] : 0;
        for (size_t i = 0; i < views.size(); ++i)
            views[i]->setState(sfDisabled, !(mask & (1u << i)));
    }

    // One mask per item; bit i of a mask belongs to views[i].
    std::vector<uint32_t> masks;
    std::vector<TView *> views;
};

template <class Cluster>
TView *makeCluster(TSItem *items, int width, int columns, int &outWidth, int &outHeight)
{
    // The cluster is built at 1x1; only its computed size matters until insert places it.
    auto *cluster = new Cluster(TRect(0, 0, 1, 1), items);
    int count = int(cluster->strings.size());
    columns = std::max(columns, 1);
    // Rows are rounded up. With 5 items in 2 columns there are 3 rows: column 0 holds items 0-2
    // and column 1 holds items 3-4.
    int rows = count / columns + (count % columns ? 1 : 0);
    // Any negative width is worked out from the items. Example: columns whose widest items are 5
    // and 7 give 11 + 13 = 24.
    if (width < 0) {
        width = 0;
        for (int c = 0; c * rows < count; ++c) {
            int widest = 0;
            for (int i = c * rows; i < std::min(count, (c + 1) * rows); ++i)
                widest = std::max(widest, cstrlen(cluster->strings[size_t(i)].c_str()));
            width += widest + 6;
        }
    }
    // These write straight into the caller's width and height.
    outWidth = width;
    outHeight = rows;
    return cluster;
}

} // namespace

// ---- Static text

TSStaticText::TSStaticText(const char *text)
{
    // Translating first makes the measured size match the text actually shown.
    const char *shown = TTranslation::translate(text);
    TPoint extent = textExtent(shown);
    width = extent.x;
    height = extent.y;
    view = new TStaticText(TRect(0, 0, width, height), shown);
}

TSStaticText::TSStaticText(const char *text, int aWidth)
{
    const char *shown = TTranslation::translate(text);
    width = aWidth;
    // Only the height comes from the text; wrapping happens at the given width.
    height = wrappedRows(shown, aWidth);
    view = new TStaticText(TRect(0, 0, width, height), shown);
}

// ---- Input lines

TSInputLine::TSInputLine(int maxLen, int aWidth, ushort historyId, TSInputLineFactory factory)
    : TSInputLine((factory ? factory : plainInputLine)(TRect(0, 0, 1, 1), maxLen), maxLen + 1, aWidth, historyId)
{
}

// Example: maxLen 20 with no width and a history gives width 21 + 3 = 24, split as a line of 21
// and a history of 3. With width 30, the line gets 27.
TSInputLine::TSInputLine(TInputLine *line, int defaultWidth, int aWidth, ushort historyId)
{
    view = line;
    height = 1;
    width = aWidth > 0 ? aWidth : defaultWidth;
    if (historyId) {
        history = new THistory(TRect(0, 0, 3, 1), line, historyId);
        if (aWidth <= 0)
            width += 3;
    }
}

TSInputLine::~TSInputLine()
{
    // Once placed, the history is left to the dialog; only an unplaced one is destroyed here.
    if (history && !placed())
        TObject::destroy(history);
}

void TSInputLine::insert(TDialog *dialog)
{
    place(dialog, view, x, y, history ? width - 3 : width, 1);
    if (history)
        place(dialog, history, x + width - 3, y, 3, 1);
}

void TSInputLine::setGrowMode(uchar mode)
{
    // The history takes the same grow mode, so it stays beside the line when the dialog resizes.
    TSView::setGrowMode(mode);
    if (history)
        history->growMode = mode;
}

TSInputLinePiped::TSInputLinePiped(int maxLen, int aWidth, ushort historyId, uint32_t pipedFlags)
    : TSInputLine(new TInputLinePiped(TRect(0, 0, 1, 1), maxLen, pipedFlags), maxLen + 2, aWidth, historyId)
{
}

// ---- Buttons

TSButton::TSButton(const char *title, ushort command, uchar buttonFlags)
{
    const char *shown = TTranslation::translate(title);
    // The view is one column wider than the object's width; insert makes up for it by starting one
    // column to the left.
    take(new TButton(TRect(0, 0, cstrlen(shown) + 4, 2), shown, command, buttonFlags), shown);
}

TSButton::TSButton(const char *title, ushort command, uchar buttonFlags, TButtonCallBack callBack, void *data)
    : TSButton(title, command, buttonFlags)
{
    // The callback is set on the button that the delegated constructor made.
    static_cast<TButton *>(view)->setCallBack(callBack, data);
}

void TSButton::take(TButton *button, const char *shownTitle)
{
    // Example: a title of "~O~k" counts 2, so width 5, placed at x - 1 with width 6.
    width = cstrlen(shownTitle) + 3;
    height = 2;
    view = button;
    view->growMode = gfGrowAll;
}

void TSButton::insert(TDialog *dialog) { place(dialog, view, x - 1, y, width + 1, height); }

TSButtonRef::TSButtonRef(const char *title, ushort command, uchar buttonFlags)
{
    const char *shown = TTranslation::translate(title);
    take(new TButtonRef(TRect(0, 0, cstrlen(shown) + 4, 2), shown, command, buttonFlags), shown);
}

// ---- Lists

TSListBox::TSListBox(int aWidth, int aHeight, unsigned scrollBars, int columns, int hRange, TSListFactory factory)
{
    width = aWidth;
    height = aHeight;
    if (scrollBars & tsVScroll)
        vScrollBar = new TScrollBar(TRect(0, 0, 1, 2));
    if (scrollBars & tsHScroll) {
        hScrollBar = new TScrollBar(TRect(0, 0, 2, 1));
        // A horizontal range is set only when positive; otherwise the bar keeps its default.
        if (hRange > 0)
            hScrollBar->setRange(0, hRange);
    }
    // Each bar takes one column or row from the list, at least 1 remaining. Example: 30x10 with
    // both bars gives a 29x9 list.
    TRect bounds(0, 0, std::max(1, width - (vScrollBar ? 1 : 0)), std::max(1, height - (hScrollBar ? 1 : 0)));
    view = (factory ? factory : makeCenteredList<TListBox>)(bounds, columns, hScrollBar, vScrollBar);
}

TSListBox::~TSListBox()
{
    // Bars that were placed are left to the dialog.
    for (TScrollBar *bar : {hScrollBar, vScrollBar})
        if (bar && !placed())
            TObject::destroy(bar);
}

void TSListBox::insert(TDialog *dialog)
{
    // The bars run along the list's right and bottom edges, leaving the corner cell empty.
    int listWidth = width - (vScrollBar ? 1 : 0);
    int listHeight = height - (hScrollBar ? 1 : 0);
    place(dialog, view, x, y, listWidth, listHeight);
    if (vScrollBar)
        place(dialog, vScrollBar, x + listWidth, y, 1, listHeight);
    if (hScrollBar)
        place(dialog, hScrollBar, x, y + listHeight, listWidth, 1);
}

void TSListBox::setGrowMode(uchar mode)
{
    TSView::setGrowMode(mode);
    for (TScrollBar *bar : {hScrollBar, vScrollBar})
        if (bar)
            bar->growMode = mode;
}

TSSortedListBox::TSSortedListBox(int aWidth, int aHeight, unsigned scrollBars, int columns, int hRange)
    : TSListBox(aWidth, aHeight, scrollBars, columns, hRange, makeCenteredList<TSortedListBox>)
{
}

TSSOSSortedListBox::TSSOSSortedListBox(int aWidth, int aHeight, unsigned scrollBars, int columns, int hRange)
    : TSListBox(aWidth, aHeight, scrollBars, columns, hRange, makeCenteredList<TSOSSortedListBox>)
{
}

TSStringableListBox::TSStringableListBox(int aWidth, int aHeight, unsigned scrollBars, int columns, int hRange)
    : TSListBox(aWidth, aHeight, scrollBars, columns, hRange, makeStringableList)
{
}

// ---- Clusters

TSRadioButtons::TSRadioButtons(TSItem *items, int aWidth, int columns)
{
    view = makeCluster<TEnablingRadioButtons>(items, aWidth, columns, width, height);
}

void TSRadioButtons::setEnableMasks(const uint32_t *masks, TSView **objects, int count)
{
    auto *buttons = static_cast<TEnablingRadioButtons *>(view);
    // Exactly one mask per item is copied, so masks must hold at least as many entries as there
    // are items.
    buttons->masks.assign(masks, masks + buttons->strings.size());
    buttons->views.clear();
    for (int i = 0; i < count; ++i)
        buttons->views.push_back(objects[i]->view);
    // Applied at once, so the views match the item chosen now.
    buttons->applyMasks();
}

TSCheckBoxes::TSCheckBoxes(TSItem *items, int aWidth, int columns)
{
    view = makeCluster<TCheckBoxes32>(items, aWidth, columns, width, height);
}
