/*
 * Supplies item text to list boxes over stack-backed collections and adds incremental search to
 * the sorted one. handleEvent lets TListBox move the focus first and resets the search whenever
 * the focus changed. For printable keys and Backspace it copies the focused item's text, lets
 * extendSearch edit it around searchPos, and keeps the new position only when focusMatch finds an
 * item that agrees up to it. searchPos is the index of the last matched character, and -1 means
 * nothing is matched.
 */
#include "dialogs/sos_list_boxes.h"

#include <cstring>

#include "dialogs/sos_collections.h"
#include "tvision/cp437.h"

namespace {

constexpr int maxSearch = 255;

// At most maxLen characters of the item's string, terminated; empty without a list.
template <class Collection>
void copyItemText(Collection *list, char *dest, int item, int maxLen)
{
    *dest = '\0';
    if (list) {
        std::strncpy(dest, list->itemAddress(list->at(item)), size_t(maxLen));
        // strncpy leaves dest unterminated when the string reaches maxLen characters, so dest
        // needs maxLen + 1 bytes.
        dest[maxLen] = '\0';
    }
}

} // namespace

// ----- TSOSListBox -----

TSOSCol *TSOSListBox::list() const { return static_cast<TSOSCol *>(items); }

void TSOSListBox::getText(char *dest, int item, int maxLen) { copyItemText(list(), dest, item, maxLen); }

// ----- TSOSSortedListBox -----

TNoCaseSOSStringCollection *TSOSSortedListBox::list() const
{
    return static_cast<TNoCaseSOSStringCollection *>(items);
}

void TSOSSortedListBox::getText(char *dest, int item, int maxLen) { copyItemText(list(), dest, item, maxLen); }

bool TSOSSortedListBox::extendSearch(const TEvent &event, char *curString)
{
    if (event.keyDown.keyCode == kbBackSpace) {
        if (searchPos == -1)
            return false;
        // Cuts the last matched character and steps back; from searchPos 0 this leaves -1 and an
        // empty match.
        curString[searchPos--] = '\0';
        return true;
    }
    const char typed = char(event.keyDown.charCode);
    if (typed == '.') {
        // The match jumps to the next dot at or after the last matched character, for example to
        // index 6 in "readme.txt" from searchPos 2.
        const char *dot = std::strchr(curString + (searchPos < 0 ? 0 : searchPos), '.');
        if (dot) {
            searchPos = int(dot - curString);
        } else if (searchPos == -1) {
            std::strcpy(curString, ".");
            searchPos = 0;
        }
    } else {
        // At most maxSearch characters can be matched, which keeps the terminator inside
        // curString.
        if (searchPos >= maxSearch - 1)
            return false;
        curString[++searchPos] = typed;
    }
    // Everything after the match is dropped, so curString holds only the typed prefix.
    curString[searchPos + 1] = '\0';
    return true;
}

bool TSOSSortedListBox::focusMatch(const char *curString)
{
    ccIndex found = 0;
    list()->search(curString, found);
    // search yields an insertion point even without a match, and a point past the end leaves no
    // candidate.
    if (found >= list()->getCount())
        return false;
    char foundText[maxSearch + 2];
    // Only the first searchPos + 1 characters of the found item are taken, so they must equal the
    // prefix without regard to case.
    getText(foundText, found, searchPos + 1);
    if (compareNoCase(foundText, curString) != 0)
        return false;
    if (found != focused) {
        focusItem(found);
        drawView();
    }
    // The cursor goes behind the matched characters.
    int column = (focused - topItem) / size.y * (size.x / numCols + 1);
    setCursor(column + 1 + searchPos + 1, (focused - topItem) % size.y);
    return true;
}

void TSOSSortedListBox::handleEvent(TEvent &event)
{
    const int oldValue = focused;
    TListBox::handleEvent(event);
    if (focused != oldValue)
        searchPos = -1;
    // Enter gets only the list box's own handling, and without a list there is nothing to search.
    if (event.what != evKeyDown || event.keyDown.keyCode == kbEnter || !list())
        return;
    const bool backSpace = event.keyDown.keyCode == kbBackSpace;
    if (!backSpace && event.keyDown.charCode < ' ')
        return;

    char curString[maxSearch + 2] = "";
    if (focused < range)
        getText(curString, focused, maxSearch);
    const int oldPos = searchPos;
    if (!extendSearch(event, curString))
        return;
    if (!focusMatch(curString))
        searchPos = oldPos;
    // The key is consumed when the match moved, or when it is a letter, so unmatched letters do
    // not reach other views.
    if (searchPos != oldPos || (cp437CharClass(event.keyDown.charCode) & cpcLetter))
        clearEvent(event);
}
