#pragma once
// Commands and help contexts of the debugger's windows and dialogs.
#include "tvision/ttypes.h"

enum : ushort {
    cmShowSourceQuiet = 506,
    cmShowSource = 507,
    cmShowSourceLine = 508,

    cmEditWatch = 551,
    cmDeleteWatch = 552,
    cmSelectFunction = 560,
};

enum : ushort {
    hcWatchList = 552,
    hcFunctionNameInput = 553,
};

enum : ushort {
    cmRadioButtonsChanged = 504,
    cmEvaluateExpression = 553,
    cmModifyExpression = 554,
    cmBreakpointModify = 555,
    cmBreakpointDelete = 556,
    cmBreakpointNew = 557,
    cmBreakpointDisable = 558,
    cmBreakpointEnable = 559,
    cmFunctionChosen = 561,
    cmBreakpointShow = 564,
};

enum : ushort {
    hcEvaluateDialog = 551,
    hcFunctionList = 554,
    hcDisassembly = 555,
    hcRegisters = 556,
    hcBreakpointList = 557,
    hcExpressionDialog = 558,
};
