#pragma once
// The debugger's command and broadcast numbers. The menu bar and the status line turn
// keys into the commands 300-334 before any window sees them.
#include "tvision/ttypes.h"

enum : ushort {
    cmStepOver = 300,
    cmTraceInto = 301,
    cmRun = 302,
    cmProgramReset = 303,
    cmGoToCursor = 304,
    cmOpenFile = 305,
    cmQuitDebugger = 306,
    cmUserScreen = 307,
    cmWindowList = 308,
    cmToggleBreakpoint = 309,
    cmEvaluate = 310,
    cmAddWatch = 311,
    cmBreakpoints = 313,
    cmSaveOptions = 314,
    cmLoadOptions = 315,
    cmSourceDirectories = 316,
    cmFunctionList = 317,
    cmPreferences = 318,
    cmGotoLine = 320,
    cmArguments = 321,
    cmCallStack = 322,
    cmJumpToFunction = 323,
    cmStepOverNoSwap = 324,
    cmTraceIntoNoSwap = 325,
    cmGoToCursorNoSwap = 326,
    cmAbout = 327,
    cmMainFunction = 328,
    cmIsSourceEditor = 329,
    cmDisassembler = 330,
    cmWatches = 331,
    cmDataWindow = 332,
    cmStackWindow = 333,
    cmInspect = 334,

    cmShowSourceQuiet = 506,
    cmShowSource = 507,
    cmShowSourceLine = 508,

    cmEditWatch = 551,
    cmDeleteWatch = 552,
    cmSelectFunction = 560,
    // The engine output window's viewer answers it with its "Save to file" dialog.
    cmSaveViewerToFile = 598,
};

// Help contexts with status lines of their own.
enum : ushort {
    hcWatchList = 552,
    hcFunctionNameInput = 553,
    hcInspector = 559,
};

// The first and last command the application dispatches itself.
constexpr ushort firstDebuggerCommand = cmStepOver;
constexpr ushort lastDebuggerCommand = cmInspect;
