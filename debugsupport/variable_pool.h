#pragma once
// Name/value bindings kept sorted by name (byte order). Equal names may occur: a new
// binding goes before the equal ones, so the newest is found first.
#include <string>
#include <vector>

struct VariableBinding {
    std::string name;
    std::string value;
};

class VariablePool {
public:
    // The newest binding's value, null when the name is not bound. Valid until the
    // pool changes.
    const char *find(const std::string &name) const;
    void insert(const std::string &name, const std::string &value);
    // Replaces the newest binding's value; false when the name is not bound.
    bool replace(const std::string &name, const std::string &value);
    // Removes the newest binding; false when the name is not bound.
    bool remove(const std::string &name);
    std::size_t size() const { return bindings.size(); }

private:
    std::vector<VariableBinding>::iterator firstOf(const std::string &name);
    std::vector<VariableBinding>::const_iterator firstOf(const std::string &name) const;

    std::vector<VariableBinding> bindings;
};
