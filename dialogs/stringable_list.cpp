/*
 * Shows a TStringable source in a list viewer: the range follows the source's count, and the text
 * comes from its getText. Dialog data carries the source pointer and the focused index. newList
 * replaces the source and deletes the former one, while update only rereads the count after the
 * source changed.
 */
#include "dialogs/stringable_list.h"

#include <cstring>

#include "tvision/keys.h"
#include "tvision/packed_data.h"

TStringableListBox::TStringableListBox(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar,
                                       TScrollBar *aVScrollBar, bool aCenter)
    : TListViewer(bounds, aNumCols, aHScrollBar, aVScrollBar), center(aCenter)
{
    // The list is empty until a source is set.
    setRange(0);
}

size_t TStringableListBox::dataSize() { return sizeof(TStringableListBoxRec); }

void TStringableListBox::getData(void *rec)
{
    TStringableListBoxRec record;
    std::memset(&record, 0, sizeof record); // no stray bytes between the fields
    record.source = items;
    record.focused = focused;
    WritePackedData(rec, record);
}

void TStringableListBox::setData(void *rec)
{
    auto record = ReadPackedData<TStringableListBoxRec>(rec);
    // Goes through newList, so a different previous source is deleted and the focus first moves to
    // item 0.
    newList(record.source);
    if (center)
        focusItemCentered(record.focused);
    else
        focusItemNum(record.focused);
    drawView();
}

void TStringableListBox::newList(TStringable *aSource)
{
    if (items != aSource)
        delete items;
    items = aSource;
    // A null source gives a range of 0.
    setRange(items ? int(items->getCount()) : 0);
    if (range > 0)
        focusItem(0);
    drawView();
}

void TStringableListBox::update()
{
    setRange(items ? int(items->getCount()) : 0);
    drawView();
}

void TStringableListBox::getText(char *dest, int item, int maxLen)
{
    if (maxLen < 0)
        maxLen = 0;
    if (items == nullptr) {
        *dest = 0;
        return;
    }
    items->getText(dest, unsigned(item), maxLen);
    // Terminated here whatever the source wrote, so dest needs maxLen + 1 bytes; a negative maxLen
    // counts as 0.
    dest[maxLen] = 0;
}

void TStringableListBox::handleEvent(TEvent &event)
{
    // Only when the source can mark items, Space toggles the focused item's mark and is consumed,
    // even on an empty list; otherwise the key goes to TListViewer.
    if (event.what == evKeyDown && event.keyDown.keyCode == kbSpace && items && items->canSelect()) {
        if (range > 0) {
            unsigned item = unsigned(focused);
            items->setSelected(item, !items->isSelected(item));
            drawView();
        }
        clearEvent(event);
        return;
    }
    TListViewer::handleEvent(event);
}
