#include "debugger/gdbbridge/breakpoint_record.h"

#include <algorithm>
#include <cstdlib>

namespace pelix::gdb {

namespace {

// The place fields of a location, or of a breakpoint with one location (gdb writes them
// in the bkpt tuple itself then).
GdbBreakpointLocation readLocation(const MiValue &where)
{
    GdbBreakpointLocation location;
    location.address = std::strtoull(where.get("addr", "0").c_str(), nullptr, 0);
    location.line = std::atoi(where.get("line", "0").c_str());
    // The full name says which of several files of the same name it is.
    if (const std::string *name = where.findText("fullname"))
        location.fileName = *name;
    else if (const std::string *file = where.findText("file"))
        location.fileName = *file;
    location.function = where.get("func");
    const std::string enabled = where.get("enabled", "y");
    location.enabled = enabled == "y";
    location.disabledByCondition = enabled == "N";
    return location;
}

} // namespace

bool GdbBreakpoint::holdsEnabledLocation() const
{
    return std::any_of(locations.begin(), locations.end(), [](const auto &location) { return location.enabled; });
}

bool GdbBreakpoint::conditionInvalidSomewhere() const
{
    return std::any_of(locations.begin(), locations.end(),
                       [](const auto &location) { return location.disabledByCondition; });
}

const GdbBreakpointLocation *GdbBreakpoint::placement() const
{
    auto enabled = std::find_if(locations.begin(), locations.end(), [](const auto &location) { return location.enabled; });
    if (enabled != locations.end())
        return &*enabled;
    return locations.empty() ? nullptr : &locations.front();
}

GdbBreakpoint ReadGdbBreakpoint(const MiValue &bkpt)
{
    GdbBreakpoint breakpoint;
    breakpoint.number = std::atoi(bkpt.get("number", "-1").c_str());
    breakpoint.enabled = bkpt.get("enabled", "y") == "y";
    if (const std::string *condition = bkpt.findText("cond"))
        breakpoint.condition = *condition;
    const std::string address = bkpt.get("addr");
    breakpoint.pending = bkpt.find("pending") || address == "<PENDING>";
    if (breakpoint.pending)
        return breakpoint;
    if (const MiValue *locations = bkpt.find("locations"); locations && !locations->isString()) {
        for (const auto &item : locations->items)
            breakpoint.locations.push_back(readLocation(item.second));
        return breakpoint;
    }
    if (address == "<MULTIPLE>")
        return breakpoint;   // (its locations follow as records of their own in older gdbs)
    GdbBreakpointLocation only = readLocation(bkpt);
    // The tuple's enabled state is the breakpoint's own, not its location's.
    only.enabled = true;
    only.disabledByCondition = false;
    breakpoint.locations.push_back(std::move(only));
    return breakpoint;
}

std::vector<GdbBreakpoint> ReadGdbBreakpointTable(const MiValue &answer)
{
    std::vector<GdbBreakpoint> breakpoints;
    const MiValue *table = answer.find("BreakpointTable");
    const MiValue *body = table ? table->find("body") : nullptr;
    if (!body)
        return breakpoints;
    for (const auto &item : body->items)
        if (item.first == "bkpt")
            breakpoints.push_back(ReadGdbBreakpoint(item.second));
    return breakpoints;
}

} // namespace pelix::gdb
