/*
 * Converts key codes to and from text using one table: each set modifier bit adds its two-letter
 * prefix in table order, followed by the name of the key index. TextToKeyCode reads the same
 * prefixes back in the same order.
 */
#include "mainsrc/keytrans/key_text.h"

#include <cstring>

#include "tvision/keys.h"

namespace {

struct ModifierPrefix {
    unsigned bit;
    char text[3];
};

// The order in which prefixes are written and read.
constexpr ModifierPrefix modifierPrefixes[] = {
    {kbShiftCode, "Sh"},
    {kbCtrlCode, "Ct"},
    {kbAltLCode, "al"},
    {kbAltRCode, "Al"},
};

}  // namespace

char *KeyCodeToText(char *buffer, unsigned keyCode)
{
    char *end = buffer;
    for (const ModifierPrefix &prefix : modifierPrefixes) {
        if (keyCode & prefix.bit) {
            std::memcpy(end, prefix.text, 2);
            end += 2;
        }
    }
    std::strcpy(end, keyIndexName(keyCode & kbKeyIndexMask));
    return buffer;
}

int TextToKeyCode(const char *text, unsigned &keyCode)
{
    unsigned modifiers = 0;
    for (const ModifierPrefix &prefix : modifierPrefixes) {
        // Each prefix is tried once and in table order, so for "CtShX" only "Ct" is consumed and
        // then "ShX" is looked up as a key name.
        if (std::strncmp(text, prefix.text, 2) == 0) {
            modifiers |= prefix.bit;
            text += 2;
        }
    }
    const int index = keyIndexOfName(text);
    if (index < 0)
        return 1;
    keyCode = modifiers | static_cast<unsigned>(index);
    return 0;
}
