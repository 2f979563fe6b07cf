#pragma once
// gdb's breakpoint records (the bkpt tuples of =breakpoint-created, =breakpoint-modified,
// -break-insert's answer and -break-info's table) read in one place: whether gdb holds the
// breakpoint at all, and where.

#include "debugger/gdbbridge/mi_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelix::gdb {

// One place of a breakpoint in the program.
struct GdbBreakpointLocation {
    uint64_t address = 0;
    int line = 0;
    std::optional<std::string> fileName;   // the full name when gdb knows it, else the file's
    std::string function;
    // gdb stops there: "y". A location the user disabled is "n"; one gdb disabled because
    // the condition means nothing there is "N".
    bool enabled = true;
    bool disabledByCondition = false;
};

struct GdbBreakpoint {
    int number = -1;
    bool enabled = true;   // the breakpoint as a whole (disable N)
    bool pending = false;  // gdb waits for a place it does not know yet: no location
    std::optional<std::string> condition;
    std::vector<GdbBreakpointLocation> locations;

    // Whether gdb would stop at one of its places (the breakpoint's own enabled state aside).
    bool holdsEnabledLocation() const;
    // Whether gdb disabled a place because the condition means nothing there.
    bool conditionInvalidSomewhere() const;
    // Where the breakpoint is shown: its first enabled location, else its first; null when
    // it has none.
    const GdbBreakpointLocation *placement() const;
};

// Reads a bkpt tuple.
GdbBreakpoint ReadGdbBreakpoint(const MiValue &bkpt);
// Reads the breakpoints of -break-info's answer (its results tuple).
std::vector<GdbBreakpoint> ReadGdbBreakpointTable(const MiValue &answer);

// What gdb says of a location it disabled because the condition means nothing there.
inline constexpr const char *conditionInvalidAtLocation = "Breakpoint condition is invalid at this location.";

} // namespace pelix::gdb
