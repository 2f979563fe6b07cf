#pragma once
// The editor's only way to its host application. The host fills in editorHostServices
// at start-up; until then every service does nothing.
#include <string>

#include "mainsrc/text/editor_text.h"

class TCEditor;

struct EditorHostServices {
    void (*showMessageLine)(const char *text, const char *file, int line, int column, int flags) = nullptr;
    int (*runExternalCommand)(const char *command, int redirectError, int redirectOutput, int suspend) = nullptr;
    // 1 with the found name in `found` (a new heap string from malloc, which the
    // caller frees with free), else 0.
    int (*locateSourceFile)(const char *name, char *&found) = nullptr;
    // Translates a message text (the library's message translation).
    std::string (*translate)(const char *text) = nullptr;
};

extern EditorHostServices editorHostServices;

// Consulted by saving before a backup is made under a name; null approves every name.
extern bool (*HostApproveBackupName)(const char *name);

void HostShowTranslatedMessage(const char *text);
void HostShowStatusMessage(const char *text);
void HostShowMessageAt(const char *text, int column, int line, const char *file);
void HostShowMessage(const char *text, bool flag1, bool flag2);
void HostShowMessageWindow(bool show);
void HostEndMessages();
int HostFileRewritten(const char *name, const FileIdentity &identity);
// A new, empty text (the host has no output to give); the caller frees it.
char *HostGetOutputText(unsigned long maxLength, unsigned long &length);
// Writes the text into a new temporary file that a program run next reads as input.
void HostWriteInputFile(const char *text, unsigned long length);
void HostRemoveInputFile();
// The name of the input file kept by HostWriteInputFile, or empty.
const std::string &HostInputFileName();
int HostRunCommand(const char *command);
void *HostEditorRequest(int request);
int HostSelectWindow(int number);
TCEditor *HostCurrentEditor();
int HostLocateFile(const char *name, char *&found);
