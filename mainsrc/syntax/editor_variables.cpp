/*
 * Keeps named text settings in one process-wide list and moves them to and from a binary data
 * file. LoadEditorVariables seeds two defaults and checks the file's header before reading its
 * name/value records. It then lets ORL_ environment entries overwrite them and upgrades old
 * values. Integers and bit sets are stored as hexadecimal text. SaveEditorVariables writes the
 * header, then a record for each listed name that has a non-empty value.
 */
#include "mainsrc/syntax/editor_variables.h"

#include "platform/data_files.h"
#include "tvision/file_replacement.h"
#include "tvision/regular_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern char **environ;

const char editorVariablesHeader[editorVariablesHeaderLength] = "ORL's editor enviroment\x1A";

namespace {

std::vector<EditorVariable> store;

const char *const savedVariableNames[] = {
    "ORL_CONFQUIT",     "ORL_VERUSED",   "ORL_CREATE_DST",    "ORL_TIP_INFO", "ORL_README_SHOWN",
    "ORL_TIPS1",        "ORL_VARIOUS1",  "ORL_FORCED_LANG",   "ORL_GDB_TIME_OUT",
    "ORL_GDB_MSG_LINES", "ORL_GDB_MISC", "ORL_GDB_EXE",       "ORL_XTERM_EXE",
};

const char dataFileName[] = "orlenvir.dat";

// Unlike GetEditorVariable, it also matches entries whose value is unset, so StoreEditorVariable
// fills such an entry instead of appending a second one.
EditorVariable *findVariable(const char *name)
{
    for (EditorVariable &variable : store)
        if (variable.name == name)
            return &variable;
    return nullptr;
}

std::optional<std::string> optionalText(const char *value)
{
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

// Little-endian, as ReadLengthString expects: 0x1234 goes out as 0x34, then 0x12.
bool writeU16(std::FILE *file, std::size_t value)
{
    unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                              static_cast<unsigned char>((value >> 8) & 0xFF)};
    return std::fwrite(bytes, 1, 2, file) == 2;
}

void writeLengthString(std::FILE *file, const char *text)
{
    std::size_t length = std::strlen(text);
    // Capped so the two-byte prefix stays true; ReadLengthString then skips such a text as too
    // long.
    if (length > 0xFFFF)
        length = 0xFFFF;
    writeU16(file, length);
    std::fwrite(text, 1, length, file);
}

// Environment entries beginning with ORL_ win over the file.
void importEnvironment()
{
    for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char *text = *entry;
        // The name is everything before the first '='; the value is the rest, which may be empty
        // or hold further '='.
        if (std::strncmp(text, "ORL_", 4) != 0)
            continue;
        const char *equals = std::strchr(text, '=');
        if (equals == nullptr)
            continue;
        std::string name(text, equals);
        StoreEditorVariable(name.c_str(), equals + 1);
    }
}

// Makes its changes only while ORL_VERUSED is at most 0x503; it then stores 0x504, so later loads
// return at the first test.
void upgradeOldValues()
{
    unsigned versionUsed = unsigned(GetEditorVariableInt("ORL_VERUSED", 0));
    if (versionUsed > 0x503)
        return;
    StoreEditorVariableInt("ORL_VERUSED", 0x504);
    ClearEditorVariableBits("ORL_VARIOUS1", 0x1);
    // Only at 0x446 or below is bit 0x4 of ORL_CREATE_DST traded for 0x50; for example, 0x5
    // becomes 0x51.
    if (versionUsed <= 0x446 && (GetCreateDstFlags() & 0x4) != 0)
        StoreEditorVariableInt("ORL_CREATE_DST", (GetCreateDstFlags() & ~0x4) | 0x50);
}

} // namespace

const std::vector<EditorVariable> &editorVariables()
{
    return store;
}

// Appends without looking, so a second entry of a name stays hidden behind the first while that
// one has a value.
void AddEditorVariable(const char *name, const char *value)
{
    store.push_back({name, optionalText(value)});
}

void StoreEditorVariable(const char *name, const char *value)
{
    if (EditorVariable *variable = findVariable(name))
        variable->value = optionalText(value);
    else
        AddEditorVariable(name, value);
}

// An entry with no value is skipped, so a name stored with null falls through to the environment
// and then to the default.
const char *GetEditorVariable(const char *name, const char *defaultValue)
{
    for (const EditorVariable &variable : store)
        if (variable.value && variable.name == name)
            return variable.value->c_str();
    if (const char *environmentValue = std::getenv(name))
        return environmentValue;
    return defaultValue;
}

int GetEditorVariableInt(const char *name, int defaultValue)
{
    const char *text = GetEditorVariable(name, nullptr);
    if (text == nullptr)
        return defaultValue;
    return int(std::strtoul(text, nullptr, 0));
}

