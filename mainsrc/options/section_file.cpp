#include "mainsrc/options/section_file.h"

#include "debugsupport/temp_files.h"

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

bool sameFile(const char *a, const char *b)
{
    struct stat first {}, second {};
    if (stat(a, &first) != 0 || stat(b, &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool isSectionOf(const char *line, const char *language, bool ignoreCase)
{
    if (line[0] != '.')
        return false;
    std::string name(line + 1);
    name.erase(name.find_last_not_of("\r\n") + 1);
    return ignoreCase ? strcasecmp(name.c_str(), language) == 0 : name == language;
}

// Copies whole lines, however long, leaving out the language's old section.
bool copyOtherSections(std::FILE *from, std::FILE *to, const char *language, bool ignoreCase)
{
    char *line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    bool skipping = false;
    bool ok = true;
    while (ok && (length = getline(&line, &capacity, from)) > 0) {
        if (line[0] == '.')
            skipping = isSectionOf(line, language, ignoreCase);
        if (skipping)
            continue;
        ok = std::fwrite(line, 1, size_t(length), to) == size_t(length);
        if (ok && line[length - 1] != '\n')
            ok = std::fputc('\n', to) != EOF;
    }
    ok = ok && !std::ferror(from);
    std::free(line);
    return ok;
}

} // namespace

bool RewriteSectionFile(const char *source, const char *target, const char *language, bool ignoreCase,
                        const std::function<void(std::FILE *)> &writeSection)
{
    // The new file is written beside the target and takes its name only when complete.
    std::string temporary = MakeTemporaryBeside(target, 0600);
    if (temporary.empty())
        return false;
    std::FILE *out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr) {
        unlink(temporary.c_str());
        return false;
    }
    writeSection(out);
    bool ok = !std::ferror(out);
    if (std::FILE *in = OpenRegularStream(source)) {
        ok = ok && copyOtherSections(in, out, language, ignoreCase);
        std::fclose(in);
    }
    ok = (std::fclose(out) == 0) && ok;

    struct stat old {};
    bool targetExists = stat(target, &old) == 0;
    if (ok) {
        // The new file gets the old one's permissions, or those of any new file.
        mode_t mask = umask(0);
        umask(mask);
        chmod(temporary.c_str(), targetExists ? (old.st_mode & 07777) : (0666 & ~mask));
    }
    if (ok && targetExists && sameFile(source, target)) {
        // The old file stays as the backup: linked under that name before the new one
        // replaces it, so that some complete file always has the target's name.
        std::string backup = BackupFileName(target);
        unlink(backup.c_str());
        ok = link(target, backup.c_str()) == 0 ||
             (std::rename(target, backup.c_str()) == 0);
    }
    if (ok)
        ok = std::rename(temporary.c_str(), target) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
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
