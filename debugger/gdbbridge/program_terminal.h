#pragma once
// The pseudo-terminal of the program being debugged. It is opened once and kept for the
// debugger's whole life; gdb starts the program with the slave side as its terminal.
// While the program runs and the interface is handed over, the front-end relays: it
// forwards the user's keys, shows the program's output and copies the real terminal's
// size. Output that arrives while the interface is shown is kept until it is taken.

#include <cstddef>
#include <string>

// Opens the pseudo-terminal if it is not open yet; false when that fails.
bool OpenProgramTerminal();
// The slave's path (for gdb's inferior-tty), empty when not open.
const char *ProgramTerminalName();
// The master side; -1 when not open.
int ProgramTerminalFd();

// Reads everything the program wrote so far into the kept output (never blocks).
// Returns the number of bytes read.
size_t DrainProgramOutput();
// Returns the kept output and forgets it.
std::string TakeProgramOutput();
// Sends the user's keys to the program (a Ctrl+C stops it with SIGINT).
void ForwardKeysToProgram(const char *keys, size_t length);
// Gives the pseudo-terminal the window size of the terminal `terminalFd`.
void CopyTerminalSize(int terminalFd);

// Called again and again while a run command waits for the program to stop, at the
// latest every few milliseconds, at once when the program writes output and when
// `wakeFd` (the front-end's keyboard, -1 for none) becomes readable. The front-end
// relays from there. Null (the default) when nobody relays.
void SetProgramRunsHook(void (*hook)(), int wakeFd);
