// gdb's machine interface: the input is parsed as one output line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "debugger/gdbbridge/mi_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pelix::gdb::ParseMiRecord(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
