/*
 * Checks TStringable's defaults through a two-item subclass: the count given to the constructor,
 * selection off and ignored, and text cut to maxLen characters.
 */
#include "dialogs/stringable.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class TwoWords : public TStringable {
public:
    TwoWords() : TStringable(2) {}
    void getText(char *dest, unsigned item, int maxLen) override
    {
        const char *text = item == 0 ? "first" : "second";
        // At most maxLen characters are copied and a terminator follows, so dest must hold maxLen
        // + 1 bytes.
        std::size_t length = std::min<std::size_t>(std::strlen(text), maxLen);
        std::memcpy(dest, text, length);
        dest[length] = 0;
    }
};

TEST(Stringable, DefaultsListTheCountAndSelectNothing)
{
    TwoWords words;
    EXPECT_EQ(words.getCount(), 2u);
    EXPECT_FALSE(words.canSelect());
    words.setSelected(1, true);
    EXPECT_FALSE(words.isSelected(1));
    char text[4];
    // "second" cut to 3 gives "sec" plus its terminator, exactly the 4 bytes of text.
    words.getText(text, 1, 3);
    EXPECT_STREQ(text, "sec");
}

} // namespace
