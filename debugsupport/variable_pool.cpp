/*
 * Keeps bindings in a vector sorted by name and searches it with std::lower_bound, which lands on
 * the first of several equal names. insert puts a new binding at that same spot, ahead of older
 * ones, so find, replace and remove all act on the newest binding of a name.
 */
#include "debugsupport/variable_pool.h"

#include <algorithm>

namespace {

bool nameBefore(const VariableBinding &binding, const std::string &name)
{
    return binding.name < name;
}

} // namespace

std::vector<VariableBinding>::iterator VariablePool::firstOf(const std::string &name)
{
    auto found = std::lower_bound(bindings.begin(), bindings.end(), name, nameBefore);
    // lower_bound gives the first name not less than the one sought, so it matches only when
    // equal: seeking b among a and c lands on c, and the answer is end.
    return found != bindings.end() && found->name == name ? found : bindings.end();
}

std::vector<VariableBinding>::const_iterator VariablePool::firstOf(const std::string &name) const
{
    auto found = std::lower_bound(bindings.begin(), bindings.end(), name, nameBefore);
    return found != bindings.end() && found->name == name ? found : bindings.end();
}

const char *VariablePool::find(const std::string &name) const
{
    auto found = firstOf(name);
    return found == bindings.end() ? nullptr : found->value.c_str();
}

void VariablePool::insert(const std::string &name, const std::string &value)
{
    bindings.insert(std::lower_bound(bindings.begin(), bindings.end(), name, nameBefore),
                    VariableBinding{name, value});
}

bool VariablePool::replace(const std::string &name, const std::string &value)
{
    auto found = firstOf(name);
    if (found == bindings.end())
        return false;
    found->value = value;
    return true;
}

bool VariablePool::remove(const std::string &name)
{
    auto found = firstOf(name);
    if (found == bindings.end())
        return false;
    bindings.erase(found);
    return true;
}
