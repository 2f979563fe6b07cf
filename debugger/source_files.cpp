#include "debugger/source_files.h"

#include "debugger/debugger_commands.h"
#include "debugger/file_dialogs.h"
#include "debugger/session_state.h"
#include "debugger/views/source_window.h"
#include "debugsupport/expander.h"
#include "debugsupport/file_names.h"
#include "debugsupport/heap_string.h"
#include "debugsupport/window_list.h"
#include "platform/file_identity.h"
#include "platform/message_translation.h"
#include "tvision/desktop.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/utf8_text.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

std::string lastFoundSource;
// Names of missing sources the user declined to look for; not asked again until the
// source directories change.
std::set<std::string> declinedSources;
// The files the user chose for missing sources, by the names found nowhere; kept until
// the source directories change.
std::map<std::string, std::string> chosenSources;
// Source directories whose expansion stopped; told once and then left out.
std::set<std::string> unusableDirectories;
// The names of the last stop shown and what they were found as.
struct ShownStop {
    std::vector<std::string> names;
    std::string found, baseName;
    bool foundOnDisk = false;
};
ShownStop lastShownStop;

int showSourceLine(TSourceWindow *window, const std::string &foundName, int line, int markExecution, int quiet);

bool fileExists(const std::string &name)
{
    struct stat status;
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Takes over a heap string.
std::string heapText(char *text)
{
    std::string copy = text ? text : "";
    FreeString(&text);
    return copy;
}

// A setting's text short enough for a message box, cut between its characters.
std::string shortened(const std::string &text)
{
    constexpr std::size_t longest = 24;
    return text.size() <= longest ? text : text.substr(0, utf8BoundaryBefore(text, longest - 3)) + "...";
}

bool holdsDirectory(const std::string &name) { return name.find('/') != std::string::npos; }

// The window of a file. A file found on disk is shown by the window titled with its name
// or reading the same file; a name found nowhere by the window of the same path ("." and
// ".." resolved). Only a bare name, whose directory nobody knows, is matched by its base
// name: files of the same name in other directories are other files.
TSourceWindow *findSourceWindow(const std::string &found, const std::string &baseName, bool foundOnDisk)
{
    struct stat status;
    const bool identified = foundOnDisk && stat(found.c_str(), &status) == 0;
    const std::string normalPath = identified ? std::string() : NormalPath(found);
    for (ccIndex i = 0; openWindows && i < openWindows->getCount(); ++i) {
        auto *record = static_cast<WindowRecord *>(openWindows->at(i));
        bool sameFile = identified && (record->device != 0 || record->inode != 0) &&
                        record->device == uint32_t(status.st_dev) && record->inode == uint32_t(status.st_ino);
        bool samePath = found == record->title || (!identified && NormalPath(record->title) == normalPath);
        bool sameName = !identified && !holdsDirectory(found) && baseName == record->baseName;
        if (samePath || sameFile || sameName)
            if (auto *window = dynamic_cast<TSourceWindow *>(record->window))
                return window;
    }
    return nullptr;
}

// A new source window of the file, numbered and on the desktop; null when the file could
// not be read (the editor said why), as an empty window would show nothing of it.
TSourceWindow *newSourceWindow(const TRect &bounds, const char *fileName)
{
    auto *window = new TSourceWindow(bounds, fileName, 0);
    if (!window->sourceEditor()->valid(cmValid)) {
        TObject::destroy(window);
        return nullptr;
    }
    InsertWindow(window, nullptr, 0, 0, 0, 0);
    return window;
}

TSourceWindow *currentSourceWindow()
{
    if (!TProgram::deskTop)
        return nullptr;
    return dynamic_cast<TSourceWindow *>(TProgram::deskTop->current);
}

// The missing file's box and the dialog to look for it. Empty when the user gave up.
std::string askForMissingSource(const char *name, const std::string &baseName)
{
    messageBox(mfError | mfOKButton, TranslateText("Could not find the source file %s."), baseName.c_str());
    std::string chosen;
    if (!RunFileDialog((baseName + "*").c_str(), TranslateText("Open a file"), TranslateText("~N~ame"),
                       FileDialogButton::open, chosen)) {
        declinedSources.insert(name);
        return {};
    }
    char *fullName = NewString(chosen.c_str());
    GetFullPath(&fullName, 1);
    chosen = heapText(fullName);
    char *directory = nullptr;
    GetDirectory(chosen.c_str(), &directory, nullptr, nullptr);
    std::string dir = heapText(directory);
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (messageBox(mfConfirmation | mfYesNoCancel, TranslateText("Add '%s' to the search path for source files"),
                   dir.c_str()) == cmYes) {
        sourceDirs->add(dir.c_str());
        ForgetMissingSource();
    }
    return chosen;
}

} // namespace

