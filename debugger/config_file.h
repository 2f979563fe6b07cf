#pragma once
#include "debugger/gdbbridge/breakpoints.h"

#include <climits>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The per-program configuration file ("prog.pxd"): sections "[BREAKPOINTS]",
// "[WATCHES]" and "[IDE]" of "KEY: value" lines. It is read into and written from plain
// records; the caller maps them to the breakpoint table, the watch list and its settings.

// A breakpoint as the file keeps it; the flags are those of the breakpoint table (bf*).
struct SavedBreakpoint {
    unsigned flags = 0;
    int count = 0; // the ignore count
    int line = 0;
    std::string fileName;
    std::string functionName;
    std::string condition;
    bool operator==(const SavedBreakpoint &) const = default;
};

// An entry the file holds that was not taken: the line it is on (from 1), its key, and
// how long its value is. A path field longer than any path can be (PATH_MAX) is refused
// so; for a breakpoint's FILE the whole breakpoint is.
struct RefusedEntry {
    int line = 0;
    std::string key;
    size_t bytes = 0;
    bool operator==(const RefusedEntry &) const = default;
};

// The longest path a path field may hold, without the terminating null.
constexpr size_t maxPathBytes = PATH_MAX - 1;

struct ConfigSettings {
    std::vector<SavedBreakpoint> breakpoints;
    std::vector<std::string> watches;
    std::vector<std::string> sourceDirs;
    std::vector<std::string> programArgs;
    std::string programFileName;
    std::string mainFunction = "main";
    std::optional<int> screenMode; // read: the mode the file asks for; written: the current mode
    int tabSize = 8;
    int verboseGdb = 0;
    int useDualDisplay = 0;
    std::vector<RefusedEntry> refused;   // read only, never written
    bool operator==(const ConfigSettings &) const = default;
};

// Reads a file into the settings as they stand: breakpoints, watches and source
// directories are appended; ARG lines count only when the arguments were empty where their
// [IDE] section began; PROGRAM, MAIN and the numbers replace what is there (a number that
// does not parse changes nothing). Breakpoint records of TYPE 0 or with neither a file nor
// a function are dropped. A FILE, SOURCEDIR or PROGRAM longer than maxPathBytes is not
// taken but added to `refused`.
void ReadConfig(std::istream &file, ConfigSettings &settings);
void WriteConfig(std::ostream &file, const ConfigSettings &settings);

// The tab sizes a file may set, as the Preferences dialog allows them.
constexpr int minTabSize = 1, maxTabSize = 100;

// Reads a file's text; lines may end in CR LF, LF or CR alone.
void ReadConfigText(std::string_view text, ConfigSettings &settings);

// The file names its program relative to its own directory, so that a file beside its
// program works from any working directory; an absolute name outside that directory stays
// absolute. ProgramForFile turns the program's name as used (relative to the working
// directory) into the name the file keeps; ProgramFromFile turns a name read from the
// file back. Older files named the program relative to the working directory: when the
// name does not exist beside the file but does from the working directory, it is kept.
std::string ProgramForFile(const std::string &configName, const std::string &program);
std::string ProgramFromFile(const std::string &configName, const std::string &saved);

// Breakpoints name their source files the same way: a path relative to the file's own
// directory ("./name" for a file beside it), or absolute outside it as PROGRAM is; a bare
// name stands for every source of that name, as older files wrote them, and is kept as it
// is. SourceFromFile gives back an absolute path for a path.
std::string SourceForFile(const std::string &configName, const std::string &source);
std::string SourceFromFile(const std::string &configName, const std::string &saved);

// False when the file cannot be opened, or is no regular file (`notRegular` then tells
// which): nothing is read and nothing changes. PROGRAM is read with ProgramFromFile,
// breakpoint files with SourceFromFile.
bool LoadConfigFile(const std::string &name, ConfigSettings &settings, bool *notRegular = nullptr);
// Saves the file with SaveFileByName: the old file stays whole until the new one is
// complete (a symbolic link is written through). False, with the reason in `problem`, when
// it could not be written; a directory, device or FIFO of that name is left alone. PROGRAM
// is written with ProgramForFile, breakpoint files with SourceForFile.
bool SaveConfigFile(const std::string &name, const ConfigSettings &settings, std::string *problem = nullptr);
