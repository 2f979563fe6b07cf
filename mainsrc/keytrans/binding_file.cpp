#include "mainsrc/keytrans/binding_file.h"

#include "tvision/file_replacement.h"
#include "tvision/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/keytrans_assert.h"
#include "tvision/driver_state.h"
#include "tvision/msg_box.h"
#include "tvision/translation.h"
#include "tvision/view.h"

// The file holds its numbers in the machine's own order, which must be little-endian.
static_assert(std::endian::native == std::endian::little);

const char keyBindFileSignature[36] = "ORL's editor keyboard binding file\x1A";

namespace {

constexpr uint8_t currentVersion = 4;
constexpr uint8_t versionWithoutKeypad = 3;

// Keyboard mapping 23 translates the keypad, 24 leaves it alone; the query for 23
// answers whether translation is on.
constexpr int keypadTranslatedMapping = 23;
constexpr int keypadNormalMapping = 24;

// Deeper nesting than the longest key sequence a binding may have marks a damaged
// block (and would only exhaust the stack of the recursive walks).
constexpr int maxSequenceLength = TKeyTranslate::maxSequenceLength;

std::optional<std::string> rememberedFileName;
std::optional<std::string> pendingError;

// Checks a binding block by walking it in the order compacting lays it out: each
// node, then for each of its entries in turn the child node, text or list it
// locates, every one starting where the one before ended. So each node is reached
// once (the walk is linear in the block), nothing lies outside the block, texts end
// inside it, keys ascend, every prefix leads somewhere and the stored totals are
// right.
class BlockCheck {
public:
    BlockCheck(const char *aBlock, uint32_t aSize) : block(aBlock), size(aSize) {}

    bool valid()
    {
        uint32_t bindings = 0;
        return node(0, 0, bindings);
    }

private:
    static uint32_t rounded(uint32_t bytes) { return (bytes + 3) & ~uint32_t(3); }

    // Whether `bytes` more fit in the block after `next`; moves `next` past them.
    bool take(uint32_t bytes)
    {
        if (bytes > size - next)
            return false;
        next += bytes;
        return true;
    }

    bool node(uint32_t offset, int level, uint32_t &bindings)
    {
        if (level >= maxSequenceLength || offset != next || !take(sizeof(KeyBindNode)))
            return false;
        KeyBindNode header;
        std::memcpy(&header, block + offset, sizeof header);
        if (header.count > (size - next) / sizeof(KeyBindEntry))
            return false;
        // Only the root may be empty: a prefix leads to at least one binding.
        if (level > 0 && header.count == 0)
            return false;
        const char *entries = block + next;
        next += header.count * uint32_t(sizeof(KeyBindEntry));
        bindings = 0;
        uint16_t previousKey = 0;
        for (uint32_t i = 0; i < header.count; ++i) {
            KeyBindEntry entry;
            std::memcpy(&entry, entries + i * sizeof entry, sizeof entry);
            if (i > 0 && entry.key <= previousKey)
                return false;
            previousKey = entry.key;
            if (entry.kind == bindPrefix) {
                uint32_t below = 0;
                if (!node(entry.data, level + 1, below))
                    return false;
                bindings += below;
                continue;
            }
            if (!bound(entry))
                return false;
            ++bindings;
        }
        return header.total == bindings;
    }

    // The command, text or list of an entry that is not a prefix.
    bool bound(const KeyBindEntry &entry)
    {
        switch (entry.kind) {
        case bindCommand: return true;
        case bindMacro: {
            if (entry.data != next)
                return false;
            const void *end = std::memchr(block + next, 0, size - next);
            return end != nullptr &&
                   take(rounded(uint32_t(static_cast<const char *>(end) - (block + next)) + 1));
        }
        case bindCommandList: {
            if (entry.data != next || size - next < sizeof(uint16_t))
                return false;
            uint16_t n;
            std::memcpy(&n, block + next, sizeof n);
            return take(rounded((n + 1u) * uint32_t(sizeof(uint16_t))));
        }
        default: return false;
        }
    }

    const char *block;
    uint32_t size;
    uint32_t next = 0;  // where the next node, text or list must start
};

bool validBlock(const char *block, uint32_t size) { return BlockCheck(block, size).valid(); }

template <typename T>
bool readValue(FILE *file, T &value)
{
    return std::fread(&value, sizeof value, 1, file) == 1;
}

template <typename T>
bool writeValue(FILE *file, const T &value)
{
    return std::fwrite(&value, sizeof value, 1, file) == 1;
}

// The bytes from the file's position to its end.
long bytesLeft(FILE *file)
{
    struct stat info;
    const long at = std::ftell(file);
    if (at < 0 || fstat(fileno(file), &info) != 0)
        return -1;
    return static_cast<long>(info.st_size) - at;
}

int failLoading(const char *message, const char *fileName)
{
    SetKeyBindError(message, fileName);
    return 1;
}

}  // namespace

