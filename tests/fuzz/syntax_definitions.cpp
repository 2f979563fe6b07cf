// Syntax definition files: the input is read as the text of a ".shl" file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/item_stack.h"
#include "dialogs/sos_collections.h"
#include "mainsrc/syntax/syntax_definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TItemStack stack;
    TNoCaseSOSStringCollection languages(5, 5, &stack);
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (loadSyntaxDefinitionsFromText(text, "", languages) == shlLoaded)
        for (int i = 0; i < syntaxDefinitionCount(); ++i)
            syntaxIndexByName(syntaxNameByIndex(i));
    return 0;
}
