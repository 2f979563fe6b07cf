#pragma once
// A small list of words popped up next to the cursor; the user picks one.
#include "tvision/group.h"
#include "tvision/list_box.h"

// The list: a sorted list box that closes on a character that cannot continue a
// word, remembering that character.
class TCompletionBox : public TSortedListBox {
public:
    TCompletionBox(const TRect &bounds, TScrollBar *scrollBar) : TSortedListBox(bounds, 1, scrollBar) {}

    void draw() override;
    void handleEvent(TEvent &event) override;
    // Opens the list as if `typed` characters of the focused word had been typed.
    void startWithPrefix(int typed);

    char closingChar = 0; // 0: closed without one
    bool searchPending = false;
};

// A frameless group, executed like a dialog, in the dialog colours.
class TNoFrame : public TGroup {
public:
    using TGroup::TGroup;
    TPalette &getPalette() const override;
    // Sets the cursor to a position given in the owner's co-ordinates.
    virtual void setCursorFromOwner(int x, int y);
};

enum : unsigned {
    complNoClosingChar = 1, // the character that closed the list is not appended
};

// Where a list of `count` words, the longest `longest` characters, goes for the
// position x, y: below the line y when it fits or y is in the upper half of the
// desktop, else above it; never wider than the desktop.
TRect completionBounds(int x, int y, int count, int longest);

// words: candidates separated by the separator text (overwritten while the list is
// open, put back before returning); x, y: desktop co-ordinates the list belongs
// below (or above). A new heap string (delete[]) with the chosen word, or null.
char *ChooseCompletion(char *words, const char *separator, int x, int y, unsigned flags);
