#pragma once
#include <cstddef>

// The program's own end on an internal error: a failed assertion or abort() anywhere
// (SIGABRT) and an exception nobody caught (std::terminate) give the terminal back, write
// the internal-error text and a backtrace to the error stream and exit with status 1.
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL) does the same and then ends by its signal,
// so that whoever waits for the process sees which one.

inline constexpr std::size_t InternalErrorTextSize = 200;
// Exactly InternalErrorTextSize bytes with DOS line ends; no NUL is written with it.
extern const char InternalErrorText[InternalErrorTextSize + 1];

// The terminal code registers how the screen is given back (from a signal handler: only
// async-signal-safe work there); without one nothing is done.
using TerminalRestorer = void (*)();
void SetTerminalRestorer(TerminalRestorer restorer);
void RestoreTerminal();

// Installs the handlers of SIGABRT and the crash signals, and the terminate handler.
void InstallInternalErrorHandlers();

// Restores the terminal, writes the text and the backtrace and exits with status 1.
[[noreturn]] void ReportInternalError();
