#pragma once
// Running engine command lines on behalf of everything else, with their output captured.
#include "debugger/gdbbridge/engine.h"

#include <string>
#include <vector>

// What the last command (or the command in progress) printed: its standard output and
// its errors, NUL-terminated heap copies with their lengths. Both stay valid until the
// next read or the next command.
extern char *gdbOutputText;
extern int gdbOutputLength;
extern char *gdbErrorText;
extern int gdbErrorLength;

extern int verboseGdb;       // echo each command line to the output window first
extern int commandNesting;   // how many ExecuteGdbCommand calls are active

// Connects run control to the engine and starts gdb with its start-up settings: call it
// before any other bridge call. False when gdb cannot be started; the one-line reason is
// GdbEngineError(). Every command starts gdb itself when it is not running.
bool InitGdbEngine();
const char *GdbEngineError();

// Runs one engine command line. Errors are shown before the output through the gdbOutput
// hook; with `refresh` set, the outermost command calls refreshViewsHook once afterwards.
void ExecuteGdbCommand(const char *command, int refresh);
// ExecuteGdbCommand(command, 0) for a view: a stop the command causes (a function of the
// program that it calls) leaves the source view where it is.
void ExecuteGdbCommandSilently(const char *command);
// The same for one MI command, shown in the output window as a command line would be;
// gdbOutputText holds its console output. Returns gdb's answer.
pelix::gdb::CommandOutcome ExecuteGdbMiCommandSilently(const std::string &command);
// Runs command lines as ExecuteGdbCommand(command, 0) would, one after another, but
// sends them all before reading an answer (one round trip to gdb for all). Returns what
// each printed on its standard output; gdbOutputText and gdbErrorText hold the last
// one's; `failed`, when given, tells for each whether it ended with an engine error,
// `errors` what each wrote as errors, and `abandonedCalls` for each gdb's account of a
// function of the program it called that stopped (empty when none did; the commands
// after such a one ran inside the call). For commands that do not run the program.
std::vector<std::string> ExecuteGdbCommands(const std::vector<std::string> &commands,
                                            std::vector<bool> *failed = nullptr,
                                            std::vector<std::string> *errors = nullptr,
                                            std::vector<std::string> *abandonedCalls = nullptr);
// Runs one command line into the current capture, without showing anything.
void RunGdbCommand(const char *command);

// The first line of the running gdb's "show version" ("GNU gdb (Debian 13.1-3) 13.1"),
// asked once per gdb; empty when gdb cannot be asked.
std::string EngineVersionLine();

// True when the last finished ExecuteGdbCommand ended with an engine error.
bool LastGdbCommandFailed();
// gdb's words for why the last finished command failed: the account of a function of the
// program it called that stopped (the call was abandoned), or gdb's error message. Empty
// when it did not fail.
std::string LastGdbCommandRefusal();
// gdb's account of a function of the program that the last finished command called and
// that stopped before it returned (the call was abandoned); empty when none did.
std::string LastAbandonedCall();

// How many commands ExecuteGdbCommand has run; what was read from gdb before the count
// changed may be stale.
unsigned long GdbCommandCount();

int GetGdbOutput();
int GetGdbErrors();
void ClearGdbOutput();
void ClearGdbErrors();
// Clears both captures (at every session start).
void InstallGdbHooks();

// Appends text to a NUL-terminated heap buffer, growing it to (length * 3 / 2) + 128 when
// the combined length reaches the capacity.
void AppendToCommandBuffer(char **buffer, const char *text, int *capacity);
