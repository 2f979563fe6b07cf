/*
 * Builds and runs the environment options dialog. The constructor makes radio buttons for thirteen
 * screen modes, an input line for any other mode number, a tab size line and two check boxes, and
 * fills them from the current screen mode, the editor's default tab size, verboseGdb and
 * useDualDisplay. handleEvent lets the mode input take the focus only while "other" is chosen, and
 * chosenMode turns the choice back into a mode value. RunPreferences shows the dialog until it is
 * cancelled or the screen really runs in the chosen mode; each OK stores the settings first.
 */
#include "debugger/views/preferences_dialog.h"

#include "debugger/views/control_helpers.h"
#include "debugger/front_end_hooks.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/session_state.h"
#include "debugsupport/fit_button.h"
#include "mainsrc/text/editor_text.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/label.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/screen.h"
#include "tvision/validator.h"

#include <cstdio>
#include <cstring>

namespace {

// The index of "other" among the radio buttons; its label is the only one that is translated.
constexpr int otherMode = 6;
constexpr int modeCount = 13;



} // namespace

TPreferencesDialog::TPreferencesDialog()
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(0, 0, 65, 17), TranslateText("Environment options"))
{
    options |= ofCentered;
    TSItem *modes = nullptr;
    const char *names[modeCount] = {"8~0~x25", "80x~2~8", "~8~0x35", "80x~4~0", "80x4~3~", "80x~5~0", "other",
                                    "80x30",   "80x34",   "90x30",   "90x34",   "94x30",   "94x34"};
    // The list is built from the last name back, so that the chained items come out in the order
    // of names.
    for (int i = modeCount - 1; i >= 0; --i)
        modes = new TSItem(i == otherMode ? TranslateText(names[i]) : names[i], modes);
    modeButtons = new TTabbingRadioButtons(TRect(2, 2, 22, 15), modes);
    insert(modeButtons);
    const char *modeLabel = TranslateText("~S~creen mode");
    insert(new TLabel(TRect(2, 1, 2 + cstrlen(modeLabel) + 1, 2), modeLabel, modeButtons));

    // Holds up to 7 characters, which chosenMode reads when "other" is chosen.
    modeInput = new TTabbingInputLine(TRect(2, 15, 12, 16), 7, nullptr, true);
    insert(modeInput);

    const char *tabLabel = TranslateText("~T~absize");
    int tabRight = 24 + cstrlen(tabLabel) + 1;
    // The validator keeps the tab size within 1 to 100; the line sits just right of its label,
    // whose width follows the translated text.
    tabSizeInput = new TTabbingInputLine(TRect(tabRight + 1, 2, tabRight + 6, 3), 5, new TRangeValidator(1, 100), true);
    insert(tabSizeInput);
    insert(new TLabel(TRect(24, 2, tabRight, 3), tabLabel, tabSizeInput));

    checkBoxes = new TTabbingCheckBoxes(
        TRect(24, 3, 64, 5),
        new TSItem(TranslateText("Show G~D~B commands"), new TSItem(TranslateText("U~s~e dual display"), nullptr)));
    insert(checkBoxes);

    TRect ok(24, 6, 36, 8);
    insert(new TFitButton(ok, TranslateText("~O~K"), cmOK, bfNormal));
    TRect cancel(24, 9, 36, 11);
    insert(new TFitButton(cancel, TranslateText("Cancel"), cmCancel, bfNormal));

    ushort mode = TScreen::screenMode;
    // A mode whose low byte is 3 names its button by the high byte, e.g. 0x0203 selects index 2,
    // "80x35". Any other mode, or a high byte of 13 or more, selects "other".
    int index = (mode & 0xFF) == 3 ? mode >> 8 : otherMode;
    if (index >= modeCount)
        index = otherMode;
    modeButtons->value = uint32_t(index);
    modeButtons->sel = index;
    char text[16];
    // The input always starts with the mode in effect in hexadecimal, e.g. "0x203", so switching
    // to "other" offers the current value.
    std::snprintf(text, sizeof text, "0x%x", mode);
    std::strcpy(modeInput->data, text);
    SetSelectable(modeInput, index == otherMode);
    std::snprintf(tabSizeInput->data, size_t(tabSizeInput->maxLen) + 1, "%d", int(EditorText::classDefaults.TabSize));
    // Bit 0 is "Show GDB commands" and bit 1 "Use dual display", the order of the check box items;
    // RunPreferences reads them back the same way.
    checkBoxes->value = (verboseGdb ? 1u : 0u) | (useDualDisplay ? 2u : 0u);
    modeButtons->select();
}

void TPreferencesDialog::handleEvent(TEvent &event)
{
    // The broadcast is only looked at when the mode buttons sent it; other events go to the dialog
    // alone.
    TDialog::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmRadioButtonsChanged &&
        event.message.infoPtr == modeButtons) {
        SetSelectable(modeInput, modeButtons->value == otherMode);
        clearEvent(event);
    }
}

ushort TPreferencesDialog::chosenMode() const
{
    // The inverse of the constructor's mapping: button 2 gives 2 * 256 + 3 = 0x203.
    if (modeButtons->value != otherMode)
        return ushort(modeButtons->value * 256 + 3);
    unsigned mode = 0;
    // Decimal is tried first; "0x203" reads as 0 there because the scan stops at the x, so the
    // hexadecimal forms are tried next. Text none of them reads gives 0.
    if (std::sscanf(modeInput->data, "%u", &mode) != 1 || mode == 0)
        if (std::sscanf(modeInput->data, "0x%x", &mode) != 1 || mode == 0)
            if (std::sscanf(modeInput->data, "0x%X", &mode) != 1)
                mode = 0;
    return ushort(mode);
}

void RunPreferences()
{
    // Read once, so a mode change is asked for whenever the choice differs from the mode the
    // dialog was opened with.
    ushort oldMode = TScreen::screenMode;
    auto *dialog = new TPreferencesDialog;
    // The same dialog is shown again after a failed mode change, with everything typed still in
    // place.
    while (TProgram::deskTop->execView(dialog) == cmOK) {
        verboseGdb = (dialog->checkBoxes->value & 1) ? 1 : 0;
        useDualDisplay = (dialog->checkBoxes->value & 2) ? 1 : 0;
        int tabSize = 0;
        // A tab size that does not read as a number leaves the old one in force.
        if (std::sscanf(dialog->tabSizeInput->data, "%d", &tabSize) == 1)
            EditorText::classDefaults.TabSize = uint32_t(tabSize);
        ushort newMode = dialog->chosenMode();
        if (newMode != oldMode)
            TProgram::application->setScreenMode(newMode);
        RedrawAll();
        // The mode the screen actually took is compared, since setScreenMode may not reach the one
        // asked for.
        if (TScreen::screenMode == newMode)
            break;
        messageBox(mfError | mfOKButton, TranslateText("This video mode (0x%03x) is not supported by the Turbo Vision library"),
                   newMode);
        // The focus moves to the mode input so that another number can be typed straight away.
        dialog->modeInput->select();
    }
    // The dialog is destroyed only after the loop, because each retry reuses it.
    TObject::destroy(dialog);
}
