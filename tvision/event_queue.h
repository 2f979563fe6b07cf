#pragma once
// Cooks the raw input of a screen back end: key events pass through; mouse events get
// double clicks marked, and while a button is held evMouseAuto events are made up,
// the first after repeatDelay and then every autoInterval. Times come from the back
// end's clock.
#include "tvision/event.h"
#include "tvision/screen_backend.h"

class TEventQueue {
public:
    // Milliseconds; the classic eight and one timer ticks.
    static int doubleDelay;   // longest gap between the two clicks of a double click
    static int repeatDelay;   // from mouse-down to the first evMouseAuto
    static int autoInterval;  // between later evMouseAuto events

    explicit TEventQueue(TScreenBackend &backend);

    // The next key or mouse event, waiting up to timeoutMs (0: do not wait, -1: as long
    // as the back end waits). False when there is none.
    bool next(TEvent &event, int timeoutMs);
    // Reads from another back end from now on; held buttons and click history are dropped.
    void setBackend(TScreenBackend &b);

private:
    void cookMouse(TEvent &event);
    bool autoRepeatDue() const { return heldButtons_ != 0 && backend_->clockMs() >= nextAuto_; }

    TScreenBackend *backend_;
    uchar heldButtons_ = 0;
    TPoint lastWhere_;
    ushort lastControlKeyState_ = 0;
    long long nextAuto_ = 0;
    bool haveFirstClick_ = false;
    uchar firstClickButtons_ = 0;
    TPoint firstClickWhere_;
    long long firstClickTime_ = 0;
};
