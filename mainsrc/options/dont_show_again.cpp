/*
 * Shows a message box with a "don't show again" check box unless the user has silenced it before,
 * in which case the preset answer comes back at once. A checked box is remembered in an editor
 * variable, either as the text "1" or as set bits.
 */
#include "mainsrc/options/dont_show_again.h"

#include "mainsrc/syntax/editor_variables.h"
#include "tvision/msg_box.h"

namespace {

// Runs the box with its check box; remember() records a checked one.
template <class Remember>
ushort askRemembering(const char *text, ushort options, Remember remember)
{
    // mfDontShowAgain is added so the box carries the check box; the command that comes back has
    // that bit when the box was checked, and the bit is stripped before returning.
    const ushort result = messageBox(text, options | mfDontShowAgain);
    if (result & mfDontShowAgain)
        remember();
    return result & ~mfDontShowAgain;
}

} // namespace

ushort MessageBoxDontShowAgain(const char *text, ushort options, const char *variable, ushort answer)
{
    // If the empty default comes back, its first character is the NUL, so the box is shown.
    if (GetEditorVariable(variable, "")[0] == '1')
        return answer;
    return askRemembering(text, options, [&] { StoreEditorVariable(variable, "1"); });
}

ushort MessageBoxDontShowAgain(const char *text, ushort options, const char *variable, int bits, ushort answer)
{
    if (TestEditorVariableBits(variable, bits, 0))
        return answer;
    return askRemembering(text, options, [&] { StoreEditorVariableBits(variable, bits); });
}
