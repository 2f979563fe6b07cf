#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/text/word_completion.h"
#include "tests/tvision/test_app.h"

namespace {

class Completion : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = std::make_unique<TMemoryScreen>(TPoint{80, 25});
        TScreen::setBackend(screen.get());
        app = new tvtest::TestApp;
        // Characters are classed without a syntax definition, whatever an earlier
        // test's editor chose.
        currentSyntaxDefinition = nullptr;
    }
    void TearDown() override
    {
        TObject::destroy(app);
        TScreen::setBackend(nullptr);
    }

    // Runs the list with the keys queued (an Esc after them, so it always closes);
    // the result, or "<none>".
    std::string choose(std::string words, const char *separator, const std::string &keys, unsigned flags = 0)
    {
        for (char ch : keys) {
            if (ch == '\n')
                screen->pushKey(kbEnter, '\r');
            else if (ch == 'v')
                screen->pushKey(kbDown, 0);
            else
                screen->pushText(std::string(1, ch));
        }
        screen->pushKey(kbEsc, 27);
        std::string before = words;
        char *chosen = ChooseCompletion(words.data(), separator, 10, 5, flags);
        EXPECT_EQ(words, before) << "the separators are put back";
        std::string result = chosen ? chosen : "<none>";
        delete[] chosen;
        app->pump(); // drops the keys the list left
        return result;
    }

    std::unique_ptr<TMemoryScreen> screen;
    tvtest::TestApp *app = nullptr;
};

TEST_F(Completion, ChoosesFromTheList)
{
    struct Case {
        const char *words, *separator, *keys;
        unsigned flags;
        const char *result;
    } cases[] = {
        {"beta|alpha||Beta|gamma", "|", "b(", 0, "beta("},
        {"beta|alpha||Beta|gamma", "|", "b(", complNoClosingChar, "beta"},
        {"beta, alpha, gamma", ", ", "v\n", 0, "beta"},
        {"beta, alpha, gamma", ", ", "g ", 0, "gamma "},
        {"beta|alpha", "|", "#", 0, "<none>"},
        {"Only", "|", "", 0, "Only"},
        {"Same|sAME||", "|", "", 0, "Same"},
        {"", "|", "", 0, "<none>"},
        {"a|b", "", "", 0, "<none>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(choose(c.words, c.separator, c.keys, c.flags), c.result) << c.words << " keys " << c.keys;
}

TEST_F(Completion, ListGoesBelowOrAboveTheLine)
{
    const TPoint desk = app->deskTop->size; // 80 x 23
    ASSERT_EQ(desk.y, 23);
    EXPECT_EQ(completionBounds(10, 5, 3, 5), TRect(10, 6, 18, 9));
    // Low on the desktop with many words: above, bottom row just over the line.
    EXPECT_EQ(completionBounds(10, 20, 8, 5), TRect(10, 12, 18, 20));
    // Upper half: below, cut to the desktop.
    EXPECT_EQ(completionBounds(10, 10, 40, 5), TRect(10, 11, 18, 23));
    // Too far right: moved left; too wide: desktop width - 2.
    EXPECT_EQ(completionBounds(76, 1, 2, 5), TRect(71, 2, 79, 4));
    EXPECT_EQ(completionBounds(0, 1, 2, 200), TRect(0, 2, 78, 4));
}

} // namespace
