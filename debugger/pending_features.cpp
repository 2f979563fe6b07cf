/*
 * Shows an information box saying that a command is not available yet.
 */
#include "debugger/pending_features.h"

#include "platform/message_translation.h"
#include "tvision/msg_box.h"

void ShowPendingFeature()
{
    messageBox(TranslateText("This function is not available in this version yet."), mfInformation | mfOKButton);
}
