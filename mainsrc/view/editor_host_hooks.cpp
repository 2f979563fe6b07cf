/*
 * Routes the editor's requests to the host through the function pointers in editorHostServices,
 * and does nothing or returns 0 while a pointer is unset. Every message hook goes through
 * showMessageLine. The translated and status messages pass flags 2 and no location, while
 * HostShowMessageAt passes flags 0 with a file, line and column. The input-file hooks share
 * inputFileName. Writing first removes any earlier file, and the name stays readable until
 * HostRemoveInputFile clears it.
 */
#include "mainsrc/view/editor_host_hooks.h"

#include "debugsupport/heap_string.h"
#include "debugsupport/temp_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

EditorHostServices editorHostServices;
bool (*HostApproveBackupName)(const char *name) = nullptr;

namespace {

// The current input temporary file, or empty when none is kept.
std::string inputFileName;

void showMessageLine(const char *text, const char *file, int line, int column, int flags)
{
    if (editorHostServices.showMessageLine)
        editorHostServices.showMessageLine(text, file, line, column, flags);
}

} // namespace

void HostShowTranslatedMessage(const char *text)
{
    std::string translated = editorHostServices.translate ? editorHostServices.translate(text) : text;
    showMessageLine(translated.c_str(), nullptr, 0, 0, 2);
}

void HostShowStatusMessage(const char *text) { showMessageLine(text, nullptr, 0, 0, 2); }

void HostShowMessageAt(const char *text, int column, int line, const char *file)
{
    showMessageLine(text, file, line, column, 0);
}

void HostShowMessage(const char *, bool, bool) {}
void HostShowMessageWindow(bool) {}
void HostEndMessages() {}

int HostFileRewritten(const char *, const FileIdentity &) { return 0; }

char *HostGetOutputText(unsigned long, unsigned long &length)
{
    length = 0;
    // One zeroed byte gives the caller an empty C string it can free.
    return static_cast<char *>(std::calloc(1, 1));
}

void HostWriteInputFile(const char *text, unsigned long length)
{
    HostRemoveInputFile();
    char *name = MakeTempFileName("in");
    if (!name)
        return;
    FILE *file = std::fopen(name, "wb");
    // If the open fails, no name is kept: the path is unlinked and its heap string freed.
    if (!file) {
        ::unlink(name);
        FreeString(&name);
        return;
    }
    std::fwrite(text, 1, length, file);
    std::fclose(file);
    // The name is copied here because FreeString releases the heap string next.
    inputFileName = name;
    FreeString(&name);
}

void HostRemoveInputFile()
{
    if (!inputFileName.empty())
        ::unlink(inputFileName.c_str());
    inputFileName.clear();
}

const std::string &HostInputFileName() { return inputFileName; }

int HostRunCommand(const char *command)
{
    if (!command || !editorHostServices.runExternalCommand)
        return 0;
    // Turns on redirectError and redirectOutput, and leaves suspend off.
    return editorHostServices.runExternalCommand(command, 1, 1, 0);
}

void *HostEditorRequest(int) { return nullptr; }
int HostSelectWindow(int) { return 0; }
TCEditor *HostCurrentEditor() { return nullptr; }

int HostLocateFile(const char *name, char *&found)
{
    // found starts null, so it is defined even when no service is set.
    found = nullptr;
    return editorHostServices.locateSourceFile ? editorHostServices.locateSourceFile(name, found) : 0;
}
