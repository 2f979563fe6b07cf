#pragma once
// The "Environment options" dialog: screen mode, tab size, echo of engine commands and
// the dual display, taken straight into the settings the configuration file keeps.
#include "debugsupport/tabbing_controls.h"
#include "tvision/dialog.h"

class TPreferencesDialog : public TDialog {
public:
    // Built and filled from the current settings.
    TPreferencesDialog();
    void handleEvent(TEvent &event) override;

    // The mode chosen in the dialog (0 when "other" holds no number).
    ushort chosenMode() const;

    TTabbingRadioButtons *modeButtons;
    TTabbingInputLine *modeInput;
    TTabbingInputLine *tabSizeInput;
    TTabbingCheckBoxes *checkBoxes;
};

// The handler of the Preferences command.
void RunPreferences();
