#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mainsrc/compressed_file.h"
#include "mainsrc/editor_dialog.h"
#include "mainsrc/editor_file_utils.h"
#include "mainsrc/editor_flags.h"
#include "mainsrc/editor_notices.h"
#include "mainsrc/editor_text.h"

namespace {

constexpr unsigned answerYes = 12; // cmYes

// Keeps the busy indicator on for a scope.
class BusyIndicator {
public:
    // Remembers the previous busy state and restores it, so a nested indicator leaves an outer one
    // on.
    BusyIndicator() : previous_(editorNotices().setBusy(true)) {}
    ~BusyIndicator() { editorNotices().setBusy(previous_); }

private:
    bool previous_;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // Closes the descriptor on every return path of loadFile.
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// LF-only unless a CR comes before the first LF of the first 1024 bytes (or there is a
// CR and no LF at all).
bool looksLfOnly(const char *text, uint32_t length)
{
    // "a\nb\r\n" is LF-only because the LF at 1 comes before the CR at 3; "a\r\n" is not, and
    // neither is a text with a CR and no LF.
    uint32_t examined = std::min<uint32_t>(length, 1024);
    const void *cr = std::memchr(text, '\r', examined);
    if (!cr)
        return true;
    const void *lf = std::memchr(text, '\n', examined);
    return lf && lf < cr;
}

} // namespace

bool EditorText::readFileIntoBuffer(int fd, uint64_t size, uint32_t &bytesRead)
{
    bytesRead = 0;
    // read may return fewer bytes than asked, so the loop continues. EINTR is retried. A return of
    // 0 stops early with bytesRead below size when the file shrank.
    while (bytesRead < size) {
        ssize_t got = ::read(fd, buffer + bytesRead, size_t(size - bytesRead));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        bytesRead += uint32_t(got);
    }
    return true;
}

bool EditorText::loadFile(bool applyVariables)
{
    // A failed load leaves an empty, consistent text behind.
    auto loadFailed = [this] {
        isValid = false;
        makeEmptyText();
        return false;
    };
    // Reset before any early return, so a failed or new file keeps no state from a previous load.
    newFile = false;
    fileTime = loadTime = 0;
    lfOnly = false;
    compression = ckPlain;
    fileIdentity = FileIdentity{};

    struct stat status;
    if (::stat(fileName, &status) != 0) {
        // Only a missing file or path component makes a new text; any other stat error is a read
        // error.
        if (errno != ENOENT && errno != ENOTDIR) {
            editorDialog(edReadError, fileName);
            return loadFailed();
        }
        // No such file: a new, empty text.
        if (applyVariables)
            applyFileVariables(buffer, 0);
        setBufferLength(0);
        newFile = true;
        return true;
    }
    // Only regular files are read: a FIFO would block, a device never end.
    if (!S_ISREG(status.st_mode)) {
        editorDialog(edReadError, fileName);
        return loadFailed();
    }
    if (uint64_t(status.st_size) > maxTextLength) {
        editorDialog(edOutOfMemory, (unsigned long)status.st_size);
        return loadFailed();
    }
    fileAttributes = readFileAttributes(fileName) | faArchive;
    // O_NONBLOCK makes opening a FIFO that replaced the file return at once instead of waiting;
    // the fstat below then rejects it.
    FileDescriptor fd(::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        editorDialog(edReadError, fileName);
        return loadFailed();
    }
    // The name may have been replaced since it was looked at.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        uint64_t(status.st_size) > maxTextLength) {
        editorDialog(edReadError, fileName);
        return loadFailed();
    }
    // fileTime becomes non-zero here, which enables checkFileChanged.
    fileTime = uint32_t(status.st_mtime);
    loadTime = uint32_t(std::time(nullptr));
    getFileIdentity(fileIdentity, fileName, &status);

    // The user is asked only when the editor is not already read-only and efDontAskReadOnly is
    // clear. If the user answers Yes and the attribute is cleared, the text stays writable;
    // otherwise efReadOnlyFilesReadOnly makes the editor read-only.
    if (fileAttributes & faReadOnly) {
        bool mayStayReadOnly = true;
        if (!readOnly && !(editorFlags & efDontAskReadOnly) &&
            editorDialog(edReadOnlyFile, fileName) == answerYes) {
            if (clearReadOnlyAttribute(fileName)) {
                fileAttributes &= uint8_t(~faReadOnly);
                mayStayReadOnly = false;
            } else {
                editorDialog(edAttributesFailed);
            }
        }
        if (mayStayReadOnly && (editorFlags & efReadOnlyFilesReadOnly))
            readOnly = true;
    }

    BusyIndicator busy;
    uint64_t size = uint64_t(status.st_size);
    // The size was already checked against maxTextLength, so the 32-bit cast keeps it.
    if (!setBufSize(uint32_t(size))) {
        editorDialog(edOutOfMemory, (unsigned long)size);
        return loadFailed();
    }
    uint32_t length = 0;
    // A short read is accepted with the bytes read; only zero bytes from a non-empty file is an
    // error.
    if (!readFileIntoBuffer(fd.get(), size, length) || (length == 0 && size != 0)) {
        editorDialog(edReadError, fileName);
        return loadFailed();
    }

    compression = detectCompression(buffer, length);
    if (compression != ckPlain) {
        std::string text;
        ExpandStatus expanded =
            expandCompressed(CompressionKind(compression), buffer, length, text, maxTextLength);
        if (expanded == ExpandStatus::tooLarge || expanded == ExpandStatus::noMemory) {
            editorDialog(edOutOfMemory, (unsigned long)text.size());
            return loadFailed();
        }
        if (expanded != ExpandStatus::ok) {
            editorDialog(edReadError, fileName);
            return loadFailed();
        }
        // The buffer is resized to the expanded size before the text is copied over the compressed
        // bytes.
        if (!setBufSize(uint32_t(text.size()))) {
            editorDialog(edOutOfMemory, (unsigned long)text.size());
            return loadFailed();
        }
        length = uint32_t(text.size());
        std::memcpy(buffer, text.data(), length);
    }

    lfOnly = looksLfOnly(buffer, length);
    // The text is NUL-terminated at its length before file variables are applied.
    buffer[length] = 0;
    if (applyVariables)
        applyFileVariables(buffer, length);
    isValid = true;
    setBufferLength(length);
    return isValid;
}

bool EditorText::reloadFile()
{
    // Frees the buffer and allocates a fresh one of initialBufSize before loading again.
    doneBuffer();
    bufSize = initialBufSize;
    initBuffer();
    if (!buffer) {
        editorDialog(edOutOfMemory, (unsigned long)bufSize);
        bufSize = 0;
        isValid = false;
        return false;
    }
    // File variables are not applied again on reload.
    isValid = loadFile(false);
    return isValid;
}

bool EditorText::checkFileChanged(bool force)
{
    // A file time of 0, after a new or failed load, means there is nothing to compare.
    if (readOnly || fileTime == 0)
        return false;
    uint32_t now = uint32_t(std::time(nullptr));
    // Without force or a pending check, files are checked at most every 8 seconds: last check at
    // 100 and now 105 returns false. The subtraction is unsigned.
    if (!force && !checkPending && now - lastCheckTime < 8)
        return false;
    lastCheckTime = now;
    checkPending = false;
    struct stat status;
    if (::stat(fileName, &status) != 0 || uint32_t(status.st_mtime) == fileTime)
        return false;
    // The new time is stored, so each change is reported once.
    fileTime = uint32_t(status.st_mtime);
    return true;
}
