#include "debugger/config_breakpoints.h"

namespace {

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

void AddSavedBreakpoints(const std::vector<SavedBreakpoint> &breakpoints)
{
    for (const SavedBreakpoint &saved : breakpoints) {
        BreakpointRecord record = {static_cast<unsigned short>(saved.flags), -1, 0, fieldOf(saved.fileName),
                                   fieldOf(saved.condition), fieldOf(saved.functionName), saved.count, saved.line};
        ModifyBreakpoint(&record, -1);
    }
}
