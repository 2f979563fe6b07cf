#pragma once
// List boxes over collections whose items are offsets on a TItemStack: the item's
// text is found through the collection's itemAddress.
#include "tvision/list_box.h"

class TNoCaseSOSStringCollection;
class TSOSCol;

// A list box over a TSOSCol (set with newList or setData).
class TSOSListBox : public TListBox {
public:
    using TListBox::TListBox;
    // At most maxLen characters of the item's string; empty without a list.
    void getText(char *dest, int item, int maxLen) override;
    TSOSCol *list() const;
};

// A sorted list box over a TNoCaseSOSStringCollection with incremental search:
// typed characters look up the text typed so far without regard to case, '.' jumps
// behind the next dot of the focused item, Backspace takes a character back.
class TSOSSortedListBox : public TSortedListBox {
public:
    using TSortedListBox::TSortedListBox;
    void getText(char *dest, int item, int maxLen) override;
    void handleEvent(TEvent &event) override;
    TNoCaseSOSStringCollection *list() const;

private:
    // Builds the search text from the typed key into curString; false when the key
    // changes nothing.
    bool extendSearch(const TEvent &event, char *curString);
    // Focuses the item the search text finds when it agrees up to the search position.
    bool focusMatch(const char *curString);
};
