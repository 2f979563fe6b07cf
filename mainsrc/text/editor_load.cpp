#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mainsrc/text/compressed_file.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_file_utils.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/text/editor_text.h"
#include "mainsrc/text/line_end_conversion.h"

namespace {

// Keeps the busy indicator on for a scope.
class BusyIndicator {
public:
    BusyIndicator() : previous_(editorNotices().setBusy(true)) {}
    ~BusyIndicator() { editorNotices().setBusy(previous_); }

private:
    bool previous_;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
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
    uint32_t examined = std::min<uint32_t>(length, 1024);
    const void *cr = std::memchr(text, '\r', examined);
    if (!cr)
        return true;
    const void *lf = std::memchr(text, '\n', examined);
    return lf && lf < cr;
}

// Shows the "Parsing file" progress of a large file for a scope.
class ParsingProgress {
public:
    explicit ParsingProgress(uint64_t total) : shown_(total > EditorText::progressThreshold), step_(total / 110)
    {
        if (shown_)
            editorNotices().openProgress("Parsing file", total);
    }
    ~ParsingProgress()
    {
        if (shown_)
            editorNotices().closeProgress();
    }
    void reached(uint64_t done)
    {
        if (shown_ && done - reported_ > step_) {
            editorNotices().updateProgress(done);
            reported_ = done;
        }
    }

private:
    bool shown_;
    uint64_t step_, reported_ = 0;
};

} // namespace

// Reads the file in pieces that stay in the processor's cache and writes each into the
// buffer with its line ends made CR LF, so that a large text is written once and never
// moved; the lines of each piece are measured while it is still in the cache. A CR that
// ends a piece waits for the next one, which may start with its LF.
bool EditorText::readFileAsCrLf(int fd, uint64_t size, uint32_t &length, bool &sawNul, uint64_t &lineEnds,
                                bool &lfOnly, uint32_t &longest)
{
    constexpr size_t pieceSize = 256 * 1024;
    std::unique_ptr<char[]> piece(new (std::nothrow) char[pieceSize]);
    if (!piece) {
        editorDialog(edOutOfMemory, (unsigned long)pieceSize);
        return false;
    }
    length = 0;
    sawNul = false;
    lineEnds = 0;
    lfOnly = true;
    uint64_t consumed = 0;
    size_t carried = 0;
    bool first = true;
    lineTable.clear();
    LineMeasure lines;
    ParsingProgress progress(size);
    for (;;) {
        ssize_t got = ::read(fd, piece.get() + carried, pieceSize - carried);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            editorDialog(edReadError, fileName);
            return false;
        }
        consumed += uint64_t(got);
        size_t n = carried + size_t(got);
        if (first && got > 0)
            lfOnly = looksLfOnly(piece.get(), uint32_t(n));
        carried = got > 0 && n > 0 && piece[n - 1] == '\r' ? 1 : 0;
        n -= carried;
        LineEndCounts counts = countLineEnds(piece.get(), n);
        sawNul |= counts.nul;
        lineEnds += counts.lineEnds;
        uint64_t needed = uint64_t(length) + n + counts.insertions() + 2 * carried;
        if (needed > maxTextLength) {
            editorDialog(edOutOfMemory, (unsigned long)needed);
            return false;
        }
        // The buffer is sized at the first piece, while growing it copies next to
        // nothing: room for the rest of the file at the rate of line ends seen so far,
        // and a little more for a rest with more line ends, so that a large text is not
        // copied again later.
        if (needed >= bufSize || first) {
            uint64_t left = size > consumed ? size - consumed : 0;
            uint64_t projected = needed + left + left * (uint64_t(length) + n + counts.insertions() - consumed + carried) /
                                                     std::max<uint64_t>(consumed, 1);
            if (first)
                projected += (projected > size ? (projected - size) / 8 : 0) + (left ? bufGranularity : 0);
            if (!setBufSize(uint32_t(std::min<uint64_t>(projected, maxTextLength))) && !setBufSize(uint32_t(needed)))
                return false;
        }
        if (first && consumed > 0 && size > consumed) {
            // The line table is sized once, at the rate of line ends of the first piece.
            uint64_t expected = lineEnds * size / consumed + lineEnds / 8 + 1;
            if (expected > lineTable.capacity)
                lineTable.resizeTable(uint32_t(std::min<uint64_t>(expected, UINT32_MAX)));
        }
        first = false;
        std::memcpy(buffer + length, piece.get(), n);
        spreadToCrLf(buffer + length, n, counts.insertions());
        uint32_t pieceStart = length;
        length += uint32_t(n + counts.insertions());
        if (got == 0 && carried) {   // a CR at the very end
            std::memcpy(buffer + length, "\r\n", 2);
            length += 2;
            ++lineEnds;
        }
        if (!lines.measure(lineTable, buffer, pieceStart, length)) {
            editorDialog(edLineTooLong);
            return false;
        }
        progress.reached(consumed);
        if (got == 0)
            break;
        if (carried)
            piece[0] = '\r';
    }
    if (!lines.finish(lineTable, length)) {
        editorDialog(edLineTooLong);
        return false;
    }
    longest = lines.longest;
    return setBufSize(length);
}

