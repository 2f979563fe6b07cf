#include "debugsupport/tabbing_controls.h"

#include "tvision/group.h"

void TurnEnterIntoTab(TView *view, TEvent &event)
{
    if ((view->state & sfSelected) && event.what == evKeyDown && event.keyDown.keyCode == kbEnter)
        event.keyDown.keyCode = kbTab;
}

void TTabbingRadioButtons::handleEvent(TEvent &event)
{
    TRadioButtons::handleEvent(event);
    TurnEnterIntoTab(this, event);
}

void TTabbingRadioButtons::press(int item)
{
    TRadioButtons::press(item);
    message(owner, evBroadcast, cmRadioButtonsChanged, this);
}

void TTabbingRadioButtons::movedTo(int item)
{
    TRadioButtons::movedTo(item);
    message(owner, evBroadcast, cmRadioButtonsChanged, this);
}

void TTabbingCheckBoxes::handleEvent(TEvent &event)
{
    TCheckBoxes::handleEvent(event);
    TurnEnterIntoTab(this, event);
}

void TTabbingCheckBoxes::press(int item)
{
    TCheckBoxes::press(item);
    message(owner, evBroadcast, cmCheckBoxesChanged, this);
}

void TTabbingCheckBoxes::movedTo(int item)
{
    TCheckBoxes::movedTo(item);
    message(owner, evBroadcast, cmCheckBoxesChanged, this);
}

void TTabbingInputLine::handleEvent(TEvent &event)
{
    TInputLine::handleEvent(event);
    if (tabOnEnter)
        TurnEnterIntoTab(this, event);
}
