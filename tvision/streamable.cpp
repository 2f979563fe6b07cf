/*
 * Keeps a map from class name to TStreamableClass record. Constructors add entries, destructors
 * remove only their own entry, and lookup finds a class for a name read from a stream.
 */
#include "tvision/streamable.h"

#include <map>

namespace {

std::map<std::string, const TStreamableClass *> &registry()
{
    // A function-local static exists before first use, so static registrations in other files can
    // run in any order.
    static std::map<std::string, const TStreamableClass *> classes;
    return classes;
}

} // namespace

TStreamableClass::TStreamableClass(const char *aName, BUILDER aBuild, int /*delta*/)
    : name(aName), build(aBuild)
{
    // A repeated name replaces the earlier record, and the earlier record's destructor then leaves
    // the newer entry in place.
    registry()[name] = this;
}

TStreamableClass::~TStreamableClass()
{
    auto found = registry().find(name);
    if (found != registry().end() && found->second == this)
        registry().erase(found);
}

const TStreamableClass *TStreamableClass::lookup(const std::string &name)
{
    auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second;
}
