#pragma once
// List viewers over a collection of strings. The list box shows the list it is given
// but does not own it: newList destroys the previous list, the destructor does not.
#include "tvision/list_viewer.h"

class TCollection;
class TSortedCollection;

// The data record of a list box.
struct TListBoxRec {
    TCollection *items;
    int selection;
};

class TListBox : public TListViewer {
public:
    TListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar);

    size_t dataSize() override;
    void getData(void *rec) override;
    void getText(char *dest, int item, int maxLen) override;
    // Destroys the current list and shows aList (may be null); item 0 gets the focus.
    virtual void newList(TCollection *aList);
    void setData(void *rec) override;
    TCollection *list() const { return items; }

protected:
    TCollection *items = nullptr;

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TListBox(StreamableInit);
    const char *streamableName() const override { return name; }
    void *read(ipstream &is) override;
};

// A list box over a sorted collection: typing moves the focus to the first item that
// begins with the characters typed so far (BackSpace takes one back).
class TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect &bounds, int aNumCols, TScrollBar *aScrollBar);

    // The search key of the typed text, as the collection's keyOf gives keys.
    virtual void *getKey(const char *s);
    void handleEvent(TEvent &event) override;
    void newList(TCollection *aList) override;
    TSortedCollection *list() const;

protected:
    // Characters matched so far minus one (-1: none).
    int searchPos = -1;
    ushort shiftState = 0;

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TSortedListBox(StreamableInit);
    const char *streamableName() const override { return name; }
    void *read(ipstream &is) override;
};
