#pragma once
// The debug session and run control: loading the program into gdb, starting, stepping,
// continuing and killing it, and turning gdb's reports about a starting, stopping or
// exiting program into calls of the debugger hooks.

#include <cstdint>
#include <string>

extern int screenSwap;   // hand the screen to the program while it runs
extern int uiSuspended;  // the interface is handed over
extern int silentStop;   // while above 0, a stop is a called function's: no box, the source view stays

// Makes gdb's reports about the program (running, stopped, exited) and about gdb itself
// (started, ended) reach run control; InitGdbEngine does it before gdb starts.
void InstallRunControlListener();

// Session
// Above 0 while a program is loaded (until its session failed or gdb ended).
int SessionCount();
int StartDebugSession();
int RestartDebugSession();
// The source file of the main function (its line in *lineOrAddress, the compilation
// directory in *directory), or null with the function's address (0 when unknown).
// When gdb knows no function of that name, `whyNotFound` (if given) gets gdb's words.
const char *FindMainFunction(uint64_t *lineOrAddress, char **directory, std::string *whyNotFound = nullptr);
// The name of the program loaded with "file" (a copy), or null.
const char *LoadedProgramName();
// Changes whenever another program (or the same one anew) is loaded or a new gdb starts:
// what gdb said about the program's lines holds while it stays the same.
unsigned long LoadedProgramGeneration();

// Running state
int IsProgramRunning();
int GetInferiorPid();
void ClearInferiorPid();
void UpdateRunningState();
void ClearRunningState();
// The address of the last stop (0 before the first).
uint64_t GetStopAddress();
// How many times the program stopped so far (in this and earlier runs). A function
// called from an expression that stopped, and whose call was abandoned, is no stop.
unsigned long ProgramStopCount();

// Run control; each does nothing when the mayRun hook says no.
void StepLine();
void StepInstruction();
void NextLine();
void NextInstruction();
void RunOrContinue();
void RunToCursor(const char *fileName, int line);
void KillProgram();
void ResetProgram();

// Screen hand-over
void SuspendUserInterface();
void ResumeUserInterface();

// Hook wrappers
void NotifyBeforeRun();
void NotifyProgramKilled();
void NotifyProgramExited(int exitCode);

// The part of a path after its last '/' (or, failing that, its last '\').
const char *BaseNamePart(const char *fileName);
