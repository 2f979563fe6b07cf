/*
 * Converts between the bridge's breakpoint table and the SavedBreakpoint records of the
 * configuration file. Reading copies each table entry in table order, with null strings becoming
 * empty. Adding builds BreakpointRecord values that point into the saved records' strings and
 * passes them all to AddBreakpoints in a single call.
 */
#include "debugger/config_breakpoints.h"

namespace {

// A null field of the table becomes an empty string, because SavedBreakpoint holds std::string
// values.
std::string textOf(const char *text) { return text ? text : ""; }

// The table copies the strings it is given; an empty field is no field.
char *fieldOf(const std::string &text) { return text.empty() ? nullptr : const_cast<char *>(text.c_str()); }

} // namespace

std::vector<SavedBreakpoint> SavedBreakpointTable()
{
    std::vector<SavedBreakpoint> saved;
    for (int i = 0; i < GetBreakpointCount(); ++i) {
        const BreakpointRecord &entry = *GetBreakpoint(i);
        saved.push_back({entry.flags, entry.count, entry.line, textOf(entry.fileName), textOf(entry.functionName),
                         textOf(entry.condition)});
    }
    return saved;
}

void AddSavedBreakpoints(const std::vector<SavedBreakpoint> &breakpoints, const BreakpointProgress &progress)
{
    std::vector<BreakpointRecord> records;
    records.reserve(breakpoints.size());
    // The records borrow the strings of `breakpoints`, so those strings must stay unchanged until
    // AddBreakpoints returns. The aggregate follows BreakpointRecord's own field order, which puts
    // the condition before the function name.
    for (const SavedBreakpoint &saved : breakpoints)
        records.push_back({static_cast<unsigned short>(saved.flags), -1, 0, fieldOf(saved.fileName),
                           fieldOf(saved.condition), fieldOf(saved.functionName), saved.count, saved.line});
    AddBreakpoints(records, progress);
}
