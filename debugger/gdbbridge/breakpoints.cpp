#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/breakpoint_record.h"
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/run_control.h"
#include "debugger/gdbbridge/source_location.h"
#include "platform/file_identity.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using pelix::gdb::GdbBreakpoint;
using pelix::gdb::MiValue;

LastBreakpoint lastBreakpoint = {false, -1, 0, 0, 0, nullptr};

namespace {

void freeStrings(BreakpointRecord &entry)
{
    std::free(entry.fileName);
    std::free(entry.condition);
    std::free(entry.functionName);
    entry.fileName = entry.condition = entry.functionName = nullptr;
}

// The entries own their strings, also when the program ends.
struct BreakpointTable : std::vector<BreakpointRecord> {
    ~BreakpointTable()
    {
        for (BreakpointRecord &entry : *this)
            freeStrings(entry);
    }
};

BreakpointTable breakpointTable;
std::string lastBreakpointFile;

// Where gdb placed a breakpoint it created, as OnBreakpointCreated heard it.
struct Placement {
    int number = -1;
    uint64_t address = 0;
    int line = 0;
    std::optional<std::string> fileName;
};

Placement lastPlacement()
{
    Placement placed{lastBreakpoint.number, lastBreakpoint.address, lastBreakpoint.line, std::nullopt};
    if (lastBreakpoint.fileName)
        placed.fileName = lastBreakpoint.fileName;
    return placed;
}

// Where gdb places a breakpoint it holds: with several locations, the first enabled one
// counts.
Placement placementOf(const GdbBreakpoint &breakpoint)
{
    Placement placed;
    placed.number = breakpoint.number;
    if (const pelix::gdb::GdbBreakpointLocation *where = breakpoint.placement()) {
        placed.address = where->address;
        placed.line = where->line;
        placed.fileName = where->fileName;
    }
    return placed;
}

// Whether gdb was told to stop the program where it loads libraries.
bool libraryStopsAsked = false;

// While a batch of break commands runs: every breakpoint gdb creates, in order.
std::vector<Placement> *placementsOfBatch = nullptr;
// The numbers of the breakpoints gdb holds now.
std::set<int> numbersHeld;
// Breakpoints gdb refused whose refusal the user has seen: every run sets the table
// again, and a breakpoint kept in the configuration file is refused at each of them.
std::set<std::string> refusalsShown;

// What a refusal is remembered by: the place the breakpoint names.
std::string refusalKey(const BreakpointRecord &entry)
{
    std::string key = entry.flags & bfFunction ? "function " : "line " + std::to_string(entry.line) + " ";
    key += entry.fileName ? entry.fileName : "";
    key += '\n';
    if (entry.flags & bfFunction)
        key += entry.functionName ? entry.functionName : "";
    return key;
}

// Forgets the refusals of places no entry names any more (an entry edited to another
// place, or deleted): a new breakpoint there is a new attempt.
void forgetRefusalsOfPlacesGone()
{
    std::set<std::string> named;
    for (const BreakpointRecord &entry : breakpointTable)
        named.insert(refusalKey(entry));
    std::erase_if(refusalsShown, [&](const std::string &key) { return !named.contains(key); });
}

// The entry is refused: the user is told once, with `message` (and gdb's reason, for the
// messages that carry one). A refusal told while the program has the screen (gdb stopped
// it where it loads libraries) takes the interface back for it.
void reportRefusal(BreakpointRecord &entry, int message = msgBreakpointInvalid, const std::string &gdbReason = {})
{
    entry.number = -1;
    entry.refusal = BreakpointRefusal::refused;
    if (!refusalsShown.insert(refusalKey(entry)).second)
        return;
    ResumeUserInterface();
    if (message == msgBreakpointInvalid)
        debuggerHooks.showMessage(message, &entry);
    else
        debuggerHooks.showMessage(message, &entry, gdbReason.c_str());
}

// While entries are set because the program has loaded its libraries, none waits for them
// any more.
bool settlingAwaitedEntries = false;

// Whether what gdb does not know yet may come with the program's libraries: the program
// has not loaded them yet.
bool librariesMayCome() { return !settlingAwaitedEntries && GetInferiorPid() == 0; }

// The entry waits, untold, for the program's libraries.
void awaitLibraries(BreakpointRecord &entry)
{
    entry.number = -1;
    entry.refusal = BreakpointRefusal::awaitingLibraries;
}

// gdb knows no place the entry names (gdb's reason says which). Before the program has
// loaded its libraries the place may be in one of them: the entry waits for them, untold.
void refuseUnknownPlace(BreakpointRecord &entry, const std::string &gdbReason)
{
    if (librariesMayCome())
        awaitLibraries(entry);
    else
        reportRefusal(entry, msgBreakpointNotFound, gdbReason);
}

char *copyOf(const char *text) { return text ? strdup(text) : nullptr; }

bool isBareName(const char *fileName) { return !std::strchr(fileName, '/'); }

// An entry's file: a bare name stands for every file of that name; a path names one file
// and is kept absolute, so that it means the same file whatever the directory of the
// moment.
char *entryFileName(const char *fileName)
{
    if (!fileName || isBareName(fileName) || fileName[0] == '/')
        return copyOf(fileName);
    return strdup(NormalPath(fileName).c_str());
}

// Whether an entry's file is the file `fileName` names: by base name where either of them
// is a bare name, else one file whatever path names it (gdb names a file by its real
// path, a window by the path it was opened with).
bool namesSameFile(const char *entryFile, const char *fileName)
{
    if (isBareName(entryFile) || isBareName(fileName))
        return std::strcmp(BaseNamePart(entryFile), BaseNamePart(fileName)) == 0;
    return NameOneFile(entryFile, fileName);
}

bool validIndex(int index) { return index >= 0 && index < int(breakpointTable.size()); }
bool heldByEngine(const BreakpointRecord &entry) { return entry.number > 0; }

void send(const std::string &command) { ExecuteGdbCommand(command.c_str(), 0); }

// Sends "<verb> N" for an entry that gdb holds.
void sendIfHeld(const BreakpointRecord &entry, const char *verb)
{
    if (heldByEngine(entry))
        send(std::string(verb) + " " + std::to_string(entry.number));
}

void recomputeFlags(BreakpointRecord &entry)
{
    unsigned short flags = entry.flags & bfEnabled;
    if (entry.count > 0)
        flags |= bfIgnoreCount;
    flags |= entry.functionName && *entry.functionName ? bfFunction : bfFileLine;
    if (entry.condition && *entry.condition)
        flags |= bfCondition;
    entry.flags = flags;
}

// Whether gdb lists code for the line among the file's lines (for a file name that no
// command line can carry).
bool lineListed(const char *fileName, int line)
{
    auto outcome = pelix::gdb::Query("-symbol-list-lines " + pelix::gdb::QuoteCString(fileName));
    const MiValue *lines = outcome.results.find("lines");
    if (!lines)
        return false;
    for (const auto &item : lines->items)
        if (std::atoi(item.second.get("line").c_str()) == line)
            return true;
    return false;
}

// Whether a breakpoint asked for at FILE:LINE stays on that line: the line has code, or
// it opens a function. gdb moves a breakpoint on a function's first lines past its
// prologue, and that is not a move; only a line without code elsewhere is. The answers
// hold while the program stays the same, so each run does not ask again.
std::optional<bool> askLineKeepsBreakpoint(const char *fileName, int line);

using LineKey = std::pair<std::string, int>;

std::map<LineKey, bool> &lineAnswers()
{
    static std::map<LineKey, bool> answers;
    static unsigned long answersGeneration = 0;
    if (answersGeneration != LoadedProgramGeneration()) {
        answers.clear();
        answersGeneration = LoadedProgramGeneration();
    }
    return answers;
}

bool lineKeepsBreakpoint(const char *fileName, int line)
{
    auto &answers = lineAnswers();
    auto key = std::make_pair(std::string(fileName), line);
    auto known = answers.find(key);
    if (known != answers.end())
        return known->second;
    std::optional<bool> keeps = askLineKeepsBreakpoint(fileName, line);
    if (!keeps)
        return false;   // no answer: asked again next time
    answers.emplace(std::move(key), *keeps);
    return *keeps;
}

// An address of an "info line" answer, written "A <function+offset>".
struct AddressInFunction {
    uint64_t address;
    uint64_t offset;   // 0 for "<function>"
    std::string function;
};

// The address that follows `after` in an "info line" answer (a function's name may hold a
// '+' itself).
std::optional<AddressInFunction> addressInFunction(const std::string &text, const char *after)
{
    size_t at = text.find(after);
    if (at == std::string::npos)
        return std::nullopt;
    at += std::strlen(after);
    const uint64_t address = std::strtoull(text.c_str() + at, nullptr, 0);
    // The name may hold '<' and '>' too (a template's): the brackets are the line's last.
    const size_t close = text.rfind('>', text.find('\n', at));
    const size_t open = text.find(" <", at);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    size_t nameEnd = text.rfind('+', close);
    uint64_t offset = 0;
    if (nameEnd != std::string::npos && nameEnd > open && nameEnd + 1 < close
        && text.find_first_not_of("0123456789", nameEnd + 1) == close)
        offset = std::strtoull(text.c_str() + nameEnd + 1, nullptr, 10);
    else
        nameEnd = close;
    return AddressInFunction{address, offset, text.substr(open + 2, nameEnd - open - 2)};
}

// g++ gives the opening line of a function defined in its class, or of a template, no
// code of its own: gdb says "Line 4 ... is at address A <K::get() const+8> but contains
// no code", A being where the function's first statement starts. The line opens the
// function when nothing lies between the function's first line (the line of its entry,
// at or before the asked one) and A.
bool opensFunction(const std::string &infoLineText, int line)
{
    auto code = addressInFunction(infoLineText, " is at address ");
    if (!code || code->offset == 0)
        return false;
    std::string entryText;
    if (pelix::gdb::QueryConsole("info line *" + pelix::gdb::HexAddress(code->address - code->offset), &entryText).error)
        return false;
    std::string file;
    int entryLine = 0;
    auto entryEnd = addressInFunction(entryText, " and ends at ");
    return pelix::gdb::ParseLineAnswer(entryText, file, entryLine) && entryLine <= line && entryEnd
        && entryEnd->address == code->address;
}

// A function's name written as a basic regular expression that matches it alone.
std::string exactNamePattern(const std::string &name)
{
    std::string pattern = "^";
    for (char c : name) {
        if (std::strchr("\\.[]*^$", c))
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// The line the function's definition starts on (its head line) in the file of that name,
// as gdb's symbols have it; 0 when gdb knows none.
int functionHeadLine(const std::string &function, const char *fileName)
{
    auto answer = pelix::gdb::Query("-symbol-info-functions --name " + pelix::gdb::QuoteCString(exactNamePattern(function)));
    const MiValue *symbols = answer.error ? nullptr : answer.results.find("symbols");
    const MiValue *files = symbols ? symbols->find("debug") : nullptr;
    if (!files)
        return 0;
    for (const auto &file : files->items) {
        if (std::strcmp(BaseNamePart(file.second.get("filename").c_str()), BaseNamePart(fileName)) != 0)
            continue;
        if (const MiValue *functions = file.second.find("symbols"))
            for (const auto &symbol : functions->items)
                if (symbol.second.get("name") == function)
                    return std::atoi(symbol.second.get("line", "0").c_str());
    }
    return 0;
}

// A line without code that gdb moves forward to the code at "<function+offset>" lies in that
// function when the function's head line is at or before it (a function's head line, a
// blank line or a comment in its body); else it lies before the function, outside any.
bool liesInFunctionMovedTo(const std::string &infoLineText, const char *fileName, int line)
{
    auto code = addressInFunction(infoLineText, " is at address ");
    if (!code)
        return false;
    const int headLine = functionHeadLine(code->function, fileName);
    return headLine > 0 && headLine <= line;
}

bool lineKeepsBreakpointIn(const std::string &infoLineText, const char *fileName, int line)
{
    if (infoLineText.find("out of range") != std::string::npos)
        return false;
    return infoLineText.find("but contains no code") == std::string::npos || opensFunction(infoLineText, line)
        || liesInFunctionMovedTo(infoLineText, fileName, line);
}

std::optional<bool> askLineKeepsBreakpoint(const char *fileName, int line)
{
    std::string command = FormatLineLocation("info line", fileName, line);
    if (command.empty())
        return lineListed(fileName, line);
    std::string text;
    if (pelix::gdb::QueryConsole(command, &text).error)
        return std::nullopt;
    return lineKeepsBreakpointIn(text, fileName, line);
}

// Asks gdb about the lines not known yet, all in one round trip.
void askLinesKeepBreakpoints(const std::vector<LineKey> &lines)
{
    auto &answers = lineAnswers();
    std::vector<LineKey> asked;
    std::vector<std::string> commands;
    for (const LineKey &key : lines) {
        if (answers.contains(key))
            continue;
        std::string command = FormatLineLocation("info line", key.first.c_str(), key.second);
        if (command.empty())
            continue;   // lineKeepsBreakpoint asks through the machine interface
        asked.push_back(key);
        commands.push_back(std::move(command));
    }
    std::vector<pelix::gdb::Capture> captures;
    auto outcomes = pelix::gdb::RunConsoleCommands(commands, captures);
    for (size_t i = 0; i < asked.size(); ++i)
        if (!outcomes[i].error)
            answers.emplace(asked[i], lineKeepsBreakpointIn(captures[i].output, asked[i].first.c_str(), asked[i].second));
}

// A placed breakpoint was moved off the line asked for when that line keeps none.
bool movedOffLine(const char *askedFile, int askedLine)
{
    return askedFile && lastBreakpoint.line != askedLine && !lineKeepsBreakpoint(askedFile, askedLine);
}

// -break-insert with the given location options, judged like a break command.
bool sendMiBreakCommand(const std::string &options, const char *askedFile, int askedLine)
{
    lastBreakpoint = {false, -1, 0, 0, 0, nullptr};
    auto outcome = ExecuteGdbMiCommandSilently("-break-insert " + options);
    if (const MiValue *created = outcome.results.find("bkpt"); created && !outcome.error)
        OnBreakpointCreated(*created);
    if (outcome.error || !lastBreakpoint.created)
        return false;
    if (movedOffLine(askedFile, askedLine))
        lastBreakpoint.moved = 1;
    return true;
}

// The entry gdb holds as `number`, or null. gdb reports its breakpoints mostly in the
// order they were set, which is the table's: the search goes on after the entry found
// last.
BreakpointRecord *entryHeldAs(int number)
{
    static size_t next = 0;
    const size_t count = breakpointTable.size();
    for (size_t step = 0; number > 0 && step < count; ++step) {
        const size_t i = (next + step) % count;
        if (breakpointTable[i].number == number) {
            next = i + 1;
            return &breakpointTable[i];
        }
    }
    return nullptr;
}

// The entry follows where gdb placed its breakpoint: its address, and the line gdb chose,
// which is where the program stops (gdb puts a breakpoint asked for on a function's
// opening line on its first statement). A function breakpoint also learns its file.
void followPlacement(BreakpointRecord &entry, const Placement &placed)
{
    if (placed.address)
        entry.address = placed.address;
    if (placed.line <= 0)
        return;
    if (entry.flags & bfFunction) {
        if (!placed.fileName)
            return;
        if (!entry.fileName || *placed.fileName != entry.fileName) {
            std::free(entry.fileName);
            entry.fileName = strdup(placed.fileName->c_str());
        }
    }
    entry.line = placed.line;
}

} // namespace

std::string FormatLineLocation(const char *kind, const char *fileName, int line)
{
    auto location = pelix::gdb::FileLineLocation(fileName, line);
    return location ? std::string(kind) + " " + *location : std::string();
}

bool SendFileLineBreakCommand(bool temporary, const char *fileName, int line)
{
    std::string command = FormatLineLocation(temporary ? "tbreak" : "break", fileName, line);
    if (!command.empty())
        return SendBreakCommand(command.c_str(), fileName, line);
    return sendMiBreakCommand(std::string(temporary ? "-t " : "") + "--source " + pelix::gdb::QuoteCString(fileName) +
                                  " --line " + std::to_string(line),
                              fileName, line);
}

void OnBreakpointCreated(const MiValue &breakpoint)
{
    Placement placed = placementOf(pelix::gdb::ReadGdbBreakpoint(breakpoint));
    lastBreakpoint.created = true;
    lastBreakpoint.number = placed.number;
    lastBreakpoint.address = placed.address;
    lastBreakpoint.line = placed.line;
    lastBreakpoint.moved = 0;
    lastBreakpointFile = placed.fileName.value_or("");
    lastBreakpoint.fileName = placed.fileName ? lastBreakpointFile.c_str() : nullptr;
    numbersHeld.insert(placed.number);
    if (placementsOfBatch)
        placementsOfBatch->push_back(std::move(placed));
}

void OnBreakpointModified(const MiValue &record)
{
    const GdbBreakpoint breakpoint = pelix::gdb::ReadGdbBreakpoint(record);
    BreakpointRecord *entry = entryHeldAs(breakpoint.number);
    if (!entry)
        return;
    followPlacement(*entry, placementOf(breakpoint));
    // A breakpoint gdb stops nowhere for is not shown as held. gdb disables a place whose
    // condition means nothing there, as when the program starts before the libraries the
    // condition names are loaded: the entry waits for them (a record comes while the
    // program runs, when nothing can be asked of gdb) and is settled at the next stop.
    if (!breakpoint.holdsEnabledLocation())
        entry->refusal = BreakpointRefusal::awaitingLibraries;
    else if (entry->refusal == BreakpointRefusal::awaitingLibraries)
        entry->refusal = BreakpointRefusal::none;
}

void OnBreakpointDeleted(int number)
{
    numbersHeld.erase(number);
    while (BreakpointRecord *entry = entryHeldAs(number))
        entry->number = -1;
}

bool GdbHoldsBreakpoint(int number) { return numbersHeld.contains(number); }

void ForgetGdbBreakpoints()
{
    numbersHeld.clear();
    libraryStopsAsked = false;
    for (BreakpointRecord &entry : breakpointTable)
        entry.number = -1;
}

bool SendBreakCommand(const char *command, const char *askedFile, int askedLine)
{
    // A refused command must not leave the previous breakpoint looking like its own.
    lastBreakpoint = {false, -1, 0, 0, 0, nullptr};
    send(command);
    if (LastGdbCommandFailed() || !lastBreakpoint.created)
        return false;
    if (movedOffLine(askedFile, askedLine))
        lastBreakpoint.moved = 1;
    return true;
}

void AddBreakpoint(const BreakpointRecord *record)
{
    BreakpointRecord entry = *record;
    entry.fileName = entryFileName(record->fileName);
    entry.condition = copyOf(record->condition);
    entry.functionName = copyOf(record->functionName);
    entry.number = -1;
    entry.refusal = BreakpointRefusal::none;
    breakpointTable.push_back(entry);
    breakpointTable.shrink_to_fit();
    if (SessionCount() > 0)
        SetGdbBreakpoint(int(breakpointTable.size()) - 1);
}

int AddLineBreakpoint(const char *fileName, int line)
{
    BreakpointRecord record = {bfEnabled | bfFileLine, -1, 0, const_cast<char *>(fileName), nullptr, nullptr, 0, line};
    AddBreakpoint(&record);
    return int(breakpointTable.size()) - 1;
}

void ModifyBreakpoint(BreakpointRecord *record, int index)
{
    if (index < 0) {
        recomputeFlags(*record);
        AddBreakpoint(record);
        return;
    }
    if (!validIndex(index))
        return;
    BreakpointRecord &entry = breakpointTable[size_t(index)];
    recomputeFlags(entry);
    char *fileName = entryFileName(entry.fileName);
    std::free(entry.fileName);
    entry.fileName = fileName;
    refusalsShown.erase(refusalKey(entry));   // an edited breakpoint is a new attempt
    forgetRefusalsOfPlacesGone();
    sendIfHeld(entry, "delete");
    entry.number = -1;
    entry.refusal = BreakpointRefusal::none;
    if (SessionCount() > 0)
        SetGdbBreakpoint(index);
}

void DeleteBreakpoint(int index)
{
    if (!validIndex(index))
        return;
    BreakpointRecord &entry = breakpointTable[size_t(index)];
    sendIfHeld(entry, "delete");
    freeStrings(entry);
    breakpointTable.erase(breakpointTable.begin() + index);
    breakpointTable.shrink_to_fit();
    forgetRefusalsOfPlacesGone();
}

void EnableBreakpoint(int index)
{
    if (!validIndex(index))
        return;
    BreakpointRecord &entry = breakpointTable[size_t(index)];
    sendIfHeld(entry, "enable");
    entry.flags |= bfEnabled;
}

void DisableBreakpoint(int index)
{
    if (!validIndex(index))
        return;
    BreakpointRecord &entry = breakpointTable[size_t(index)];
    sendIfHeld(entry, "disable");
    entry.flags &= ~bfEnabled;
}

int FindBreakpoint(const char *fileName, int line)
{
    // A relative path names a file from the working directory, as the entries' paths do.
    std::unique_ptr<char, decltype(&std::free)> path(nullptr, &std::free);
    if (fileName[0] != '/' && !isBareName(fileName)) {
        path.reset(entryFileName(fileName));
        fileName = path.get();
    }
    for (size_t i = 0; i < breakpointTable.size(); ++i) {
        const BreakpointRecord &entry = breakpointTable[i];
        if (entry.line != line || !entry.fileName)
            continue;
        if (namesSameFile(entry.fileName, fileName))
            return int(i);
    }
    return -1;
}

int GetBreakpointCount() { return int(breakpointTable.size()); }
BreakpointRecord *GetBreakpoint(int index) { return validIndex(index) ? &breakpointTable[size_t(index)] : nullptr; }

namespace {

// Takes gdb's placement into the entry: gdb holds it now.
void takePlacement(BreakpointRecord &entry, const Placement &placed)
{
    entry.number = placed.number;
    entry.refusal = BreakpointRefusal::none;
    followPlacement(entry, placed);
}

// The command that gives the entry's breakpoint its condition in gdb; empty without one.
std::string conditionCommand(const BreakpointRecord &entry)
{
    if (!(entry.flags & bfCondition))
        return {};
    return "condition " + std::to_string(entry.number) + " " + (entry.condition ? entry.condition : "");
}

// The commands that complete the entry's breakpoint in gdb once it has its condition:
// its ignore count and disabled state.
std::vector<std::string> completionAfterCondition(const BreakpointRecord &entry)
{
    std::vector<std::string> completion;
    const std::string number = std::to_string(entry.number);
    if (entry.flags & bfIgnoreCount)
        completion.push_back("ignore " + number + " " + std::to_string(entry.count));
    if (!(entry.flags & bfEnabled))
        completion.push_back("disable " + number);
    return completion;
}

// gdb refused the entry's condition, and its breakpoint would stop as if it had none: the
// entry is left unset and gdb's reason told. A symbol gdb does not know yet may come with
// the program's libraries: the entry waits for them, as a place does. Returns the command
// that deletes the breakpoint in gdb.
std::string refuseCondition(BreakpointRecord &entry, const std::string &gdbErrors)
{
    std::string deletion = "delete " + std::to_string(entry.number);
    const std::string reason = pelix::gdb::LastLine(gdbErrors);
    if (librariesMayCome() && reason.starts_with("No symbol "))
        awaitLibraries(entry);
    else
        reportRefusal(entry, msgConditionRefused, reason);
    return deletion;
}

// The file of an entry as gdb is asked for it: the entry's own, or its base name only.
const char *fileAsked(const BreakpointRecord &entry, bool byBaseName)
{
    return byBaseName ? BaseNamePart(entry.fileName) : entry.fileName;
}

// The break command of an entry as a console line; empty when no command line can
// carry its names (or a file-and-line entry has no file, and is never sent).
std::string consoleBreakCommand(const BreakpointRecord &entry, bool byBaseName = false)
{
    if (entry.flags & bfFunction) {
        const char *function = entry.functionName ? entry.functionName : "";
        if (!entry.fileName || !*entry.fileName)
            return std::string("break ") + function;
        auto location = pelix::gdb::FileFunctionLocation(fileAsked(entry, byBaseName), function);
        return location ? "break " + *location : std::string();
    }
    if (!entry.fileName || !*entry.fileName)
        return {};
    return FormatLineLocation("break", fileAsked(entry, byBaseName), entry.line);
}

// Whether a refused entry is worth asking for by its file's base name: gdb knows the
// sources by the paths they were built from, and a source found elsewhere (moved, or
// along the source directories) is known to it by its name only.
bool mayRetryByBaseName(const BreakpointRecord &entry)
{
    return entry.fileName && !isBareName(entry.fileName) && *BaseNamePart(entry.fileName);
}

int setEntry(int index, bool pathRefused);

// How many entries one batch sets at most: the progress advances after each.
constexpr int batchEntries = 500;
// How long one batch should last: between batches the setting can be stopped (and PELIX
// can end), so a batch is made smaller when gdb grew slow (as it does when one place
// holds thousands of breakpoints).
constexpr std::chrono::milliseconds batchTime(250);

// Sets the entries [first, last) that gdb does not hold with their break commands
// written together, then their completions together: a few round trips for all.
// Entries whose names no command line carries are set (or refused) one by one, in
// their place, so that refusals are told in table order.
void setBatch(int first, int last)
{
    std::vector<int> batched, alone;
    std::vector<std::string> commands;
    for (int i = first; i < last; ++i) {
        const BreakpointRecord &entry = breakpointTable[size_t(i)];
        if (heldByEngine(entry))
            continue;
        std::string command = consoleBreakCommand(entry);
        if (command.empty()) {
            alone.push_back(i);
            continue;
        }
        batched.push_back(i);
        commands.push_back(std::move(command));
    }
    std::vector<Placement> placements;
    std::vector<bool> failed;
    std::vector<std::string> errors;
    placementsOfBatch = &placements;
    ExecuteGdbCommands(commands, &failed, &errors);
    placementsOfBatch = nullptr;
    if (SessionCount() == 0)
        return;   // gdb ended: it holds nothing now
    // Each break command gdb accepted created one breakpoint, in order. Should the count
    // not agree, the batch is undone and its entries set one by one.
    size_t accepted = size_t(std::count(failed.begin(), failed.end(), false));
    if (placements.size() != accepted) {
        std::vector<std::string> undo;
        for (const Placement &placed : placements)
            undo.push_back("delete " + std::to_string(placed.number));
        ExecuteGdbCommands(undo);
        alone.insert(alone.end(), batched.begin(), batched.end());
        std::sort(alone.begin(), alone.end());
        batched.clear();
    }
    // Lines gdb did not use as asked may keep no breakpoint: all asked about together.
    std::vector<Placement> placedAt(batched.size());
    std::vector<LineKey> linesToCheck;
    for (size_t k = 0, next = 0; k < batched.size(); ++k) {
        if (failed[k])
            continue;
        placedAt[k] = placements[next++];
        const BreakpointRecord &entry = breakpointTable[size_t(batched[k])];
        if ((entry.flags & bfFileLine) && placedAt[k].line != entry.line)
            linesToCheck.emplace_back(entry.fileName, entry.line);
    }
    askLinesKeepBreakpoints(linesToCheck);
    std::vector<std::string> completions;
    std::vector<int> placedEntries;
    size_t nextAlone = 0;
    for (size_t k = 0; k <= batched.size(); ++k) {
        // The entries set one by one that come before this one in the table.
        const int before = k < batched.size() ? batched[k] : last;
        for (; nextAlone < alone.size() && alone[nextAlone] < before; ++nextAlone)
            SetGdbBreakpoint(alone[nextAlone]);
        if (k == batched.size())
            break;
        BreakpointRecord &entry = breakpointTable[size_t(batched[k])];
        bool moved = !failed[k] && (entry.flags & bfFileLine) && placedAt[k].line != entry.line
                     && !lineKeepsBreakpoint(entry.fileName, entry.line);
        if (failed[k] && mayRetryByBaseName(entry)) {
            setEntry(batched[k], true);
            continue;
        }
        if (failed[k]) {
            refuseUnknownPlace(entry, pelix::gdb::LastLine(errors[k]));
            continue;
        }
        if (moved) {
            reportRefusal(entry);
            completions.push_back("delete " + std::to_string(placedAt[k].number));
            continue;
        }
        takePlacement(entry, placedAt[k]);
        placedEntries.push_back(batched[k]);
    }
    // Each placed entry's condition, then the rest of its completion, all together.
    std::vector<std::pair<size_t, int>> conditions;   // (command, entry)
    for (int index : placedEntries) {
        const BreakpointRecord &entry = breakpointTable[size_t(index)];
        if (std::string command = conditionCommand(entry); !command.empty()) {
            conditions.emplace_back(completions.size(), index);
            completions.push_back(std::move(command));
        }
        std::vector<std::string> completion = completionAfterCondition(entry);
        completions.insert(completions.end(), completion.begin(), completion.end());
    }
    std::vector<bool> failedCompletions;
    std::vector<std::string> completionErrors;
    ExecuteGdbCommands(completions, &failedCompletions, &completionErrors);
    if (SessionCount() == 0)
        return;
    // A breakpoint whose condition gdb refused is deleted again.
    std::vector<std::string> deletions;
    for (const auto &[command, index] : conditions)
        if (failedCompletions[command])
            deletions.push_back(refuseCondition(breakpointTable[size_t(index)], completionErrors[command]));
    ExecuteGdbCommands(deletions);
}

// The size of the batch after one of `entries` that lasted `spent`: as many as gdb set
// in the batch time, growing at most twofold.
int nextBatchEntries(int entries, std::chrono::steady_clock::duration spent)
{
    const auto spentMs = std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
    const long long fitting = entries * batchTime.count() / spentMs;
    return int(std::clamp<long long>(fitting, 1, std::min(2LL * entries, (long long)batchEntries)));
}

void setEntries(int first, int last, const BreakpointProgress &progress)
{
    int entries = batchEntries / 5;
    for (int done = first; done < last && SessionCount() > 0 && !pelix::gdb::EngineEnding();) {
        const int next = std::min(last, done + entries);
        const auto started = std::chrono::steady_clock::now();
        setBatch(done, std::min(next, GetBreakpointCount()));
        entries = nextBatchEntries(next - done, std::chrono::steady_clock::now() - started);
        done = next;
        if (progress && !progress(done - first, last - first))
            return;
    }
}

// Sends the break command of an entry; true when gdb placed it (lastBreakpoint says where).
bool sendEntry(const BreakpointRecord &entry, bool byBaseName)
{
    const char *file = entry.fileName ? fileAsked(entry, byBaseName) : nullptr;
    std::string command = consoleBreakCommand(entry, byBaseName);
    bool fileLine = !(entry.flags & bfFunction);
    if (!command.empty())
        return SendBreakCommand(command.c_str(), fileLine ? file : nullptr, fileLine ? entry.line : 0);
    if (!fileLine) {
        // Names no command line can carry go through the machine interface.
        return sendMiBreakCommand("--source " + pelix::gdb::QuoteCString(file) + " --function " +
                                      pelix::gdb::QuoteCString(entry.functionName ? entry.functionName : ""),
                                  nullptr, 0);
    }
    return file && *file && SendFileLineBreakCommand(false, file, entry.line);
}

// Gives the breakpoint of an entry gdb holds its condition; false when gdb refused it (the
// entry is unset then).
bool sendCondition(int index)
{
    std::string command = conditionCommand(breakpointTable[size_t(index)]);
    if (command.empty())
        return true;
    send(command);
    if (!LastGdbCommandFailed())
        return true;
    if (SessionCount() > 0)   // (a lost gdb took the breakpoint with it)
        send(refuseCondition(breakpointTable[size_t(index)], gdbErrorText ? gdbErrorText : ""));
    return false;
}

// Whether gdb is asked for the entry at all: it names a function, or a file.
bool askable(const BreakpointRecord &entry)
{
    const char *name = entry.flags & bfFunction ? entry.functionName : entry.fileName;
    return name && *name;
}

// Sets an entry gdb does not hold by its file's path, then by the base name; the path is
// not asked for again when gdb refused it already (in a batch).
int setEntry(int index, bool pathRefused)
{
    // A command may change the table's storage through nested hooks: the entry is looked
    // up again after each.
    bool placed = !pathRefused && sendEntry(breakpointTable[size_t(index)], false);
    if (!placed && mayRetryByBaseName(breakpointTable[size_t(index)]))
        placed = sendEntry(breakpointTable[size_t(index)], true);
    BreakpointRecord &current = breakpointTable[size_t(index)];
    if (!placed && askable(current)) {
        refuseUnknownPlace(current, pelix::gdb::LastLine(gdbErrorText ? gdbErrorText : ""));
        return 0;
    }
    if (!placed || lastBreakpoint.moved) {
        reportRefusal(current);
        if (placed)
            send("delete " + std::to_string(lastBreakpoint.number));
        return 0;
    }
    takePlacement(current, lastPlacement());
    if (!sendCondition(index))
        return 0;
    for (const std::string &completion : completionAfterCondition(breakpointTable[size_t(index)]))
        send(completion);
    return 1;
}

} // namespace

int SetGdbBreakpoint(int index)
{
    if (!validIndex(index) || heldByEngine(breakpointTable[size_t(index)]))
        return 1;
    return setEntry(index, false);
}

void SetAllBreakpoints(const BreakpointProgress &progress) { setEntries(0, GetBreakpointCount(), progress); }

namespace {
BreakpointSettingHook settingHook = nullptr;
}

void SetBreakpointSettingHook(BreakpointSettingHook hook) { settingHook = hook; }

namespace {

// Sets every entry gdb does not hold, through the setting hook when there is one.
void setUnheldEntries()
{
    if (!settingHook) {
        SetAllBreakpoints();
        return;
    }
    const auto unheld = std::count_if(breakpointTable.begin(), breakpointTable.end(),
                                      [](const BreakpointRecord &entry) { return !heldByEngine(entry); });
    settingHook(int(unheld), [](const BreakpointProgress &progress) { SetAllBreakpoints(progress); });
}

// The breakpoint of that number as gdb holds it now; none when gdb holds no such one.
std::optional<GdbBreakpoint> askGdbBreakpoint(int number)
{
    auto answer = pelix::gdb::Query("-break-info " + std::to_string(number));
    auto breakpoints = pelix::gdb::ReadGdbBreakpointTable(answer.results);
    if (answer.error || breakpoints.empty())
        return std::nullopt;
    return breakpoints.front();
}

// gdb holds the entry's breakpoint but stops nowhere for it (it disabled the places where
// the condition meant nothing, before the libraries it names were loaded, and keeps them
// disabled). Once the libraries are loaded the condition is given again, which makes gdb
// judge it anew at every place; when gdb still stops nowhere, the entry is refused with
// gdb's reason and its breakpoint deleted.
void settleDisabledEntry(int index)
{
    std::string reason = pelix::gdb::conditionInvalidAtLocation;
    if (std::string command = conditionCommand(breakpointTable[size_t(index)]); !command.empty()) {
        send(command);
        if (LastGdbCommandFailed() && gdbErrorText && *gdbErrorText)
            reason = pelix::gdb::LastLine(gdbErrorText);
    }
    if (SessionCount() == 0)
        return;   // gdb ended: it holds nothing now
    BreakpointRecord &entry = breakpointTable[size_t(index)];
    const std::optional<GdbBreakpoint> held = askGdbBreakpoint(entry.number);
    if (held && held->holdsEnabledLocation()) {
        entry.refusal = BreakpointRefusal::none;
        return;
    }
    const std::string deletion = "delete " + std::to_string(entry.number);
    if (held && held->conditionInvalidSomewhere())
        reportRefusal(entry, msgConditionRefused, reason);
    else
        reportRefusal(entry);
    if (held)
        send(deletion);
}

void settleDisabledEntries()
{
    for (int i = 0; i < GetBreakpointCount() && SessionCount() > 0; ++i) {
        const BreakpointRecord &entry = breakpointTable[size_t(i)];
        if (heldByEngine(entry) && entry.refusal == BreakpointRefusal::awaitingLibraries)
            settleDisabledEntry(i);
    }
}

// Whether gdb may disable a held breakpoint when the program starts: it sets them all
// again then, before the program's libraries are loaded, and a condition naming
// something of theirs means nothing yet.
bool conditionsMayAwaitLibraries()
{
    return GetInferiorPid() == 0 && std::any_of(breakpointTable.begin(), breakpointTable.end(), [](const auto &entry) {
               return heldByEngine(entry) && (entry.flags & bfCondition);
           });
}

// gdb stops the program where it loads libraries exactly while entries wait for them, or
// may come to wait for them when the program starts.
void followLibraryLoads()
{
    const bool wanted = BreakpointsAwaitLibraries() || conditionsMayAwaitLibraries();
    if (wanted == libraryStopsAsked || SessionCount() == 0)
        return;
    if (!pelix::gdb::QueryConsole(std::string("set stop-on-solib-events ") + (wanted ? "1" : "0")).error)
        libraryStopsAsked = wanted;
}

} // namespace

void SetBreakpointsAtSessionStart()
{
    setUnheldEntries();
    followLibraryLoads();
}

bool BreakpointsAwaitLibraries()
{
    return std::any_of(breakpointTable.begin(), breakpointTable.end(), [](const BreakpointRecord &entry) {
        return entry.refusal == BreakpointRefusal::awaitingLibraries;
    });
}

void SetBreakpointsAwaitingLibraries()
{
    settlingAwaitedEntries = true;
    settleDisabledEntries();
    setUnheldEntries();
    settlingAwaitedEntries = false;
    followLibraryLoads();
}

void AddBreakpoints(const std::vector<BreakpointRecord> &records, const BreakpointProgress &progress)
{
    const int first = GetBreakpointCount();
    breakpointTable.reserve(breakpointTable.size() + records.size());
    for (BreakpointRecord record : records) {
        recomputeFlags(record);
        record.fileName = entryFileName(record.fileName);
        record.condition = copyOf(record.condition);
        record.functionName = copyOf(record.functionName);
        record.number = -1;
        record.refusal = BreakpointRefusal::none;
        breakpointTable.push_back(record);
    }
    if (SessionCount() > 0)
        setEntries(first, GetBreakpointCount(), progress);
}

void DeleteAllGdbBreakpoints()
{
    for (size_t i = 0; i < breakpointTable.size(); ++i)
        sendIfHeld(breakpointTable[i], "delete");
    for (auto &entry : breakpointTable)
        entry.number = -1;
}
