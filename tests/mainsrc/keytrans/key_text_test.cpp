/*
 * Checks the conversion between key codes and texts such as "ShCtLeft" in both directions. Every
 * modifier combination of every key index round-trips, and sample codes give their exact texts.
 * Key names that begin with a modifier prefix's first letter still parse, and malformed texts are
 * refused with 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "mainsrc/keytrans/key_text.h"
#include "tvision/keys.h"

namespace {

std::string textOf(unsigned keyCode)
{
    // keyTextSize bounds every text, terminator included.
    char buffer[keyTextSize];
    return KeyCodeToText(buffer, keyCode);
}

TEST(KeyText, EveryKeyAndModifierRoundTrips)
{
    // Steps through every multiple of kbShiftCode up to the modifier mask, combined with every key
    // index.
    for (unsigned modifiers = 0; modifiers <= kbModifierMask; modifiers += kbShiftCode) {
        for (unsigned index = 0; index <= kbKeyIndexMask; ++index) {
            const unsigned keyCode = modifiers | index;
            const std::string text = textOf(keyCode);
            ASSERT_LT(text.size(), keyTextSize);
            // The start value 0xFFFF shows whether TextToKeyCode wrote a result.
            unsigned parsed = 0xFFFF;
            ASSERT_EQ(TextToKeyCode(text.c_str(), parsed), 0) << text;
            // Index 0 and every index above 102 are all "Unknown".
            const unsigned expectedIndex = index < kbKeyCount ? index : unsigned{kbUnknown};
            EXPECT_EQ(parsed, modifiers | expectedIndex) << text;
        }
    }
}

TEST(KeyText, Texts)
{
    struct Case {
        unsigned keyCode;
        const char *text;
    };
    // AlX and alX are different modifiers, all four modifiers print in the fixed order Sh, Ct, al,
    // Al, and unknown indices print "Unknown" after their modifiers.
    const Case cases[] = {
        {kbF1, "F1"},
        {kbX | kbAltRCode, "AlX"},
        {kbLeft | kbShiftCode | kbCtrlCode, "ShCtLeft"},
        {0x1B9, "ShCtF1"},
        {kbHome | kbModifierMask, "ShCtalAlHome"},
        {kbX | kbAltLCode, "alX"},
        {kbA_Roba | kbCtrlCode, "CtA_Roba"},
        {103 | kbCtrlCode, "CtUnknown"},
        {127 | kbShiftCode, "ShUnknown"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(textOf(c.keyCode), c.text);
        unsigned parsed = 0;
        ASSERT_EQ(TextToKeyCode(c.text, parsed), 0) << c.text;
        // Unknown indices parse back to kbUnknown, not to the printed code, so only known ones are
        // compared.
        if ((c.keyCode & kbKeyIndexMask) < kbKeyCount) {
            EXPECT_EQ(parsed, c.keyCode) << c.text;
        }
    }
}

TEST(KeyText, PrefixLettersCanStartAKeyName)
{
    struct Case {
        const char *text;
        unsigned keyCode;
    };
    // Each name begins with the first letter of a modifier prefix (S, C or A) and must still parse
    // as a whole key, while "ShS" is Shift plus S.
    const Case cases[] = {
        {"Space", kbSpace}, {"Comma", kbComma}, {"Asterisk", kbAsterisk}, {"A", kbA},
        {"ShSpace", kbSpace | kbShiftCode}, {"CtComma", kbComma | kbCtrlCode},
        {"AlAsterisk", kbAsterisk | kbAltRCode}, {"ShS", kbS | kbShiftCode},
    };
    for (const Case &c : cases) {
        unsigned parsed = 0;
        ASSERT_EQ(TextToKeyCode(c.text, parsed), 0) << c.text;
        EXPECT_EQ(parsed, c.keyCode) << c.text;
    }
}

TEST(KeyText, UnknownTextsAreRefused)
{
    // Refused texts include empty text, a bare prefix, modifiers out of order or repeated, wrong
    // letter case, an unknown key, and trailing space or characters.
    for (const char *text : {"", "Sh", "CtShF1", "AlShX", "ShSh", "aX", "aSpace", "space", "F13",
                             "ShCtF1 ", "Home2"}) {
        unsigned parsed = 0;
        EXPECT_EQ(TextToKeyCode(text, parsed), 1) << '"' << text << '"';
    }
}

}  // namespace
