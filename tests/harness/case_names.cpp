/*
 * Turns a case's text into a gtest case name. Text that is already a name (ASCII letters, digits
 * and '_', with at least one non-digit) is returned as it stands, with no index. Otherwise each
 * name character is kept, ESC becomes "Esc", each run of other bytes becomes one '_', and the name
 * is cut at 48 characters; text with no name characters is spelt in hexadecimal. The index then
 * follows a '_'.
 */
#include "tests/harness/case_names.h"

#include <cctype>

namespace pelix::test {

namespace {

bool isNameCharacter(unsigned char c) { return c < 0x80 && (std::isalnum(c) || c == '_'); }

// Whether the text can stand as a name by itself: what gtest takes, not only digits.
bool isName(std::string_view text)
{
    bool hasLetter = false;
    for (unsigned char c : text) {
        if (!isNameCharacter(c))
            return false;
        // A text of digits only, such as "42", is not taken as a name.
        hasLetter = hasLetter || !std::isdigit(c);
    }
    return hasLetter;
}

} // namespace

std::string caseName(std::string_view text, std::size_t index)
{
    if (isName(text))
        return std::string(text);
    constexpr std::size_t longest = 48;
    std::string name;
    // For "(print 1 2)", the leading "(" adds nothing, each space and the ")" add '_', and the
    // result is "print_1_2_" before the index.
    for (unsigned char c : text) {
        if (name.size() >= longest)
            break;
        if (c == 0x1B)
            name += name.empty() || name.back() == '_' ? "Esc" : "_Esc";
        else if (isNameCharacter(c))
            name += char(c);
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (name.empty()) {
        // Nothing but punctuation, spelt out: "(" is "x28".
        static const char digits[] = "0123456789ABCDEF";
        // At most 16 bytes are spelt out, each as four characters such as "x28_".
        for (unsigned char c : text.substr(0, longest / 3))
            name += std::string("x") + digits[c >> 4] + digits[c & 15] + "_";
    }
    if (name.empty())
        name = "empty";
    if (name.back() != '_')
        name += '_';
    return name + std::to_string(index);
}

} // namespace pelix::test