int GetCreateDstFlags()
{
    return GetEditorVariableInt("ORL_CREATE_DST", 1);
}

int TestEditorVariableBits(const char *name, int mask, int defaultValue)
{
    return mask & GetEditorVariableInt(name, defaultValue);
}

void StoreEditorVariableInt(const char *name, int value)
{
    char text[16];
    // Always written as hexadecimal with 0x, which the automatic base of GetEditorVariableInt
    // reads back; -1 is stored as 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "0x%X", unsigned(value));
    StoreEditorVariable(name, text);
}

int StoreEditorVariableBits(const char *name, int bits)
{
    int value = GetEditorVariableInt(name, 0) | bits;
    StoreEditorVariableInt(name, value);
    return value;
}

int ClearEditorVariableBits(const char *name, int bits)
{
    int value = GetEditorVariableInt(name, 0) & ~bits;
    StoreEditorVariableInt(name, value);
    return value;
}

void FreeEditorVariables()
{
    store.clear();
    store.shrink_to_fit();
}

LengthStringResult ReadLengthString(char *buffer, std::FILE *file)
{
    buffer[0] = '\0';
    unsigned char lengthBytes[2];
    if (std::fread(lengthBytes, 1, 2, file) != 2)
        return LengthStringResult::endOfFile;
    std::size_t length = lengthBytes[0] | (std::size_t(lengthBytes[1]) << 8);
    // The NUL needs one more byte: 511 is the longest text that fits, filling bytes 0 to 510 with
    // the NUL at 511.
    if (length >= editorVariableBufferSize) {
        // Skip the text; reading it would overrun the buffer.
        if (std::fseek(file, long(length), SEEK_CUR) != 0)
            return LengthStringResult::endOfFile;
        return LengthStringResult::tooLong;
    }
    if (std::fread(buffer, 1, length, file) != length) {
        buffer[0] = '\0';
        return LengthStringResult::endOfFile;
    }
    buffer[length] = '\0';
    return LengthStringResult::read;
}

void WriteEditorVariable(const char *name, std::FILE *file)
{
    // Read through GetEditorVariable, so a value set only in the environment is saved as well.
    const char *value = GetEditorVariable(name, nullptr);
    if (value == nullptr || *value == '\0')
        return;
    writeLengthString(file, name);
    writeLengthString(file, value);
}

void SaveEditorVariables(const char *path)
{
    if (path == nullptr)
        return;
    SaveFileByName(path, [](std::FILE *file) {
        std::fwrite(editorVariablesHeader, 1, editorVariablesHeaderLength, file);
        for (const char *name : savedVariableNames)
            WriteEditorVariable(name, file);
        return !std::ferror(file);
    });
}

void LoadEditorVariables(const char *path)
{
    // Seeded before the file so that a stored record replaces them through StoreEditorVariable
    // rather than sitting behind them.
    AddEditorVariable("ORL_CONFQUIT", "0");
    AddEditorVariable("ORL_CREATE_DST", "1");
    if (std::FILE *file = OpenRegularStream(path)) {
        char header[editorVariablesHeaderLength];
        // A file without the exact header is closed unread; the environment import and the upgrade
        // still run.
        bool ours = std::fread(header, 1, sizeof header, file) == sizeof header &&
                    std::memcmp(header, editorVariablesHeader, sizeof header) == 0;
        if (ours) {
            char name[editorVariableBufferSize];
            char value[editorVariableBufferSize];
            for (;;) {
                // Both halves are read before any test, so the file position stays on a record
                // boundary even when one half was skipped as too long.
                LengthStringResult nameRead = ReadLengthString(name, file);
                LengthStringResult valueRead = ReadLengthString(value, file);
                if (nameRead == LengthStringResult::endOfFile ||
                    valueRead == LengthStringResult::endOfFile)
                    break;
                if (nameRead == LengthStringResult::read && valueRead == LengthStringResult::read)
                    StoreEditorVariable(name, value);
            }
        }
        std::fclose(file);
    }
    // The environment comes after the file, and the upgrade after both, so an ORL_VERUSED set in
    // the environment decides it.
    importEnvironment();
    upgradeOldValues();
}

void SaveEditorVariables()
{
    SaveEditorVariables(FindDataFile(dataFileName));
}

void LoadEditorVariables()
{
    LoadEditorVariables(FindDataFile(dataFileName));
}

// The returned end lets a caller append the next piece at once: size 4 and source "abcdef" write
// "abc" and return destination + 3.
char *StringCopyLimited(char *destination, const char *source, std::size_t size)
{
    std::size_t length = 0;
    if (size > 0)
        while (length < size - 1 && source[length] != '\0') {
            destination[length] = source[length];
            ++length;
        }
    destination[length] = '\0';
    return destination + length;
}