const char *FindSourceFile(const char *name, char **baseName, int *found)
{
    *found = 1;
    GetBaseName(name, baseName, 1);
    lastFoundSource = name;
    if (fileExists(lastFoundSource))
        return lastFoundSource.c_str();
    if (auto chosen = chosenSources.find(name); chosen != chosenSources.end() && fileExists(chosen->second)) {
        lastFoundSource = chosen->second;
        return lastFoundSource.c_str();
    }
    // The directories are kept in and read back from the configuration file, which must
    // never run a command.
    for (ccIndex i = 0; sourceDirs && i < sourceDirs->getCount(); ++i) {
        const char *item = sourceDirs->text(i);
        if (unusableDirectories.count(item))
            continue;
        std::string directory = heapText(ExpandTextWithoutShell(item));
        if (const char *problem = ExpansionError()) {
            unusableDirectories.insert(item);
            messageBox(mfError | mfOKButton, TranslateText("The source directory %s is not searched. %s"),
                       shortened(item).c_str(), problem);
            continue;
        }
        std::string candidate = directory + "/" + *baseName;
        if (fileExists(candidate)) {
            lastFoundSource = candidate;
            return lastFoundSource.c_str();
        }
    }
    lastFoundSource = name;
    *found = 0;
    return lastFoundSource.c_str();
}

int LocateSourceFile(const char *name, char **baseName, const char **path)
{
    int found = 0;
    const char *located = FindSourceFile(name, baseName, &found);
    if (path)
        *path = located;
    return found;
}

std::string JoinSourcePath(const char *directory, const char *fileName)
{
    if (fileName[0] == '/' || !directory || !*directory)
        return fileName;
    return std::string(directory) + "/" + fileName;
}

void ForgetMissingSource()
{
    declinedSources.clear();
    chosenSources.clear();
    unusableDirectories.clear();
    lastShownStop = {};
}

bool SourceIsAvailable(const char *name)
{
    char *base = nullptr;
    int found = 0;
    std::string foundName = FindSourceFile(name, &base, &found);
    std::string baseName = heapText(base);
    return found || findSourceWindow(foundName, baseName, false);
}

int OpenFirstAvailableSource(const std::vector<std::string> &names, int line)
{
    // A stop in the file of the last one, whose window is still open, needs no search.
    if (names == lastShownStop.names)
        if (TSourceWindow *window =
                findSourceWindow(lastShownStop.found, lastShownStop.baseName, lastShownStop.foundOnDisk))
            return showSourceLine(window, lastShownStop.found, line, 1, 0);
    // A name found on disk is the file; a window of the same path, or of the same base
    // name where gdb knows no directory of the file, stands in only when none of the
    // names is found.
    const bool knownByDirectory = std::any_of(names.begin(), names.end(), holdsDirectory);
    ShownStop standIn;
    TSourceWindow *standInWindow = nullptr;
    for (const std::string &name : names) {
        char *base = nullptr;
        int found = 0;
        std::string foundName = FindSourceFile(name.c_str(), &base, &found);
        std::string baseName = heapText(base);
        if (found) {
            lastShownStop = {names, foundName, baseName, true};
            return showSourceLine(findSourceWindow(foundName, baseName, true), foundName, line, 1, 0);
        }
        if (knownByDirectory && !holdsDirectory(name))
            continue;
        if (!standInWindow && (standInWindow = findSourceWindow(foundName, baseName, false)))
            standIn = {names, foundName, baseName, false};
    }
    if (standInWindow) {
        lastShownStop = standIn;
        return showSourceLine(standInWindow, standIn.found, line, 1, 0);
    }
    for (const std::string &name : names)
        if (declinedSources.count(name))
            return 0;
    if (names.empty() || OpenSourceFile(names.front().c_str(), line, 1, 0))
        return names.empty() ? 0 : 1;
    // Declined: the other names of the same file are not asked for either.
    declinedSources.insert(names.begin(), names.end());
    return 0;
}

