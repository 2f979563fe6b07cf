/*
 * Implements list boxes over a collection of C strings. TListBox sets the viewer's range from the
 * collection's count and hands item texts to the viewer. It exchanges the collection pointer and
 * the focused index through a packed TListBoxRec. TSortedListBox adds an incremental search: typed
 * characters grow a prefix, searchPos holds its length minus one, and the collection's search
 * locates the key. Any change of focus, loss of focus or new list ends the search. Streaming
 * restores neither the collection nor the position.
 */
#include "tvision/list_box.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "tvision/cp437.h"
#include "tvision/group.h"
#include "tvision/packed_data.h"
#include "tvision/sorted_collection.h"

TListBox::TListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aScrollBar)
{
    // Starts with no items; setRange(0) also gives the scroll bar an empty range.
    setRange(0);
}

size_t TListBox::dataSize() { return sizeof(TListBoxRec); }

void TListBox::getData(void *rec)
{
    TListBoxRec record;
    std::memset(&record, 0, sizeof record);  // no stray bytes between the fields
    record.items = items;
    record.selection = focused;
    WritePackedData(rec, record);
}

void TListBox::setData(void *rec)
{
    auto record = ReadPackedData<TListBoxRec>(rec);
    // newList destroys the current list unless it is the same pointer and focuses item 0;
    // focusItemNum then clamps the selection and does nothing on an empty list.
    newList(record.items);
    focusItemNum(record.selection);
    drawView();
}

void TListBox::getText(char *dest, int item, int maxLen)
{
    *dest = '\0';
    // A missing list or an out-of-range item gives an empty string.
    if (items == nullptr || item < 0 || item >= items->getCount())
        return;
    if (const char *text = static_cast<const char *>(items->at(item))) {
        // strncpy leaves dest unterminated when the text is maxLen characters or longer, so
        // dest[maxLen] is set; dest must hold maxLen + 1 bytes.
        std::strncpy(dest, text, size_t(maxLen));
        dest[maxLen] = '\0';
    }
}

void TListBox::newList(TCollection *aList)
{
    // Passing the current list again keeps it alive rather than destroying what is about to be
    // shown.
    if (items != aList)
        TObject::destroy(items);
    items = aList;
    setRange(aList ? aList->getCount() : 0);
    if (range > 0)
        focusItem(0);
    drawView();
}

TSortedListBox::TSortedListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar)
    : TListBox(bounds, aNumCols, aScrollBar)
{
    // The cursor marks the search position, one column in, before anything is typed.
    showCursor();
    setCursor(1, 0);
}

TSortedCollection *TSortedListBox::list() const { return static_cast<TSortedCollection *>(items); }

void *TSortedListBox::getKey(const char *s) { return const_cast<char *>(s); }

void TSortedListBox::newList(TCollection *aList)
{
    TListBox::newList(aList);
    searchPos = -1;
}

namespace {
// The first n characters agree, letters compared without case.
bool samePrefix(const char *a, const char *b, int n)
{
    // Stops at a NUL in a, which by then also matched in b; e.g. "ab" and "AB" with n = 5 give
    // true at index 2.
    for (int i = 0; i < n; ++i) {
        if (cp437ToUpper(uchar(a[i])) != cp437ToUpper(uchar(b[i])))
            return false;
        if (a[i] == '\0')
            break;
    }
    return true;
}
} // namespace

void TSortedListBox::handleEvent(TEvent &event)
{
    int oldValue = focused;
    TListBox::handleEvent(event);
    // A focus move made by the base class (arrows, mouse) or the loss of focus ends any search in
    // progress.
    if (oldValue != focused || (event.what == evBroadcast && event.message.command == cmReleasedFocus))
        searchPos = -1;
    if (event.what != evKeyDown || list() == nullptr)
        return;
    bool backSpace = event.keyDown.keyCode == kbBackSpace;
    // Control characters other than BackSpace are not search input.
    if (!backSpace && event.keyDown.charCode < ' ')
        return;

    constexpr int maxSearch = 255;
    char curString[maxSearch + 2] = "";
    int value = focused;
    // The focused item's text is the starting string, and a typed character overwrites it at
    // searchPos; e.g. with "ap" matched on "apple", typing 'r' gives "apr".
    if (value < range)
        getText(curString, value, maxSearch);
    int oldPos = searchPos;
    if (backSpace) {
        if (searchPos == -1)
            return;
        // Cuts at the last matched character; e.g. searchPos 2 on "apple" leaves "ap" and
        // searchPos 1.
        curString[searchPos] = '\0';
        --searchPos;
        if (searchPos == -1)
            shiftState = event.keyDown.shiftState;
    } else {
        // At most maxSearch - 1 characters are matched, so curString[searchPos + 1] stays inside
        // the buffer.
        if (searchPos >= maxSearch - 1)
            return;
        ++searchPos;
        if (searchPos == 0)
            shiftState = event.keyDown.shiftState & kbShift;
        curString[searchPos] = char(event.keyDown.charCode);
        curString[searchPos + 1] = '\0';
    }
    ccIndex found = 0;
    list()->search(getKey(curString), found);
    // An index past the range leaves nothing to move to, so the previous search position is
    // restored.
    if (found < range) {
        char newString[maxSearch + 2];
        getText(newString, found, maxSearch);
        // The found item must really begin with the typed characters, case aside; otherwise the
        // keystroke is dropped from the search.
        if (samePrefix(curString, newString, searchPos + 1)) {
            if (found != oldValue) {
                focusItem(found);
                drawView();
            }
            // The cursor follows the matched characters.
            const int rows = std::max(size.y, 1);
            // Items fill columns top to bottom, so the column is (focused - topItem) / rows, each
            // size.x / numCols + 1 wide; e.g. 20x5, 2 columns, offset 7: x 11, row 2.
            int column = (focused - topItem) / rows * (size.x / numCols + 1);
            setCursor(column + 1 + searchPos + 1, (focused - topItem) % rows);
        } else {
            searchPos = oldPos;
        }
    } else {
        searchPos = oldPos;
    }
    // A letter is consumed even when it matched nothing; other unmatched characters pass on to
    // other views.
    if (searchPos != oldPos || (cp437CharClass(event.keyDown.charCode) & cpcLetter))
        clearEvent(event);
}

// ----- streaming -----

const char *const TListBox::name = "TListBox";
const char *const TSortedListBox::name = "TSortedListBox";

TStreamable *TListBox::build() { return new TListBox(streamableInit); }
TStreamable *TSortedListBox::build() { return new TSortedListBox(streamableInit); }

TListBox::TListBox(StreamableInit) : TListViewer(streamableInit) {}
TSortedListBox::TSortedListBox(StreamableInit) : TListBox(streamableInit) {}

// The list is not the box's own, so it is not written: the copy starts empty until it
// is given one (newList, setData).
void *TListBox::read(ipstream &is)
{
    TListViewer::read(is);
    // The stream's range and positions describe a list that is not restored, so they are reset.
    range = topItem = focused = 0;
    return this;
}

void *TSortedListBox::read(ipstream &is)
{
    TListBox::read(is);
    // A box that was read starts with no search in progress.
    searchPos = -1;
    shiftState = 0;
    return this;
}
