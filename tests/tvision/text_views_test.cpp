// Names, paths and the engine's words are text in every view of the library that shows
// strings: in a UTF-8 locale a message box, a window's title, a static text and a plain
// list show their UTF-8 as characters without any view asking for it, and a title or a
// wrapped line cut to its room is cut between characters.
#include <cstring>

#include "test_app.h"
#include "tvision/dialog.h"
#include "tvision/list_box.h"
#include "tvision/msg_box.h"
#include "tvision/static_text.h"
#include "tvision/string_collection.h"

namespace tvtest {
namespace {

class TextViewsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        screen->setUtf8Text(true);
    }

    // What the last modal loop showed.
    std::string shownScreen() { return app->dryShownScreens.empty() ? "" : app->dryShownScreens.back(); }

    TWindow *showWindow(const TRect &bounds, const char *title)
    {
        auto *window = new TWindow(bounds, title, wnNoNumber);
        app->deskTop->insert(window);
        app->pump();
        return window;
    }
};

TEST_F(TextViewsTest, AMessageBoxShowsTheCharactersOfTheNamesItQuotes)
{
    messageBox(mfError | mfOKButton, "Could not find the source file %s.", "\xC3\xA7" "af\xC3\xA9.c");
    EXPECT_NE(shownScreen().find("ç afé .c."), std::string::npos) << shownScreen();
    messageBox("'stra\xC3\x9F" "e::gr\xC3\xB6\xC3\x9F" "e(int)' in file \xC3\xBCn\xC3\xAF.cpp", mfError | mfOKButton);
    EXPECT_NE(shownScreen().find("'straß e::grö ß e(int)' in file"), std::string::npos) << shownScreen();
    EXPECT_NE(shownScreen().find("ü nï .cpp"), std::string::npos) << shownScreen();
    EXPECT_EQ(shownScreen().find("├"), std::string::npos) << "no byte of them as code page 437";
}

TEST_F(TextViewsTest, AWordTooLongForItsLineIsCutBetweenCharacters)
{
    // "/a/" and four three-byte characters: eight cells hold "/a/" and the first one
    // and two thirds of the second, which goes to the next line whole.
    const std::string path = "/a/\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97";
    TWindow *window = showWindow(TRect(0, 0, 30, 8), "Path");
    window->insert(new TStaticText(TRect(1, 1, 9, 5), path.c_str()));
    app->pump();
    EXPECT_EQ(screen->shownRow(2).substr(0, std::strlen("║/a/漢  ")), "║/a/漢  ");
    EXPECT_EQ(screen->shownRow(3).substr(0, std::strlen("║字 漢 ")), "║字 漢 ");
    EXPECT_EQ(screen->shownRow(4).substr(0, std::strlen("║字 ")), "║字 ");
}

TEST_F(TextViewsTest, TitlesShowTheirCharactersAndAreCutBetweenThem)
{
    showWindow(TRect(0, 14, 30, 18), "l\xC3\xA4nge");
    EXPECT_NE(screen->shownRow(15).find(" lä nge "), std::string::npos) << screen->shownRow(15);
    // Six cells of room: "a", the three of 漢, and two of 字's three bytes, which show it
    // whole; one cell less leaves a blank in its place (the zoom icon covers the blank
    // after the title).
    showWindow(TRect(40, 14, 56, 18), "a\xE6\xBC\xA2\xE5\xAD\x97!");
    EXPECT_NE(screen->shownRow(15).find("a漢 字[↑]"), std::string::npos) << screen->shownRow(15);
    showWindow(TRect(60, 14, 75, 18), "a\xE6\xBC\xA2\xE5\xAD\x97!");
    EXPECT_NE(screen->shownRow(15).find("a漢  [↑]"), std::string::npos) << screen->shownRow(15);
    EXPECT_EQ(screen->shownRow(15).find("σ"), std::string::npos) << "no first byte as code page 437";
}

TEST_F(TextViewsTest, AListShowsItsItemsCharactersWithoutAskingForIt)
{
    auto *dialog = new TDialog(TRect(0, 0, 30, 8), "List");
    auto *box = new TListBox(TRect(1, 1, 29, 4), 1, nullptr);
    dialog->insert(box);
    auto *items = new TStringCollection(10, 10);
    for (const char *item : {"caf\xC3\xA9", "\xC3\xB6rdner/p\xC3\xAFpe"}) {
        char *copy = new char[std::strlen(item) + 1];
        std::strcpy(copy, item);
        items->insert(copy);
    }
    box->newList(items);
    app->deskTop->insert(dialog);
    app->pump();
    EXPECT_NE(screen->shownRow(2).find(" café "), std::string::npos) << screen->shownRow(2);
    EXPECT_NE(screen->shownRow(3).find(" ö rdner/pï pe "), std::string::npos) << screen->shownRow(3);
    box->newList(nullptr);  // destroys the list
}

} // namespace
} // namespace tvtest
