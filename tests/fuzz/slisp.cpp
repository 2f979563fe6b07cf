// The macro language: every form of the input runs in the editor's interpreter, as a
// macro file's forms do, on a real target editor, so that the editor commands run
// too. A macro may loop for ever by design: each top-level form gets a budget of
// steps (forms and loop passes), past which it fails; and as a macro may double a
// string until memory runs out, strings are kept to a size the fuzzing can afford.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_translate.h"
#include "mainsrc/macros/slisp_editor.h"
#include "mainsrc/view/editor_view.h"

namespace {

constexpr long stepBudget = 20000;
constexpr int longestString = 1 << 20;

struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::unique_ptr<TCEditor, EditorDeleter> editor(
        new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, nullptr, false));
    static const char sample[] = "int main(void)\r\n{\r\n\treturn 0; /* done */\r\n}\r\n";
    editor->insertText(sample, 0, sizeof sample - 1, true, false, false);
    macroTargetEditor = editor.get();
    std::ostringstream output;
    TMLIEditor lisp(new TMLIArraySimple(10, 10), new TLispVariableCol(5, 5), &output);
    lisp.stepBudget = stepBudget;
    lisp.longestString = longestString;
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
    macroTargetEditor = nullptr;
    editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
    return 0;
}
