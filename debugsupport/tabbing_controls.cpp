/*
 * Enter becomes Tab only after the input line has handled the key, and only when tabOnEnter is
 * set.
 */
#include "debugsupport/tabbing_controls.h"

void TurnEnterIntoTab(TView *view, TEvent &event)
{
    if ((view->state & sfSelected) && event.what == evKeyDown && event.keyDown.keyCode == kbEnter)
        event.keyDown.keyCode = kbTab;
}

void TTabbingInputLine::handleEvent(TEvent &event)
{
    TInputLine::handleEvent(event);
    if (tabOnEnter)
        TurnEnterIntoTab(this, event);
}
