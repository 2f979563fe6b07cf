#pragma once
// Commands and help contexts of the debugger's windows and dialogs, besides those of
// the application.
#include "debugger/debugger_commands.h"

enum : ushort {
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
