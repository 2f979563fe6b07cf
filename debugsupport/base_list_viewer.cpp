/*
 * Owns its collection: shutDown and newList destroy it, while setList hands the old one back to
 * the caller. setList sets the range from the count and focuses item 0, which broadcasts
 * cmListItemFocused.
 */
#include "debugsupport/base_list_viewer.h"

#include "tvision/collection.h"
#include "tvision/group.h"

void TBaseListViewer::shutDown()
{
    TObject::destroy(list);
    list = nullptr;
    TListViewer::shutDown();
}

void TBaseListViewer::handleEvent(TEvent &event)
{
    TListViewer::handleEvent(event);
    // Enter is consumed while selected even when the list is empty, but selects only when range >
    // 0.
    if ((state & sfSelected) && event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
        if (range > 0)
            selectItem(focused);
        clearEvent(event);
    }
}

void TBaseListViewer::focusItem(int item)
{
    TListViewer::focusItem(item);
    message(owner, evBroadcast, cmListItemFocused, this);
}

void TBaseListViewer::newList(TNSCollection *aList)
{
    TObject::destroy(setList(aList));
}

TNSCollection *TBaseListViewer::setList(TNSCollection *aList)
{
    TNSCollection *previous = list;
    list = aList;
    setRange(list ? list->getCount() : 0);
    if (range > 0)
        focusItem(0);
    drawView();
    return previous;
}
