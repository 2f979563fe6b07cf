#pragma once
// The procedures behind the debugger's commands 300-334 and the source broadcasts.
#include "tvision/ttypes.h"

class TDialog;

// Runs one of the commands 300-334; false for the numbers without a handler (the event
// then stays uncleared).
bool RunDebuggerCommand(ushort command);
// The broadcasts 506-508; false when the event stays uncleared.
bool HandleSourceBroadcast(ushort command, void *info);

void StepOverCommand(int swap);
void TraceIntoCommand(int swap);
void RunCommand();
void GoToCursorCommand(int swap);
void ResetCommand();
void ToggleBreakpointCommand();
void QuitCommand();
void OpenFileCommand();
void LoadOptionsCommand();
void SaveOptionsCommand();
void MainFunctionCommand();
// Edits the source directories; a change lets missing sources be asked for again.
void EditSourceDirectories();

// The about box, built but not run.
TDialog *MakeAboutBox();
void ShowAboutBox();

// Asks whether to stop PELIX after an interrupt; Yes ends the program with status 255
// without writing the configuration file.
void AskToInterrupt();
