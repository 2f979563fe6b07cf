#pragma once
// Controls on which Enter moves to the next control like Tab, so that a dialog can be
// filled in from top to bottom with Enter. The radio buttons and check boxes also tell
// their owner about every change.
#include "tvision/check_boxes.h"
#include "tvision/group.h"
#include "tvision/input_line.h"
#include "tvision/radio_buttons.h"

// Broadcasts to the owner, with the control as the info pointer.
enum : ushort {
    cmRadioButtonsChanged = 504,
    cmCheckBoxesChanged = 505,
};

// Enter on the selected view becomes Tab, left for the owner to move the focus.
void TurnEnterIntoTab(TView *view, TEvent &event);

// Radio buttons or check boxes that move on with Enter and broadcast changedCommand
// to their owner after every press or move of the selection.
template <class Cluster, ushort changedCommand>
class TTabbingCluster : public Cluster {
public:
    TTabbingCluster(const TRect &bounds, TSItem *aStrings, bool aWideData = false)
        : Cluster(bounds, aStrings), wideData(aWideData)
    {
    }

    // 4 bytes with wideData, else 2.
    size_t dataSize() override { return wideData ? 4 : 2; }
    void handleEvent(TEvent &event) override
    {
        Cluster::handleEvent(event);
        TurnEnterIntoTab(this, event);
    }
    void press(int item) override
    {
        Cluster::press(item);
        announce();
    }
    void movedTo(int item) override
    {
        Cluster::movedTo(item);
        announce();
    }

    bool wideData;

private:
    void announce() { message(this->owner, evBroadcast, changedCommand, this); }
};

using TTabbingRadioButtons = TTabbingCluster<TRadioButtons, cmRadioButtonsChanged>;
using TTabbingCheckBoxes = TTabbingCluster<TCheckBoxes, cmCheckBoxesChanged>;

class TTabbingInputLine : public TInputLine {
public:
    TTabbingInputLine(const TRect &bounds, int aMaxLen, TValidator *aValid = nullptr, bool aTabOnEnter = false)
        : TInputLine(bounds, aMaxLen, aValid), tabOnEnter(aTabOnEnter)
    {
    }

    void handleEvent(TEvent &event) override;

    bool tabOnEnter;
};
