#include "debugger/gdbbridge/memory_services.h"

#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/mi_record.h"
#include "debugger/gdbbridge/run_control.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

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

const uint64_t pageSize = uint64_t(::sysconf(_SC_PAGESIZE));

// Copies the readable pieces of a -data-read-memory-bytes answer into `pieces`; the
// question asked for the block's bytes from `base` to `askedEnd`. Memory is readable a
// page at a time, yet where gdb finds the end of what it could read it also answers the
// first byte it could not read: a piece that stops one byte into a page, short of what
// was asked, loses that byte.
void takePieces(const CommandOutcome &outcome, MemoryPieces &pieces, uint64_t base, uint64_t askedEnd)
{
    const MiValue *blocks = outcome.error ? nullptr : outcome.results.find("memory");
    if (!blocks)
        return;
    for (const auto &item : blocks->items) {
        const MiValue &block = item.second;
        const std::string contents = block.get("contents");
        uint64_t offset = base + number(block, "offset");
        uint64_t count = contents.size() / 2;
        if (count > 0 && offset + count < askedEnd && (pieces.address + offset + count) % pageSize == 1)
            --count;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t at = offset + i;
            if (at >= pieces.bytes.size())
                break;
            pieces.bytes[at] = static_cast<unsigned char>(hexDigit(contents[2 * i]) * 16 + hexDigit(contents[2 * i + 1]));
            pieces.readable[at] = true;
        }
    }
}

struct Range {
    uint64_t begin;
    uint64_t end;
};

// The unread stretches of the block long enough to hold a readable page. gdb answers
// with what is readable at either end of what it is asked for, so an unread stretch
// that starts and ends inside pages it could not read can hold readable memory only
// when it is longer than a page.
std::vector<Range> unreadGaps(const MemoryPieces &pieces)
{
    std::vector<Range> gaps;
    const size_t length = pieces.readable.size();
    for (size_t i = 0; i < length;) {
        if (pieces.readable[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < length && !pieces.readable[end])
            ++end;
        if (end - i > pageSize)
            gaps.push_back({i, end});
        i = end;
    }
    return gaps;
}

// The program's mapped address ranges, neighbours joined; empty when gdb cannot tell.
std::vector<Range> mappedRanges()
{
    std::string text;
    std::vector<Range> ranges;
    if (QueryConsole("info proc mappings", &text).error)
        return ranges;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        uint64_t begin = 0, end = 0;
        if (std::sscanf(line.c_str(), " 0x%" SCNx64 " 0x%" SCNx64, &begin, &end) != 2 || end <= begin)
            continue;
        if (!ranges.empty() && ranges.back().end == begin)
            ranges.back().end = end;
        else
            ranges.push_back({begin, end});
    }
    return ranges;
}

// Reads the mapped parts of the long unread stretches, all in one round trip.
void readMappedGaps(MemoryPieces &pieces, const std::vector<Range> &gaps)
{
    std::vector<Range> wanted;   // offsets into the block
    for (const Range &mapping : mappedRanges())
        for (const Range &gap : gaps) {
            uint64_t begin = std::max(mapping.begin, pieces.address + gap.begin);
            uint64_t end = std::min(mapping.end, pieces.address + gap.end);
            if (begin < end)
                wanted.push_back({begin - pieces.address, end - pieces.address});
        }
    std::vector<std::string> commands;
    for (const Range &range : wanted)
        commands.push_back("-data-read-memory-bytes " + HexAddress(pieces.address + range.begin) + " " +
                           std::to_string(range.end - range.begin));
    if (commands.empty())
        return;
    ++silentStop;
    std::vector<CommandOutcome> outcomes = QueryAll(commands);
    --silentStop;
    for (size_t i = 0; i < outcomes.size() && i < wanted.size(); ++i)
        takePieces(outcomes[i], pieces, wanted[i].begin, wanted[i].end);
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
    if (length == 0)
        return pieces;
    takePieces(readCommand(HexAddress(address), length), pieces, 0, length);
    std::vector<Range> gaps = unreadGaps(pieces);
    if (!gaps.empty())
        readMappedGaps(pieces, gaps);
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
        takePieces(outcome, pieces, 0, std::max<size_t>(length, 1));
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
