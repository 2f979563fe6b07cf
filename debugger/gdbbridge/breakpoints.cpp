#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/run_control.h"
#include "debugger/gdbbridge/source_location.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

void reportRefusal(BreakpointRecord &entry)
{
    if (refusalsShown.insert(refusalKey(entry)).second)
        debuggerHooks.showMessage(msgBreakpointInvalid, &entry);
}

char *copyOf(const char *text) { return text ? strdup(text) : nullptr; }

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

// Whether gdb has code at FILE:LINE. gdb moves a breakpoint on the first line of a
// function past its prologue; only a line without code is a real move. The answers hold
// while the program stays the same, so each run does not ask again.
std::optional<bool> askLineHasCode(const char *fileName, int line);

bool lineHasCode(const char *fileName, int line)
{
    static std::map<std::pair<std::string, int>, bool> answers;
    static unsigned long answersGeneration = 0;
    if (answersGeneration != LoadedProgramGeneration()) {
        answers.clear();
        answersGeneration = LoadedProgramGeneration();
    }
    auto key = std::make_pair(std::string(fileName), line);
    auto known = answers.find(key);
    if (known != answers.end())
        return known->second;
    std::optional<bool> hasCode = askLineHasCode(fileName, line);
    if (!hasCode)
        return false;   // no answer: asked again next time
    answers.emplace(std::move(key), *hasCode);
    return *hasCode;
}

std::optional<bool> askLineHasCode(const char *fileName, int line)
{
    std::string command = FormatLineLocation("info line", fileName, line);
    if (command.empty())
        return lineListed(fileName, line);
    std::string text;
    if (pelix::gdb::QueryConsole(command, &text).error)
        return std::nullopt;
    return text.find("but contains no code") == std::string::npos && text.find("out of range") == std::string::npos;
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
    if (askedFile && !lineHasCode(askedFile, askedLine))
        lastBreakpoint.moved = 1;
    return true;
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
    // With several locations, the first one counts.
    const MiValue *where = &breakpoint;
    if (breakpoint.get("addr") == "<MULTIPLE>")
        if (const MiValue *locations = breakpoint.find("locations"); locations && !locations->items.empty())
            where = &locations->items.front().second;
    lastBreakpoint.created = true;
    lastBreakpoint.number = std::atoi(breakpoint.get("number", "-1").c_str());
    lastBreakpoint.address = std::strtoull(where->get("addr", "0").c_str(), nullptr, 0);
    lastBreakpoint.line = std::atoi(where->get("line", "0").c_str());
    lastBreakpoint.moved = 0;
    lastBreakpointFile = where->get("file");
    lastBreakpoint.fileName = where->find("file") ? lastBreakpointFile.c_str() : nullptr;
}

bool SendBreakCommand(const char *command, const char *askedFile, int askedLine)
{
    // A refused command must not leave the previous breakpoint looking like its own.
    lastBreakpoint = {false, -1, 0, 0, 0, nullptr};
    send(command);
    if (LastGdbCommandFailed() || !lastBreakpoint.created)
        return false;
    if (askedFile && !lineHasCode(askedFile, askedLine))
        lastBreakpoint.moved = 1;
    return true;
}

void AddBreakpoint(const BreakpointRecord *record)
{
    BreakpointRecord entry = *record;
    entry.fileName = copyOf(record->fileName);
    entry.condition = copyOf(record->condition);
    entry.functionName = copyOf(record->functionName);
    entry.number = -1;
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
    refusalsShown.erase(refusalKey(entry));   // an edited breakpoint is a new attempt
    forgetRefusalsOfPlacesGone();
    sendIfHeld(entry, "delete");
    entry.number = -1;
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
    for (size_t i = 0; i < breakpointTable.size(); ++i) {
        const BreakpointRecord &entry = breakpointTable[i];
        if (entry.line != line || !entry.fileName)
            continue;
        if (std::strcmp(BaseNamePart(entry.fileName), fileName) == 0 || std::strcmp(entry.fileName, fileName) == 0)
            return int(i);
    }
    return -1;
}

int GetBreakpointCount() { return int(breakpointTable.size()); }
BreakpointRecord *GetBreakpoint(int index) { return validIndex(index) ? &breakpointTable[size_t(index)] : nullptr; }

int SetGdbBreakpoint(int index)
{
    if (!validIndex(index) || heldByEngine(breakpointTable[size_t(index)]))
        return 1;
    BreakpointRecord &entry = breakpointTable[size_t(index)];
    bool placed = false;
    if (entry.flags & bfFunction) {
        const char *function = entry.functionName ? entry.functionName : "";
        if (!entry.fileName || !*entry.fileName) {
            placed = SendBreakCommand((std::string("break ") + function).c_str(), nullptr, 0);
        } else {
            const char *base = BaseNamePart(entry.fileName);
            if (auto location = pelix::gdb::FileFunctionLocation(base, function))
                placed = SendBreakCommand(("break " + *location).c_str(), nullptr, 0);
            else
                placed = sendMiBreakCommand("--source " + pelix::gdb::QuoteCString(base) + " --function " +
                                                pelix::gdb::QuoteCString(function),
                                            nullptr, 0);
        }
    } else if (entry.fileName && *entry.fileName) {
        // (a file-and-line entry without a file is never sent)
        placed = SendFileLineBreakCommand(false, BaseNamePart(entry.fileName), entry.line);
    }
    // The command may have changed the table's storage through nested hooks.
    BreakpointRecord &current = breakpointTable[size_t(index)];
    if (!placed || lastBreakpoint.moved) {
        current.number = -1;
        reportRefusal(current);
        if (placed)
            send("delete " + std::to_string(lastBreakpoint.number));
        return 0;
    }
    current.number = lastBreakpoint.number;
    current.address = lastBreakpoint.address;
    if ((current.flags & bfFunction) && lastBreakpoint.fileName) {
        if (!current.fileName || std::strcmp(current.fileName, lastBreakpoint.fileName) != 0) {
            std::free(current.fileName);
            current.fileName = strdup(lastBreakpoint.fileName);
        }
        current.line = lastBreakpoint.line;
    }
    int number = current.number;
    if (current.flags & bfCondition)
        send("condition " + std::to_string(number) + " " + (current.condition ? current.condition : ""));
    if (current.flags & bfIgnoreCount)
        send("ignore " + std::to_string(number) + " " + std::to_string(current.count));
    if (!(breakpointTable[size_t(index)].flags & bfEnabled))
        DisableBreakpoint(index);
    return 1;
}

void SetAllBreakpoints()
{
    for (int i = 0; i < GetBreakpointCount(); ++i)
        SetGdbBreakpoint(i);
}

void DeleteAllGdbBreakpoints()
{
    for (size_t i = 0; i < breakpointTable.size(); ++i)
        sendIfHeld(breakpointTable[i], "delete");
    for (auto &entry : breakpointTable)
        entry.number = -1;
}