int OpenSourceFile(const char *name, int line, int markExecution, int quiet)
{
    char *base = nullptr;
    int found = 0;
    std::string foundName = FindSourceFile(name, &base, &found);
    std::string baseName = heapText(base);
    TSourceWindow *window = findSourceWindow(foundName, baseName, found);
    if (!found && !window) {
        if (quiet)
            return 1;
        if (declinedSources.count(name))
            return 0;
        foundName = askForMissingSource(name, baseName);
        if (foundName.empty())
            return 0;
        chosenSources[name] = foundName;
        window = findSourceWindow(foundName, baseName, true);
    }
    return showSourceLine(window, foundName, line, markExecution, quiet);
}

namespace {

// Shows `line` of the source in `window`, or in a new window for `foundName` when there
// is none.
int showSourceLine(TSourceWindow *window, const std::string &foundName, int line, int markExecution, int quiet)
{
    TDeskTop *deskTop = TProgram::deskTop;
    TView *previous = deskTop->current;
    bool newWindow = !window;
    if (newWindow) {
        TRect bounds = deskTop->getExtent();
        bounds.b.y -= 7;
        window = newSourceWindow(bounds, foundName.c_str());
        if (!window)
            return 0;
    }

    TSourceEditor *editor = window->sourceEditor();
    // A program rebuilt from a changed source stops on the lines of the new text.
    if (!newWindow)
        editor->reloadIfChanged();
    if (markExecution) {
        executionEditor = editor;
        executionLine = line - 1;
        editor->dropLineMark();
    }
    // Holding the desktop's drawing back costs a redraw of it all; a window that is in
    // front already draws only what changes in it.
    bool holdDrawing = deskTop->current != window;
    if (holdDrawing)
        deskTop->lock();
    // Showing where the program stopped is not a move the user can undo. The move and
    // the mark are drawn once, when the editor is unlocked.
    ++editor->lockCount;
    editor->gotoPosition(0, line - 1, false);
    editor->gotoLine(line, true, !markExecution);
    editor->unlock();
    editor->trackCursor(false);
    int row = editor->cursorY - editor->delta.y;
    if (row == 0 || row == editor->size.y - 1)
        editor->trackCursor(true);
    // Moving to the line drew it (with the execution mark) and scrolling redrew the view;
    // a window showing the program's stop needs nothing more.
    if (newWindow || !markExecution)
        editor->update(updateWholeView);
    window->select();
    if (quiet && previous)
        previous->select();
    if (holdDrawing)
        deskTop->unlock();
    return 1;
}

} // namespace

void OpenSourceWindow(const char *fileName) { newSourceWindow(TRect(1, 1, 79, 20), fileName); }

bool OpenFileWindow(const char *fileName)
{
    char *base = nullptr;
    GetBaseName(fileName, &base, 1);
    std::string baseName = heapText(base);
    if (TSourceWindow *window = findSourceWindow(fileName, baseName, fileExists(fileName)))
        window->select();
    else
        OpenSourceWindow(fileName);
    return true;
}

void ClearExecutionMark()
{
    TSourceEditor *editor = executionEditor;
    int line = executionLine;
    executionLine = -1;
    // The line mark of the stop covers the line; dropping it redraws the line.
    if (editor && !editor->dropLineMark(line))
        editor->redrawLine(line);
}

void TrackSourceCursor()
{
    if (TSourceWindow *window = currentSourceWindow())
        window->sourceEditor()->trackCursor(true);
}

char *GetWordAtSourceCursor()
{
    TSourceWindow *window = currentSourceWindow();
    if (!window)
        return nullptr;
    TSourceEditor *editor = window->sourceEditor();
    // The word goes to gdb whole, however long it is.
    constexpr uint32_t anyLength = UINT32_MAX;
    char *word = editor->wordUnderCursor(anyLength, 0);
    if (!word && editor->cursorX > 0) {
        --editor->cursorX;
        word = editor->wordUnderCursor(anyLength, 0);
        ++editor->cursorX;
    }
    return word;
}

const char *GetSourceCursorPosition(int *line, int *column, const char **fileName)
{
    TSourceWindow *window = currentSourceWindow();
    if (!window)
        return nullptr;
    TSourceEditor *editor = window->sourceEditor();
    *line = editor->cursorY + 1;
    *column = editor->cursorX + 1;
    *fileName = editor->path.c_str();
    return *fileName;
}
