// The text expander: the input is a source directory as a configuration file gives it.
// Commands are never run here (as for configuration text), but every other builtin is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "debugsupport/expander.h"
#include "debugsupport/heap_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool defined = [] {
        DefineVariable("SRC", "src/a.c src/b.c");
        DefineVariable("SELF", "x$(SELF)");
        DefineVariable("TWICE", "$(SRC) $(SRC)");
        return true;
    }();
    (void)defined;
    std::string text(reinterpret_cast<const char *>(data), size);
    char *expanded = ExpandTextWithoutShell(text.c_str());
    FreeString(&expanded);
    return 0;
}
