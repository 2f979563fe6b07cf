#pragma once
// Replacing a file by writing the new contents beside it and renaming them over the
// old ones, so that the name always holds a complete file: a reader (or a second PELIX
// saving at the same moment) sees the old file or the new one, never a torn mix.
#include <string>
#include <sys/stat.h>

// The file a save of `name` must write: a symbolic link is followed to the file it
// names, so that the link stays a link. The name itself when it is no link.
std::string SaveTargetOf(const std::string &name);

class FileReplacement {
public:
    // Looks at the file that a save of `name` writes (symbolic links followed).
    explicit FileReplacement(const std::string &name);
    ~FileReplacement(); // removes a temporary file that was not committed
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    const std::string &target() const { return target_; }
    bool exists() const { return exists_; }
    const struct stat &oldStatus() const { return old_; }
    // A directory, device or FIFO of the target's name is never replaced.
    bool targetIsRegularOrMissing() const { return !exists_ || S_ISREG(old_.st_mode); }
    // More names than this one lead to the old file: replacing it would leave them on
    // the old text.
    bool hasOtherLinks() const { return exists_ && old_.st_nlink > 1; }

    // Makes the empty temporary file beside the target, with the old file's mode,
    // owner and group (a new file's mode when there was none). False when it cannot be
    // made, or when the owner or group cannot be kept (the file would change hands).
    bool begin();
    const std::string &temporary() const { return temporary_; }
    // Renames the temporary file over the target; on failure it is removed.
    bool commit();
    void abandon();

private:
    std::string target_;
    std::string temporary_;
    struct stat old_ {};
    bool exists_ = false;
};
