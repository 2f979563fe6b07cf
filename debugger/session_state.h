#pragma once
// What the debugger knows about the program it debugs: its name, arguments, source
// directories, main function and the settings kept in its configuration file.
#include <optional>
#include <string>
#include <vector>

#include "debugger/config_file.h"
#include "debugsupport/dir_list.h"
#include "debugsupport/param_list.h"

extern char *programFileName;       // heap string, null when none is known
extern std::string configFileName;
extern TParamList *programArgs;
extern TDirList *sourceDirs;
extern char *mainFunction;          // heap string, "main" at start
extern int useDualDisplay;
// The session file is written at exit only once a program was loaded or the user saved
// options by hand: a mistyped program name leaves no file behind.
extern bool sessionWorthSaving;
// A watch: its expression and the text of its last value (none until the watch window
// first evaluates it).
struct WatchEntry {
    std::string expression;
    std::optional<std::string> value;
};
// The watch list, in order: the configuration file saves its expressions, the watch
// window shows and edits it.
extern std::vector<WatchEntry> watchExpressions;
// The expressions of the watch list, in order.
std::vector<std::string> WatchExpressionTexts();

// Creates the lists and the main function's name.
void InitSessionState();
void ReleaseSessionState();
void SetProgramFileName(const std::string &name);
void SetMainFunction(const std::string &name);

// Reads a configuration file over the current state: breakpoints, watches and source
// directories are added, the program, main function and numbers replaced, and the
// arguments taken only while there are none. A file that cannot be read changes nothing
// and gives false; `notRegular` then tells a directory, device or FIFO from a missing file.
// The entries the file holds that were not taken are put in `refused`.
bool LoadSessionConfig(const std::string &name, bool *notRegular = nullptr, std::vector<RefusedEntry> *refused = nullptr);
// Takes settings read from a configuration file: their breakpoints, watches and source
// directories are added, everything else replaces the current state.
void ApplySessionSettings(const ConfigSettings &settings);
// Writes the current state; false, with the reason in `problem`, when it could not be
// written (the caller says so).
bool SaveSessionConfig(const std::string &name, std::string *problem = nullptr);
// The current state as the configuration file keeps it.
ConfigSettings CurrentSessionSettings();
