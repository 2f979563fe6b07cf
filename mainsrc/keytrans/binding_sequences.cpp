/*
 * Renders one item of a key or command sequence as its display text, copied into dest through
 * CopyStringableText.
 */
#include "mainsrc/keytrans/binding_sequences.h"

#include <cstring>
#include <string>

#include "mainsrc/keytrans/command_names.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/keytrans/stringable_text.h"

void TKeySeqCol::getText(char *dest, unsigned item, int maxLen)
{
    char keyText[keyTextSize];
    CopyStringableText(dest, KeyCodeToText(keyText, valueAt(static_cast<ccIndex>(item))), maxLen);
}

void TComSeqCol::getText(char *dest, unsigned item, int maxLen)
{
    const char *name = EditorCommandName(valueAt(static_cast<ccIndex>(item)));
    // A command that EditorCommandName calls "Unknown" shows as an empty line rather than
    // "cmcUnknown".
    CopyStringableText(dest, std::strcmp(name, "Unknown") == 0 ? std::string() : std::string("cmc") + name, maxLen);
}
