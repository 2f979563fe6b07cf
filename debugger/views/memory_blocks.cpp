// The block operations of a data window: base address, fill, clear, move, and copies
// between memory and files. Every parameter is an expression the engine evaluates.
#include "debugger/views/data_window.h"

#include "debugger/file_dialogs.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugsupport/standard_boxes.h"
#include "platform/message_translation.h"
#include "tvision/file_replacement.h"
#include "tvision/regular_file.h"
#include "tvision/msg_box.h"

#include <cerrno>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t largestBlock = 0x100000;
constexpr ushort blockHistory = 48;

struct BlockOperation {
    const char *title;
    const char *label;
    int parameters;
};

// Asks the parameters, starting with the cursor element's address; false when the box
// was cancelled or a parameter is bad (then said so).
bool askParameters(const BlockOperation &operation, uint64_t start, uint64_t *values, bool &cancelled)
{
    char address[32];
    std::snprintf(address, sizeof address, "%#lx", static_cast<unsigned long>(start));
    std::string text = address + std::string(size_t(operation.parameters - 1), ',');
    // The cursor waits where the first parameter still to type goes, after the address
    // and its comma, so that typing the rest ("16,65") completes the text.
    size_t comma = text.find(',');
    int rest = comma != std::string::npos ? int(comma) + 1 : int(text.size());
    cancelled = CenteredHistoryInputBox(TranslateText(operation.title), TranslateText(operation.label), text,
                                        blockHistory, rest) != cmOK;
    if (cancelled)
        return false;
    const char *position = text.c_str();
    for (int i = 0; i < operation.parameters; ++i)
        if (!*position || !EvaluateNumber(&position, values[i])) {
            messageBox(TranslateText("Parameter Error!"), mfError | mfOKButton);
            return false;
        }
    return true;
}

bool lengthAllowed(uint64_t length)
{
    if (length <= largestBlock)
        return true;
    messageBox(TranslateText("Parameter Error!"), mfError | mfOKButton);
    return false;
}

void refreshViews()
{
    if (refreshViewsHook)
        refreshViewsHook();
}

// Reads what can be read of the range (the rest is flagged unreadable).
struct SourceBlock {
    explicit SourceBlock(uint64_t address, size_t length) : bytes(length), flags(length)
    {
        ReadMemoryBlock(address, bytes.data(), flags.data(), length);
    }
    bool readable(size_t i) const { return !(flags[i] & TMemoryView::fUnreadable); }
    // The length of the readable run from i on.
    size_t runFrom(size_t i) const
    {
        size_t end = i;
        while (end < bytes.size() && readable(end))
            ++end;
        return end - i;
    }

    std::vector<unsigned char> bytes;
    std::vector<unsigned char> flags;
};

// Writes the bytes at address; false (and said why) when gdb could not.
bool writeMemory(uint64_t address, const unsigned char *bytes, size_t length)
{
    std::string why;
    if (WriteTargetMemory(address, bytes, length, &why) == 0)
        return true;
    TellMemoryWriteFailure(why);
    return false;
}

// Fills the block; a failure is said with gdb's reason.
void fillBlock(uint64_t address, size_t length, unsigned char value)
{
    std::string why;
    if (FillMemoryBlock(address, length, value, &why) != 0)
        TellMemoryWriteFailure(why);
}

// Copies the readable runs of the source; where it cannot be read the target is left
// alone, and the user is told how much that was.
void moveBlock(uint64_t from, uint64_t to, size_t length)
{
    SourceBlock source(from, length);
    size_t unread = 0;
    for (size_t i = 0; i < length;) {
        size_t run = source.runFrom(i);
        if (run == 0) {
            ++unread;
            ++i;
            continue;
        }
        if (!writeMemory(to + i, source.bytes.data() + i, run))
            return;
        i += run;
    }
    if (unread > 0)
        messageBox(mfWarning | mfOKButton, TranslateText("%lu of %lu bytes could not be read and were not moved."),
                   static_cast<unsigned long>(unread), static_cast<unsigned long>(length));
}

// Writes the block up to its first unreadable byte to the file and reports how many
// bytes went there, or why the file could not take them (the old file then stays whole).
void writeBlockToFile(const std::string &name, uint64_t from, size_t length)
{
    SourceBlock source(from, length);
    size_t count = source.runFrom(0);
    std::string problem;
    const bool saved = SaveFileByName(
        name, [&](std::FILE *file) { return count == 0 || std::fwrite(source.bytes.data(), 1, count, file) == count; },
        &problem);
    if (saved)
        messageBox(mfWarning | mfOKButton, TranslateText("%u bytes written."), unsigned(count));
    else
        messageBox(mfError | mfOKButton, TranslateText("The block could not be written: %s"), problem.c_str());
}

