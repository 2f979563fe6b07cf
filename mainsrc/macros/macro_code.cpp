// The recorded macro written out as macro-language text at the cursor.
#include <span>
#include <string>

#include "mainsrc/view/editor_view.h"
#include "mainsrc/keytrans/command_names.h"
#include "mainsrc/macros/slisp_values.h"

namespace {

// Entries below EditorMacro::typedChar are commands, and each run of them becomes one SendCommands
// form. Entries at or above it are typed characters offset by typedChar, and each run of them
// becomes one InsertText form quoted by TLispString::sourceOf.
std::string macroCodeText(std::span<const uint32_t> entries)
{
    std::string text = "(defmacro 'Recorded macro'\r\n (eval\r\n";
    size_t i = 0;
    while (i < entries.size()) {
        if (entries[i] < EditorMacro::typedChar) {
            text += "  (SendCommands";
            for (; i < entries.size() && entries[i] < EditorMacro::typedChar; ++i) {
                // The break position is counted over the whole recording, not within the form:
                // with six commands, a break goes before the fourth.
                if (i % 4 == 3)
                    text += "\r\n  ";
                text += " cmc";
                text += EditorCommandName(entries[i]);
            }
        } else {
            std::string typed;
            for (; i < entries.size() && entries[i] >= EditorMacro::typedChar; ++i)
                typed += char(entries[i] - EditorMacro::typedChar);
            text += "  (InsertText " + TLispString::sourceOf(typed);
        }
        text += ")\r\n";
    }
    text += " )\r\n)\r\n";
    return text;
}

} // namespace

void TCEditor::generateMacroCode()
{
    // Nothing is generated for a read-only buffer or an empty recording.
    if (readOnly || recordedMacro.empty())
        return;
    commitEditLine();
    const std::string text = macroCodeText(recordedMacro.recorded());
    insertAtCursor(text.data(), uint32_t(text.size()), false);
}
