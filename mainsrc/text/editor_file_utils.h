#pragma once
#include <string>
#include <sys/stat.h>
#include <vector>

#include "mainsrc/text/editor_text.h"

// DOS-style attribute bits the editor remembers for a file.
enum FileAttribute : uint8_t { faReadOnly = 0x01, faHidden = 0x02, faArchive = 0x20 };

// Device and i-node from `status` when it holds them, else from the file's status.
bool getFileIdentity(FileIdentity &identity, const char *name, const struct stat *status);
bool IsRegularFileStat(const char *name, struct stat &status);
bool IsRegularFile(const char *name);
bool IsSameFile(const char *name1, const char *name2);
// Read-only when the user cannot write the file.
uint8_t readFileAttributes(const char *name);
// Gives the user write permission again; false when that failed.
bool clearReadOnlyAttribute(const char *name);

// Replaces the extension of the last name component, or appends when it has none.
std::string ReplaceExtension(const std::string &name, const std::string &extension);
// The name the old contents of a rewritten file are kept under: its extension
// replaced by ".bkp".
std::string BackupFileName(const std::string &name);
// Long file names (always in use on Linux): the text is appended to the name; short
// names get AddTildeToShortName.
std::string AddTildeToExtension(const std::string &name, const std::string &text = "~");
// The backup name of an 8.3 file name: no extension gets "." and the text, a shorter
// extension gets it appended, and a full 3-letter extension has its last character
// that is not already "~" replaced ('.txt' becomes '.tx~', '.tx~' becomes '.t~~').
std::string AddTildeToShortName(const std::string &name, const std::string &text = "~");
// Whether file names are limited to the 8.3 form (never on Linux) or may be long
// (always).
bool ShortFileNamesInUse();
bool LongFileNamesInUse();
// Replaces the last component's text from `marker` on, or appends the replacement.
std::string ReplaceFromSubstring(const std::string &name, const std::string &replacement,
                                 const std::string &marker);
// Copies a regular file to another name (made or emptied; only a regular file is written).
bool CopyFile(const char *source, const char *destination);
// The host's data-file lookup.
const char *FindEditorDataFile(const char *name);

// Hides a file from directory listings. A Linux file is hidden by its name (a leading
// "."), not by an attribute, and renaming a backup would lose it, so nothing changes:
// true only when the file's status cannot be read.
bool HideFile(const char *name);
// Backups are always made by moving the file.
bool BackupMustBeCopied(const char *name);

// Backup files made during this session.
extern std::vector<std::string> sessionBackups;
void RememberBackup(const char *name);
// Installs another backup list; returns the one in use.
std::vector<std::string> ReplaceSessionBackups(std::vector<std::string> list);
void DeleteSessionBackups();

// The value of HOME, else of HOMEDIR, else ".".
std::string HomeDirectory();
bool RemoveFile(const char *name);
// "/" or "\" first, or a drive letter and ":".
bool IsAbsoluteName(const char *name);
// The short form of a name: on Linux the name itself.
std::string ShortFileName(const char *name);
bool IsDirectory(const char *name);
// Deletes the regular files of the current directory whose names match a wildcard
// pattern; returns how many.
int DeleteMatchingFiles(const char *pattern);
// Remembers the directory of the running program, given its path.
void RememberProgramDirectory(const char *programPath);
// A path next to the program: a directory part containing "bin" (or "BIN") has the
// text from there replaced by `subdirectory`; `name` follows.
std::string PathNextToProgram(const char *subdirectory, const char *name);
// The first of TMPDIR, TEMP and TMP that names a directory, else "/tmp", else ".";
// stored in the environment as TMPDIR with backslashes turned into slashes.
std::string ChooseTemporaryDirectory();
// Sends the standard error stream into a new file "<directory>erXXXXXX" (the
// directory given with its trailing "/"; the X's made unique) and returns the file's
// name; empty, with the stream left where it was, when no file could be made.
std::string RedirectStderrToFile(const std::string &directory);
// The current directory; ends the program with a message when it cannot be read.
std::string CurrentDirectoryOrExit();
