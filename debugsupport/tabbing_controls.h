#pragma once
// Controls on which Enter moves to the next control like Tab, so that a dialog can be
// filled in from top to bottom with Enter. The radio buttons and check boxes also tell
// their owner about every change.
#include "tvision/check_boxes.h"
#include "tvision/input_line.h"
#include "tvision/radio_buttons.h"

// Broadcasts to the owner, with the control as the info pointer.
enum : ushort {
    cmRadioButtonsChanged = 504,
    cmCheckBoxesChanged = 505,
};

// Enter on the selected view becomes Tab, left for the owner to move the focus.
void TurnEnterIntoTab(TView *view, TEvent &event);

class TTabbingRadioButtons : public TRadioButtons {
public:
    TTabbingRadioButtons(const TRect &bounds, TSItem *aStrings, bool aWideData = false)
        : TRadioButtons(bounds, aStrings), wideData(aWideData)
    {
    }

    // 4 bytes with wideData, else 2.
    ushort dataSize() override { return wideData ? 4 : 2; }
    void handleEvent(TEvent &event) override;
    void press(int item) override;
    void movedTo(int item) override;

    bool wideData;
};

class TTabbingCheckBoxes : public TCheckBoxes {
public:
    TTabbingCheckBoxes(const TRect &bounds, TSItem *aStrings, bool aWideData = false)
        : TCheckBoxes(bounds, aStrings), wideData(aWideData)
    {
    }

    ushort dataSize() override { return wideData ? 4 : 2; }
    void handleEvent(TEvent &event) override;
    void press(int item) override;
    void movedTo(int item) override;

    bool wideData;
};

class TTabbingInputLine : public TInputLine {
public:
    TTabbingInputLine(const TRect &bounds, int aMaxLen, TValidator *aValid = nullptr, bool aTabOnEnter = false)
        : TInputLine(bounds, aMaxLen, aValid), tabOnEnter(aTabOnEnter)
    {
    }

    void handleEvent(TEvent &event) override;

    bool tabOnEnter;
};
