#pragma once
#include <string>

// Whether two names name one file, whatever path leads to it: where both files exist,
// the same device and inode (so a path through a symbolic link, or a hard link, is the
// file it leads to); otherwise the same absolute path once "." and ".." and doubled
// '/' are resolved. A relative name is taken from the working directory.
bool NameOneFile(const std::string &first, const std::string &second);

// `name` made absolute from the working directory and lexically normal; the name as it
// is when no absolute form can be made.
std::string NormalPath(const std::string &name);
