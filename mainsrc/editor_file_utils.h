#pragma once
#include <string>
#include <sys/stat.h>
#include <vector>

#include "mainsrc/editor_text.h"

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
// Long file names: the text is appended to the name.
std::string AddTildeToExtension(const std::string &name, const std::string &text = "~");
// Replaces the last component's text from `marker` on, or appends the replacement.
std::string ReplaceFromSubstring(const std::string &name, const std::string &replacement,
                                 const std::string &marker);
bool CopyFile(const char *source, const char *destination);
// The host's data-file lookup.
const char *FindEditorDataFile(const char *name);

// Backup files made during this session.
extern std::vector<std::string> sessionBackups;
void RememberBackup(const char *name);
