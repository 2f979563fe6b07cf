/*
 * Keeps the debugger's session state in globals and moves it to and from configuration settings.
 * CurrentSessionSettings gathers the state into a ConfigSettings, and SaveSessionConfig writes
 * that snapshot out. LoadSessionConfig starts from the same snapshot, has the file fill it, and
 * hands it to ApplySessionSettings to write back. InitSessionState must run first, since the other
 * functions use programArgs and sourceDirs without checking for null; ReleaseSessionState frees
 * both and clears the watches and the save flag.
 */
#include "debugger/session_state.h"

#include "debugger/views/watches.h"

#include "debugger/config_breakpoints.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "mainsrc/text/editor_text.h"
#include "tvision/program.h"
#include "tvision/screen.h"

#include <cstring>

char *programFileName = nullptr;
std::string configFileName;
TParamList *programArgs = nullptr;
TDirList *sourceDirs = nullptr;
char *mainFunction = nullptr;
int useDualDisplay = 0;
bool sessionWorthSaving = false;
std::vector<WatchEntry> watchExpressions;

std::vector<std::string> WatchExpressionTexts()
{
    std::vector<std::string> texts;
    texts.reserve(watchExpressions.size());
    for (const WatchEntry &entry : watchExpressions)
        texts.push_back(entry.expression);
    return texts;
}

namespace {

// Frees the old text and copies the new one with its terminating zero. A null holder is fine,
// since delete[] on null does nothing.
void replaceHeapString(char *&holder, const std::string &text)
{
    delete[] holder;
    holder = new char[text.size() + 1];
    std::memcpy(holder, text.c_str(), text.size() + 1);
}

std::vector<std::string> itemsOf(THeapStringList &list)
{
    std::vector<std::string> items;
    for (ccIndex i = 0; i < list.getCount(); ++i)
        items.emplace_back(list.text(i));
    return items;
}

} // namespace

// Creates only what is missing, so a second call keeps the lists and any main function name
// already set.
void InitSessionState()
{
    if (!programArgs)
        programArgs = new TParamList;
    if (!sourceDirs)
        sourceDirs = new TDirList;
    if (!mainFunction)
        SetMainFunction("main");
}

void ReleaseSessionState()
{
    TObject::destroy(programArgs);
    programArgs = nullptr;
    TObject::destroy(sourceDirs);
    sourceDirs = nullptr;
    delete[] mainFunction;
    mainFunction = nullptr;
    delete[] programFileName;
    programFileName = nullptr;
    watchExpressions.clear();
    sessionWorthSaving = false;
}

void SetProgramFileName(const std::string &name) { replaceHeapString(programFileName, name); }
void SetMainFunction(const std::string &name) { replaceHeapString(mainFunction, name); }

ConfigSettings CurrentSessionSettings()
{
    ConfigSettings settings;
    settings.breakpoints = SavedBreakpointTable();
    settings.watches = WatchExpressionTexts();
    settings.sourceDirs = itemsOf(*sourceDirs);
    settings.programArgs = itemsOf(*programArgs);
    settings.programFileName = programFileName ? programFileName : "";
    settings.mainFunction = mainFunction ? mainFunction : "";
    settings.screenMode = TScreen::screenMode;
    settings.tabSize = int(EditorText::classDefaults.TabSize);
    settings.verboseGdb = verboseGdb;
    settings.useDualDisplay = useDualDisplay;
    return settings;
}

bool LoadSessionConfig(const std::string &name, bool *notRegular, std::vector<RefusedEntry> *refused)
{
    // Lists start empty so that what the file adds can be told apart.
    ConfigSettings settings = CurrentSessionSettings();
    settings.breakpoints.clear();
    settings.watches.clear();
    settings.sourceDirs.clear();
    // An empty mode lets ApplySessionSettings tell whether the file gave one; only then is the
    // screen mode changed.
    settings.screenMode.reset();
    if (!LoadConfigFile(name, settings, notRegular))
        return false;
    ApplySessionSettings(settings);
    // The refused entries are moved out only when the file was read.
    if (refused)
        *refused = std::move(settings.refused);
    return true;
}

void ApplySessionSettings(const ConfigSettings &settings)
{
    // Breakpoints, watches and directories are added to those already held, not put in their
    // place.
    AddSavedBreakpoints(settings.breakpoints);
    for (const std::string &expression : settings.watches)
        AddWatch(expression.c_str(), false);
    for (const std::string &directory : settings.sourceDirs)
        sourceDirs->add(directory.c_str());
    // settings.programArgs began as the current arguments, so clearing and adding them back keeps
    // those unless the file gave others.
    programArgs->freeAll();
    for (const std::string &argument : settings.programArgs)
        programArgs->add(argument.c_str());
    // An empty name keeps the current program, but the main function is replaced even when empty.
    if (!settings.programFileName.empty())
        SetProgramFileName(settings.programFileName);
    SetMainFunction(settings.mainFunction);
    if (settings.tabSize > 0)
        EditorText::classDefaults.TabSize = uint32_t(settings.tabSize);
    verboseGdb = settings.verboseGdb;
    useDualDisplay = settings.useDualDisplay;
    // The mode is set only when one was read and an application exists to show it.
    if (settings.screenMode && TProgram::application) {
        TProgram::application->setScreenMode(ushort(*settings.screenMode));
        TProgram::application->redraw();
    }
}

bool SaveSessionConfig(const std::string &name, std::string *problem)
{
    return SaveConfigFile(name, CurrentSessionSettings(), problem);
}
