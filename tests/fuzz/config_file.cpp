// Configuration files: the input is read as a program's ".pxd" file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "debugger/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::istringstream file(std::string(reinterpret_cast<const char *>(data), size));
    ConfigSettings settings;
    ReadConfig(file, settings);
    return 0;
}