int LoadKeyBindFile(TKeyTranslate &translator, const char *fileName)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(OpenRegularStream(fileName), std::fclose);
    if (!file)
        return 0;

    char signature[sizeof keyBindFileSignature];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        std::strncmp(signature, keyBindFileSignature, sizeof signature) != 0)
        return failLoading("Wrong file", fileName);
    uint8_t version = 0;
    if (!readValue(file.get(), version))
        return failLoading("Error while reading", fileName);
    if (version != currentVersion && version != versionWithoutKeypad)
        return failLoading("Wrong version", fileName);

    uint16_t altKeyMode = 0;
    if (!readValue(file.get(), altKeyMode))
        return failLoading("Error while reading", fileName);
    TDriverState::altKeyMode = altKeyMode;

    uint32_t size = 0;
    if (!readValue(file.get(), size))
        return failLoading("Error while reading", fileName);
    std::unique_ptr<char, void (*)(void *)> block(nullptr, std::free);
    if (size != 0) {
        // A block larger than what is left of the file is a truncated file; it is
        // not worth allocating.
        if (static_cast<long long>(size) > bytesLeft(file.get()))
            return failLoading("Error while reading", fileName);
        block.reset(static_cast<char *>(std::malloc(size)));
        if (!block || std::fread(block.get(), 1, size, file.get()) != size)
            return failLoading("Error while reading", fileName);
    }
    uint32_t keypad = 0;
    if (version == currentVersion && !readValue(file.get(), keypad))
        return failLoading("Error while reading", fileName);
    if (block && !validBlock(block.get(), size))
        return failLoading("Wrong file", fileName);

    if (version == currentVersion)
        SelectKeypadMapping(keypad != 0);
    if (block)
        translator.takeBlock(reinterpret_cast<KeyBindNode *>(block.release()), size);
    return 0;
}

namespace {

bool writeBindings(TKeyTranslate &translator, FILE *file)
{
    bool written = std::fwrite(keyBindFileSignature, sizeof keyBindFileSignature, 1, file) == 1 &&
                   writeValue(file, currentVersion) && writeValue(file, TDriverState::altKeyMode);
    if (translator.storageType() == kbtStatic) {
        written = written && writeValue(file, uint32_t(0));
    } else {
        const uint32_t size = translator.storageSize();
        written = written && writeValue(file, size) && std::fwrite(translator.rootNode(), 1, size, file) == size;
    }
    written = written && writeValue(file, TDriverState::keyMapping(keypadTranslatedMapping));
    return written;
}

} // namespace

int SaveKeyBindFile(TKeyTranslate &translator, const char *fileName)
{
    const KeyBindStorage type = translator.storageType();
    KEYTRANS_ASSERT(type!=kbtExpanded);
    // A failed save keeps the previous file; a directory, device or pipe is neither
    // replaced nor waited on.
    const bool saved = fileName && SaveFileByName(fileName, [&](FILE *file) { return writeBindings(translator, file); });
    return saved ? 0 : 1;
}

bool KeypadTranslated() { return TDriverState::keyMapping(keypadTranslatedMapping) != 0; }

void SelectKeypadMapping(bool translated)
{
    TDriverState::setKeyMapping(keypadTranslatedMapping, translated ? 1 : 0);
    TDriverState::setKeyMapping(keypadNormalMapping, translated ? 0 : 1);
}

void LoadKeyBindings(const char *fileName)
{
    rememberedFileName = fileName;
    LoadKeyBindFile(editorKeyBindings, fileName);
}

int SaveKeyBindings(const char *fileName)
{
    if (SaveKeyBindFile(editorKeyBindings, fileName) != 0)
        return 1;
    if (rememberedFileName != fileName)
        messageBox(mfInformation | mfOKButton, TTranslation::translate("Data saved to file: %s"), fileName);
    rememberedFileName.reset();
    return 0;
}

int ResetKeyBindings(bool ask)
{
    if (editorKeyBindings.storageType() == kbtStatic)
        return 0;
    if (ask && messageBox(TTranslation::translate("You'll lose all the changes"), mfWarning | mfOKCancel) != cmOK)
        return 0;
    editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
    return 1;
}

void SetKeyBindError(const char *message, const char *fileName)
{
    char text[592];
    std::snprintf(text, sizeof text, "%s, file \"%s\"\n", TTranslation::translate(message), fileName);
    pendingError = text;
}

const char *PendingKeyBindError() { return pendingError ? pendingError->c_str() : nullptr; }

void ShowKeyBindError()
{
    if (!pendingError)
        return;
    messageBox(mfError | mfOKButton, TTranslation::translate("Error while loading the keyboard binding: %s"),
               pendingError->c_str());
    pendingError.reset();
}
