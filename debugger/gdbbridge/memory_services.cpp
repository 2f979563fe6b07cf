#include "debugger/gdbbridge/memory_services.h"

#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/mi_record.h"
#include "debugger/gdbbridge/run_control.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace pelix::gdb;

namespace {

uint64_t number(const MiValue &value, const char *name) { return std::strtoull(value.get(name, "0").c_str(), nullptr, 0); }

int hexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// An empty block of length bytes at address.
MemoryPieces unreadBlock(uint64_t address, size_t length)
{
    MemoryPieces pieces;
    pieces.address = address;
    pieces.bytes.assign(length, 0);
    pieces.readable.assign(length, false);
    return pieces;
}

// Copies the readable pieces of a -data-read-memory-bytes answer into `pieces`; each
// piece lies `offset` bytes after the address that was asked for.
void takePieces(const CommandOutcome &outcome, MemoryPieces &pieces)
{
    const MiValue *blocks = outcome.error ? nullptr : outcome.results.find("memory");
    if (!blocks)
        return;
    for (const auto &item : blocks->items) {
        const MiValue &block = item.second;
        const std::string contents = block.get("contents");
        uint64_t offset = number(block, "offset");
        for (size_t i = 0; i + 1 < contents.size(); i += 2) {
            uint64_t at = offset + i / 2;
            if (at >= pieces.bytes.size())
                break;
            pieces.bytes[at] = static_cast<unsigned char>(hexDigit(contents[i]) * 16 + hexDigit(contents[i + 1]));
            pieces.readable[at] = true;
        }
    }
}

CommandOutcome readCommand(const std::string &addressExpression, size_t length)
{
    // An expression that calls a function of the program stops it; that stop moves no view.
    ++silentStop;
    CommandOutcome outcome =
        Query("-data-read-memory-bytes " + QuoteCString(addressExpression) + " " + std::to_string(length));
    --silentStop;
    return outcome;
}

} // namespace

MemoryPieces ReadReadableMemory(uint64_t address, size_t length)
{
    MemoryPieces pieces = unreadBlock(address, length);
    if (length > 0)
        takePieces(readCommand(HexAddress(address), length), pieces);
    return pieces;
}

int ReadTargetMemory(uint64_t address, unsigned char *buffer, size_t length)
{
    MemoryPieces pieces = ReadReadableMemory(address, length);
    for (size_t i = 0; i < length; ++i) {
        if (!pieces.readable[i])
            return 1;
        buffer[i] = pieces.bytes[i];
    }
    return 0;
}

bool EvaluateAddressValue(const std::string &addressExpression, uint64_t &address)
{
    // As an unsigned number, gdb's answer is the address alone, whatever the type.
    CommandOutcome outcome = ExecuteGdbMiCommandSilently("-data-evaluate-expression " +
                                                         QuoteCString("(unsigned long long)(" + addressExpression + ")"));
    if (outcome.error)
        return false;
    std::string value = outcome.results.get("value");
    char *end = nullptr;
    address = std::strtoull(value.c_str(), &end, 0);
    return !value.empty() && end && *end == '\0';
}

std::optional<MemoryPieces> ReadMemoryAt(const std::string &addressExpression, size_t length)
{
    CommandOutcome outcome = readCommand(addressExpression, std::max<size_t>(length, 1));
    const MiValue *blocks = outcome.error ? nullptr : outcome.results.find("memory");
    if (blocks && !blocks->items.empty()) {
        const MiValue &first = blocks->items.front().second;
        MemoryPieces pieces = unreadBlock(number(first, "begin") - number(first, "offset"), length);
        takePieces(outcome, pieces);
        return pieces;
    }
    if (outcome.message != "Unable to read memory.") {
        // The expression itself failed: say why, as for any command.
        debuggerHooks.gdbOutput((outcome.message + "\n").c_str());
        return std::nullopt;
    }
    uint64_t address = 0;
    if (!EvaluateAddressValue(addressExpression, address))
        return std::nullopt;
    return unreadBlock(address, length);
}

int WriteTargetMemory(uint64_t address, const unsigned char *buffer, size_t length, std::string *failure)
{
    if (length == 0)
        return 0;
    static const char digits[] = "0123456789abcdef";
    std::string contents;
    contents.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) {
        contents += digits[buffer[i] >> 4];
        contents += digits[buffer[i] & 15];
    }
    CommandOutcome outcome = Query("-data-write-memory-bytes " + HexAddress(address) + " " + contents);
    if (outcome.error && failure)
        *failure = outcome.message;
    return outcome.error ? 1 : 0;
}
