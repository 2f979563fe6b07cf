#pragma once
// Files of per-language sections (a line ".name", then the section's lines), as the
// default options and user words are kept: one section is replaced and every other
// line is kept as it was.
#include <cstdio>
#include <functional>
#include <string>

// Writes `target` as: the new section of `language` (writeSection), then every line
// of `source` except its old section of that language, from its section line up to
// the next section line. A missing source gives the new section alone. When the
// source is the target itself, the old file is kept under its backup name.
// Nothing is replaced unless the whole new file was written; false then.
bool RewriteSectionFile(const char *source, const char *target, const char *language, bool ignoreCase,
                        const std::function<void(std::FILE *)> &writeSection);

// Rewrites through RewriteSectionFile and tells the user: "Data saved to file" with
// the target's name, or that it could not be written.
bool SaveSectionFile(const char *source, const char *target, const char *language, bool ignoreCase,
                     const std::function<void(std::FILE *)> &writeSection);
