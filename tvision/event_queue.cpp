/*
 * Pulls events from the back end and adds mouse timing to them. next shortens its wait so a
 * pending auto-repeat is not missed and passes mouse events through cookMouse. When the wait ends
 * empty while a button is held, next makes up an evMouseAuto. cookMouse records the last position,
 * shift state, held buttons and the first click of a possible double click.
 */
#include "tvision/event_queue.h"

#include <algorithm>

int TEventQueue::doubleDelay = 440;
int TEventQueue::repeatDelay = 440;
int TEventQueue::autoInterval = 55;

namespace {
constexpr uchar wheelButtons = mbButton4 | mbButton5;
}

TEventQueue::TEventQueue(TScreenBackend &backend) : backend_(&backend)
{
}

void TEventQueue::setBackend(TScreenBackend &b)
{
    backend_ = &b;
    heldButtons_ = 0;
    haveFirstClick_ = false;
}

bool TEventQueue::next(TEvent &event, int timeoutMs)
{
    int wait = timeoutMs;
    if (heldButtons_ != 0) {
        // Waits at most until the next auto event; a time already past gives 0, so the back end
        // does not block. For example, timeout -1 with 30 ms to go waits 30 ms.
        long long untilAuto = std::max(0LL, nextAuto_ - backend_->clockMs());
        if (wait < 0 || untilAuto < wait)
            wait = int(untilAuto);
    }
    TEvent raw;
    if (backend_->waitEvent(raw, wait)) {
        if (raw.what & evMouse)
            cookMouse(raw);
        event = raw;
        return true;
    }
    if (!autoRepeatDue())
        return false;
    event = TEvent();
    event.what = evMouseAuto;
    event.mouse = MouseEventType{lastWhere_, heldButtons_, false, lastControlKeyState_};
    // Later repeats come every autoInterval from now.
    nextAuto_ = backend_->clockMs() + autoInterval;
    return true;
}

void TEventQueue::cookMouse(TEvent &event)
{
    MouseEventType &mouse = event.mouse;
    mouse.doubleClick = false;
    lastWhere_ = mouse.where;
    lastControlKeyState_ = mouse.controlKeyState;
    if (event.what == evMouseDown && (mouse.buttons & wheelButtons))
        return;  // the wheel neither repeats nor double-clicks
    if (event.what != evMouseDown) {
        // Up and move events set the held buttons to what they report, with the wheel bits
        // dropped; an up with no buttons stops the repeats.
        heldButtons_ = mouse.buttons & ~wheelButtons;
        return;
    }
    long long now = backend_->clockMs();
    // Same buttons, same cell and within doubleDelay ms make a double click; clicks at 0 and 400
    // ms pair up, and a third click at 600 ms starts a new pair.
    mouse.doubleClick = haveFirstClick_ && mouse.buttons == firstClickButtons_ &&
                        mouse.where == firstClickWhere_ && now - firstClickTime_ <= doubleDelay;
    // The click after a double click starts a new pair.
    haveFirstClick_ = !mouse.doubleClick;
    firstClickButtons_ = mouse.buttons;
    firstClickWhere_ = mouse.where;
    firstClickTime_ = now;
    heldButtons_ = mouse.buttons;
    // The first evMouseAuto comes repeatDelay after the press.
    nextAuto_ = now + repeatDelay;
}
