#pragma once
// Saving a file by name so that a failed save never loses the old file, and a reader (or
// a second program saving at the same moment) sees the old file or the new one, never a
// torn mix.
//
// The new contents go to a temporary file beside the file the name leads to (symbolic
// links followed, so that a link stays a link), with the old file's mode, owner and
// group, and are renamed over it once complete and on disk. Where nothing can be made
// beside it (a directory the user may not write, another owner's file) or other hard
// links lead to it (they would keep the old text), the file is written in place after
// its old contents are kept; a failed save puts them back.
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The file a save of `name` must write: a symbolic link is followed to the file it
// names, so that the link stays a link. The name itself when it is no link.
std::string SaveTargetOf(const std::string &name);

// Creates a new empty file with the given permission bits beside `target` (its name
// plus six unique characters). Empty when no file could be made.
std::string MakeTemporaryBeside(const std::string &target, mode_t mode);

class FileReplacement {
public:
    // Looks at the file that a save of `name` writes (symbolic links followed).
    explicit FileReplacement(const std::string &name);
    ~FileReplacement(); // a save not committed is abandoned
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    const std::string &target() const { return target_; }
    bool exists() const { return exists_; }
    // A directory, device or FIFO of the target's name is never replaced.
    bool targetIsRegularOrMissing() const { return !exists_ || S_ISREG(old_.st_mode); }
    // More names than this one lead to the old file: it is written in place, so that they
    // see the new text too.
    bool hasOtherLinks() const { return exists_ && old_.st_nlink > 1; }

    // Chooses where the new contents go and gives that name: a new temporary file beside
    // the target, or the target itself (in place) once its old contents are kept. Empty,
    // with error() set, when the file cannot be saved at all (no regular file, or neither
    // way is open).
    const std::string &begin();
    bool inPlace() const { return inPlace_; }

    // Writes the whole new contents to the name begin() gave through `writeContents`, which
    // returns false when it could not write them all. False, with error() set, on any
    // failure, the flush and close included.
    bool write(const std::function<bool(std::FILE *)> &writeContents);

    // Keeps the old file under `backupName` as well, beside it as a second name or as a
    // copy. A directory, FIFO or device of that name is left alone (false).
    bool keepBackup(const std::string &backupName);

    // Makes the new contents the target's: puts them on disk and, unless written in
    // place, renames them over the target. False, with error() set, when that fails;
    // the old contents are then the target's again.
    bool commit();
    // Gives the save up: the temporary file is removed, and a file written in place
    // gets its old contents back.
    void abandon();

    // The errno value of the last failure.
    int error() const { return error_; }

private:
    bool fail(int error);
    bool restoreInPlace();

    std::string target_;
    std::string temporary_;
    std::string written_;
    std::string oldContents_;
    struct stat old_ {};
    bool exists_ = false;
    bool inPlace_ = false;
    int error_ = 0;
};

// Saves the file `name` through a FileReplacement in one call; `writeContents` writes the
// whole new contents and returns false when it could not. An existing file that the user
// may not write is not replaced. False, with the reason in `problem`, when nothing was
// saved; the old file is then as it was.
bool SaveFileByName(const std::string &name, const std::function<bool(std::FILE *)> &writeContents,
                    std::string *problem = nullptr);
