#pragma once
// The pseudo-terminal of the program being debugged. It is opened once, with the size of
// the terminal PELIX runs in, and kept for the debugger's whole life; gdb starts the
// program with the slave side as its terminal.
// While the program runs and the interface is handed over, the front-end relays: it
// forwards the user's keys, shows the program's output and copies the real terminal's
// size. Output that arrives while the interface is shown is kept until it is taken.

#include <cstddef>
#include <string>
#include <vector>

// Opens the pseudo-terminal if it is not open yet; false when that fails.
bool OpenProgramTerminal();
// Gives the pseudo-terminal back the modes it was opened with (a program that turned
// echo off does not leave the next run without it).
void ResetProgramTerminalModes();
// The slave's path (for gdb's inferior-tty), empty when not open.
const char *ProgramTerminalName();
// The master side; -1 when not open.
int ProgramTerminalFd();

// Reads everything the program wrote so far into the kept output (never blocks); meant
// for when the pseudo-terminal was found readable.
// Returns the number of bytes read. Of a long output the last keptOutputLimit bytes at
// least are kept.
size_t DrainProgramOutput();
inline constexpr size_t keptOutputLimit = size_t(1) << 20;
// Returns the kept output and forgets it.
std::string TakeProgramOutput();
// The last whole lines (a few KiB) read from the pseudo-terminal since
// ForgetProgramOutputTail, whether or not the output was taken since. What gdb's start-up
// child and the shell say when they cannot start the program lands there.
std::string ProgramOutputTail();
void ForgetProgramOutputTail();
// Sends the user's keys to the program (a Ctrl+C stops it with SIGINT unless the program
// turned its terminal's signal keys off).
void ForwardKeysToProgram(const char *keys, size_t length);
// True when a Ctrl+C typed into the pseudo-terminal makes a SIGINT (ISIG is on).
bool ProgramTerminalMakesSignals();
// True when the program reads its terminal by lines (canonical mode, as it starts), false
// when it reads key by key.
bool ProgramTerminalReadsLines();
// Gives the pseudo-terminal the window size of the terminal `terminalFd`; the program
// gets SIGWINCH when the size changed.
void CopyTerminalSize(int terminalFd);

// Called while a run command waits for the program to stop: at once when the program
// writes output and when one of `wakeFds` (the front-end's keyboard, signal pipes)
// becomes readable, and again after the milliseconds the hook returned (-1: only on
// those events). The front-end relays from there. Null (the default) when nobody relays.
// The hook reads a wake descriptor only when ProgramRunsReadyFds() names it, and a
// descriptor it leaves unread must leave the wake list (SetProgramRunsWakeFds), or it
// would wake the wait again at once.
void SetProgramRunsHook(int (*hook)(), std::vector<int> wakeFds);
void SetProgramRunsWakeFds(std::vector<int> wakeFds);
// The wake descriptors the wait before this call of the hook found readable.
const std::vector<int> &ProgramRunsReadyFds();
// The output the program wrote, as far as it was read already (no read is tried).
std::string TakeKeptProgramOutput();
