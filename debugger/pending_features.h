#pragma once
// Commands whose windows and dialogs are not part of PELIX yet say so in a box.
void ShowPendingFeature();
