// The macro language: every form of the input runs in the editor's interpreter, as a
// macro file's forms do, with no target editor. Inputs that name a loop are left out:
// a macro may loop for ever by design.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_translate.h"
#include "mainsrc/macros/slisp_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (text.find("loop") != std::string::npos || text.find("repeat") != std::string::npos)
        return -1;
    std::ostringstream output;
    TMLIEditor lisp(new TMLIArraySimple(10, 10), new TLispVariableCol(5, 5), &output);
    const char *p = text.c_str();
    while (*p) {
        if (*p != '(') {
            ++p;
            continue;
        }
        TLispVar *result = lisp.run(p);
        if (result == nullptr)
            break;
        deleteIfTemporary(result);
        p = lisp.furthest != nullptr && lisp.furthest > p ? lisp.furthest : p + 1;
    }
    editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
    return 0;
}
