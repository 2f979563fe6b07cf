/*
 * Rewrites a file of per-language sections. The source is read whole into memory. A
 * FileReplacement then writes the caller's new section followed by every other line of the old
 * text, and the target is replaced only by commit after all writing succeeded. When source and
 * target are the same file, the old file is first kept under its backup name. SaveSectionFile adds
 * a message to the user about the outcome.
 */
#include "mainsrc/options/section_file.h"

#include "tvision/file_replacement.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mainsrc/text/editor_file_utils.h"
#include "mainsrc/options/editor_option_dialogs.h"
#include "tvision/regular_file.h"
#include "tvision/msg_box.h"

namespace {

// Comparing device and inode makes two paths to one file count as the same. A path that cannot be
// stat'ed, such as a target that does not exist yet, gives false.
bool sameFile(const char *a, const char *b)
{
    struct stat first {}, second {};
    if (stat(a, &first) != 0 || stat(b, &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The name is everything after the dot with trailing CR and LF removed, so ".c\r\n" matches
// language "C" only when ignoreCase is set.
bool isSectionOf(const char *line, const char *language, bool ignoreCase)
{
    if (line[0] != '.')
        return false;
    std::string name(line + 1);
    name.erase(name.find_last_not_of("\r\n") + 1);
    return ignoreCase ? strcasecmp(name.c_str(), language) == 0 : name == language;
}

// Writes every line of `text` but the language's old section; a last line without its
// line end gets one.
bool copyOtherSections(const std::string &text, std::FILE *to, const char *language, bool ignoreCase)
{
    bool skipping = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        const bool ended = end != std::string::npos;
        end = ended ? end + 1 : text.size();
        const std::string line = text.substr(start, end - start);
        start = end;
        // Only section lines change `skipping`. Lines before the first section line are kept. Each
        // later section line starts skipping again only when it names the same language, so a
        // repeated old section is dropped as well.
        if (line[0] == '.')
            skipping = isSectionOf(line.c_str(), language, ignoreCase);
        if (skipping)
            continue;
        if (std::fwrite(line.data(), 1, line.size(), to) != line.size() || (!ended && std::fputc('\n', to) == EOF))
            return false;
    }
    return true;
}

} // namespace

bool RewriteSectionFile(const char *source, const char *target, const char *language, bool ignoreCase,
                        const std::function<void(std::FILE *)> &writeSection)
{
    // The source is read whole first: it may be the very file rewritten in place.
    std::string oldText;
    ReadRegularFile(source, oldText);
    const bool rewritingSource = sameFile(source, target);
    FileReplacement replacement(target);
    if (replacement.begin().empty())
        return false;
    // The new section is written first; a stream error after it stops the write before any old
    // lines are copied.
    const bool written = replacement.write([&](std::FILE *out) {
        writeSection(out);
        return !std::ferror(out) && copyOtherSections(oldText, out, language, ignoreCase);
    });
    // The old file stays as the backup, beside the file the name leads to.
    if (!written || (rewritingSource && replacement.exists() &&
                     !replacement.keepBackup(BackupFileName(replacement.target()))))
        return false;
    return replacement.commit();
}

bool SaveSectionFile(const char *source, const char *target, const char *language, bool ignoreCase,
                     const std::function<void(std::FILE *)> &writeSection)
{
    bool saved = RewriteSectionFile(source, target, language, ignoreCase, writeSection);
    if (saved)
        ShowDataSavedMessage(target);
    else
        MessageBoxWithPath(mfError | mfOKButton, "Could not write %s; it is left as it was", target);
    return saved;
}
