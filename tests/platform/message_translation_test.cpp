/*
 * Checks where the message catalogue directory is found and that translated texts come from it.
 * MessageCatalogueDirectory tries LOCALEDIR, then DJDIR/share/locale, then the built-in
 * PELIX_LOCALE_DIR, taking a directory only if it exists. TearDown unsets the variables the lookup
 * reads.
 */
#include "platform/message_translation.h"

#include "tests/harness/fixtures.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class MessageTranslation : public ::testing::Test {
protected:
    void TearDown() override
    {
        unsetenv("LOCALEDIR");
        unsetenv("DJDIR");
        unsetenv("LANGUAGE");
    }
    pelix::test::TempDir dir;
};

TEST_F(MessageTranslation, CatalogueDirectoryIsLookedForInOrder)
{
    std::string djDir = dir.path() + "/dj";
    std::string djLocale = djDir + "/share/locale";
    // Writing .keep creates the directory; the lookup passes over directories that do not exist.
    dir.write("dj/share/locale/.keep", "");
    std::string localeDir = dir.path() + "/locale";
    dir.write("locale/.keep", "");

    setenv("LOCALEDIR", localeDir.c_str(), 1);
    setenv("DJDIR", djDir.c_str(), 1);
    EXPECT_EQ(MessageCatalogueDirectory(), localeDir);

    setenv("LOCALEDIR", (dir.path() + "/missing").c_str(), 1);
    EXPECT_EQ(MessageCatalogueDirectory(), djLocale);
    unsetenv("LOCALEDIR");
    EXPECT_EQ(MessageCatalogueDirectory(), djLocale);

    // DJDIR exists here, but without share/locale below it, so the built-in directory is chosen.
    setenv("DJDIR", dir.path().c_str(), 1); // no share/locale below it
    EXPECT_EQ(MessageCatalogueDirectory(), PELIX_LOCALE_DIR);
    unsetenv("DJDIR");
    EXPECT_EQ(MessageCatalogueDirectory(), PELIX_LOCALE_DIR);
}

TEST_F(MessageTranslation, TextsComeFromTheApplicationsCatalogue)
{
    ASSERT_TRUE(pelix::test::writeTestCatalogue(dir, "", "Output from GDB", "Sortie de GDB"));

    setenv("LOCALEDIR", dir.path().c_str(), 1);
    // LC_ALL and LANGUAGE select the "xx" catalogue. A text missing from it comes back as the same
    // string.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANGUAGE", "xx", 1);
    SetupMessageTranslation();
    EXPECT_STREQ(TranslateText("Output from GDB"), "Sortie de GDB");
    EXPECT_STREQ(TranslateText("not in the catalogue"), "not in the catalogue");
    // LC_CTYPE follows the environment's locale, while LC_NUMERIC stays "C".
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

} // namespace
