#pragma once
// Standard command and broadcast numbers of the library. Applications use numbers
// from 100 up (the library's own broadcasts keep below that, outside 61).
#include "tvision/ttypes.h"

enum : ushort {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,

    // Dialog answers.
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,

    // Edit and desktop commands.
    cmCut = 20,
    cmCopy = 21,
    cmPaste = 22,
    cmUndo = 23,
    cmClear = 24,
    cmTile = 25,
    cmCascade = 26,

    // File commands.
    cmNew = 30,
    cmOpen = 31,
    cmSave = 32,
    cmSaveAs = 33,
    cmSaveAll = 34,
    cmChDir = 35,
    cmDosShell = 36,
    cmCloseAll = 37,

    // Broadcasts.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmSelectWindowNum = 55,
    cmListItemSelected = 56,
    cmRecordHistory = 60,
    cmListItemFocused = 61,
    cmGrabDefault = 62,
    cmReleaseDefault = 63,
};

// Help contexts.
enum : ushort {
    hcNoContext = 0,
    hcDragging = 1,
};