// Whether the block may go to the file of that name: there is none yet, or a regular
// file the user agreed to replace. Nothing is opened or changed here.
bool mayWriteBlockFile(const std::string &name)
{
    struct stat status;
    if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        messageBox(mfError | mfOKButton, TranslateText("%s is not a regular file."), name.c_str());
        return false;
    }
    return confirmReplace(name.c_str());
}

bool AskBlockFileName(std::string &name, bool writing)
{
    return RunFileDialog("*.*", TranslateText(writing ? "Write block to file" : "Read block from file"),
                         TranslateText("~N~ame"), FileDialogButton::open, name);
}

// Opens the file the user named for reading; a directory, device or FIFO is refused
// with a message instead of being waited on.
FILE *openBlockFile(const std::string &name)
{
    bool notRegular = false;
    FILE *file = OpenRegularStream(name.c_str(), &notRegular);
    if (!file && notRegular)
        messageBox(mfError | mfOKButton, TranslateText("%s is not a regular file."), name.c_str());
    return file;
}

// Puts up to length bytes of the file at address and says how many that were.
void readBlockFromFile(FILE *file, uint64_t to, size_t length)
{
    std::vector<unsigned char> block(length);
    size_t count = length ? std::fread(block.data(), 1, length, file) : 0;
    if (std::ferror(file)) {
        int error = errno;
        messageBox(mfError | mfOKButton, TranslateText("The file could not be read: %s"), std::strerror(error));
        return;
    }
    if (writeMemory(to, block.data(), count))
        messageBox(mfWarning | mfOKButton, TranslateText("%u bytes read."), unsigned(count));
}

} // namespace

void TellMemoryWriteFailure(const std::string &why)
{
    CenteredMessageBoxf(mfError | mfOKButton, TranslateText("The memory could not be written: %s"), why.c_str());
}

void TMemoryView::blockOperation(ushort key)
{
    uint64_t start = address + uint64_t(cursorElement());
    uint64_t values[3] = {0, 0, 0};
    bool cancelled = false;
    switch (key) {
    case kbB | kbCtrlCode:
        if (askParameters({"Base Address", "~N~ew value", 1}, start, values, cancelled)) {
            baseAddress = values[0];
            indicator->setFlag(5, baseAddress ? 'B' : ' ');
            drawView();
            fitAddressColumn();
        }
        break;
    case kbI | kbCtrlCode:
        if (askParameters({"Fill Block", "~F~rom, length, value", 3}, start, values, cancelled) &&
            lengthAllowed(values[1])) {
            fillBlock(values[0], size_t(values[1]), uchar(values[2]));
            refreshViews();
        }
        break;
    case kbL | kbCtrlCode:
        if (askParameters({"Clear Block", "~F~rom, length", 2}, start, values, cancelled) &&
            lengthAllowed(values[1])) {
            fillBlock(values[0], size_t(values[1]), 0);
            refreshViews();
        }
        break;
    case kbM | kbCtrlCode:
        if (askParameters({"Move Block", "~F~rom, to, length", 3}, start, values, cancelled) &&
            lengthAllowed(values[2])) {
            moveBlock(values[0], values[1], size_t(values[2]));
            refreshViews();
        }
        break;
    case kbR | kbCtrlCode: {
        std::string name;
        if (!AskBlockFileName(name, false))
            break;
        FILE *file = openBlockFile(name);
        if (!file)
            break;
        if (askParameters({"Read Block", "~T~o, length", 2}, start, values, cancelled) &&
            lengthAllowed(values[1])) {
            readBlockFromFile(file, values[0], size_t(values[1]));
            refreshViews();
        }
        std::fclose(file);
        break;
    }
    case kbW | kbCtrlCode: {
        // The file is touched only once the parameters are known to be good.
        std::string name;
        if (AskBlockFileName(name, true) && mayWriteBlockFile(name) &&
            askParameters({"Write Block", "~F~rom, length", 2}, start, values, cancelled) &&
            lengthAllowed(values[1]))
            writeBlockToFile(name, values[0], size_t(values[1]));
        break;
    }
    }
}