namespace {

// Expanded text goes straight into the editor's buffer.
class EditorBufferOutput : public ExpandOutput {
public:
    explicit EditorBufferOutput(EditorText &editor) : editor_(editor) {}
    char *grow(size_t wanted, size_t &capacity) override
    {
        if (!editor_.setBufSize(uint32_t(wanted))) {
            askedOutOfMemory = true;
            return nullptr;
        }
        capacity = editor_.bufSize - 1; // one byte stays for the NUL after the text
        return editor_.buffer;
    }
    bool askedOutOfMemory = false;

private:
    EditorText &editor_;
};

} // namespace

bool EditorText::expandFileIntoBuffer(int fd, uint64_t size, uint32_t &length)
{
    std::string packed;
    try {
        packed.resize(size_t(size));
    } catch (const std::bad_alloc &) {
        editorDialog(edOutOfMemory, (unsigned long)size);
        return false;
    }
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, packed.data() + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    EditorBufferOutput output(*this);
    size_t produced = 0;
    const uint64_t limit = ExpansionLimit(got);
    ExpandStatus expanded =
        expandCompressed(CompressionKind(compression), packed.data(), got, output, limit, produced);
    switch (expanded) {
    case ExpandStatus::ok:
        length = uint32_t(produced);
        return setBufSize(length);
    case ExpandStatus::tooLarge:
        if (!output.askedOutOfMemory && produced >= limit) {
            editorDialog(edExpansionTooLarge, fileName, (unsigned long)limit);
            return false;
        }
        [[fallthrough]];
    case ExpandStatus::noMemory:
        if (!output.askedOutOfMemory)
            editorDialog(edOutOfMemory, (unsigned long)produced);
        return false;
    case ExpandStatus::damaged:
        break;
    }
    editorDialog(edReadError, fileName);
    return false;
}

bool EditorText::loadFile(bool applyVariables)
{
    // A failed load leaves an empty, consistent text behind.
    auto loadFailed = [this] {
        isValid = false;
        makeEmptyText();
        return false;
    };
    newFile = false;
    fileTime = loadTime = 0;
    lfOnly = false;
    compression = ckPlain;
    fileIdentity = FileIdentity{};

    struct stat status;
    if (::stat(fileName, &status) != 0) {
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
    fileTime = uint32_t(status.st_mtime);
    loadTime = uint32_t(std::time(nullptr));
    getFileIdentity(fileIdentity, fileName, &status);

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
    compression = DetectCompression(fd.get());
    uint32_t length = 0;
    if (compression == ckPlain) {
        bool sawNul = false;
        uint64_t lineEnds = 0;
        uint32_t longest = 0;
        if (!readFileAsCrLf(fd.get(), size, length, sawNul, lineEnds, lfOnly, longest))
            return loadFailed();
        if (length == 0 && size != 0) {
            editorDialog(edReadError, fileName);
            return loadFailed();
        }
        buffer[length] = 0;
        if (applyVariables)
            applyFileVariables(buffer, length);
        isValid = true;
        adoptCrLfText(length, sawNul, lineEnds, &longest);
        return isValid;
    }
    if (!expandFileIntoBuffer(fd.get(), size, length))
        return loadFailed();
    lfOnly = looksLfOnly(buffer, length);
    buffer[length] = 0;
    if (applyVariables)
        applyFileVariables(buffer, length);
    isValid = true;
    setBufferLength(length);
    return isValid;
}

bool EditorText::reloadFile()
{
    doneBuffer();
    bufSize = initialBufSize;
    initBuffer();
    if (!buffer) {
        editorDialog(edOutOfMemory, (unsigned long)bufSize);
        bufSize = 0;
        isValid = false;
        return false;
    }
    isValid = loadFile(false);
    return isValid;
}

bool EditorText::checkFileChanged(bool force)
{
    if (readOnly || fileTime == 0)
        return false;
    uint32_t now = uint32_t(std::time(nullptr));
    if (!force && !checkPending && now - lastCheckTime < 8)
        return false;
    lastCheckTime = now;
    checkPending = false;
    struct stat status;
    if (::stat(fileName, &status) != 0 || uint32_t(status.st_mtime) == fileTime)
        return false;
    fileTime = uint32_t(status.st_mtime);
    return true;
}
