#include "debugger/gdbbridge/memory_services.h"

#include "debugger/gdbbridge/console_text.h"
#include "debugger/gdbbridge/engine.h"

#include <cstdlib>
#include <string>

using namespace pelix::gdb;

int ReadTargetMemory(uint64_t address, unsigned char *buffer, size_t length)
{
    if (length == 0)
        return 0;
    CommandOutcome outcome = Query("-data-read-memory-bytes " + HexAddress(address) + " " + std::to_string(length));
    const MiValue *blocks = outcome.error ? nullptr : outcome.results.find("memory");
    if (!blocks || blocks->items.size() != 1)
        return 1;
    const MiValue &block = blocks->items.front().second;
    const std::string contents = block.get("contents");
    if (std::strtoull(block.get("begin", "0").c_str(), nullptr, 0) != address || contents.size() != 2 * length)
        return 1;
    for (size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<unsigned char>(std::stoul(contents.substr(2 * i, 2), nullptr, 16));
    return 0;
}

int WriteTargetMemory(uint64_t address, const unsigned char *buffer, size_t length)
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
    return Query("-data-write-memory-bytes " + HexAddress(address) + " " + contents).error ? 1 : 0;
}
