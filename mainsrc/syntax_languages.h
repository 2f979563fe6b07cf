#pragma once

#include <string>
#include <vector>

// The sorted list of syntax-language names, compared without case (ASCII
// folding); a name that equals one already present without case is not added
// again. The syntax-definition reader fills it, the syntax chooser reads it.
class SyntaxLanguageList {
public:
    void insert(const std::string &name);
    // Binary search without case: true when found; index is the match or the
    // insertion point.
    bool search(const std::string &name, int &index) const;
    int count() const { return int(names_.size()); }
    const std::string &at(int index) const { return names_[index]; }
    void clear() { names_.clear(); }

private:
    std::vector<std::string> names_;
};

// Case-insensitive comparison with ASCII folding: the difference of the first
// differing folded bytes.
int compareWithoutCase(const std::string &a, const std::string &b);
