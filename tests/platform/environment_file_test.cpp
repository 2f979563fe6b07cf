/*
 * Tests for reading a DJGPP-style environment file. ReadEnvironmentSection returns the NAME=value
 * lines of one bracketed section as entries, in file order. LoadEnvironmentSection reads the file
 * named by the DJGPP variable and sets those variables in the process environment. Each test
 * unsets the variables it touches, since nothing restores them between tests.
 */
#include "platform/environment_file.h"

#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The sample mixes CRLF and LF endings. It holds lines the reader must skip: a comment, a line
// without '=', a nameless assignment, a commented assignment and a blank line. The section ends at
// the next header.
const char *const SampleFile =
    "# DJGPP environment\r\n"
    "DJDIR=/opt/dj\r\n"
    "[other]\r\n"
    "OTHER=1\r\n"
    "[PELIX]\r\n"
    "LOCALEDIR=/usr/share/locale\r\n"
    "no equals sign here\r\n"
    "=nameless\r\n"
    "# COMMENT=1\r\n"
    "\r\n"
    "PELIXOPT=-D -p\r\n"
    "EMPTY=\r\n"
    "[more]\n"
    "MORE=2\n";

TEST(EnvironmentFile, TakesOnlyTheNamedSectionsAssignments)
{
    std::istringstream file(SampleFile);
    EnvironmentEntries expected = {{"LOCALEDIR", "/usr/share/locale"}, {"PELIXOPT", "-D -p"}, {"EMPTY", ""}};
    // The name "pelix" matches the header "[PELIX]", and no trailing CR reaches the values;
    // "EMPTY=" gives an empty value, not a skipped entry.
    EXPECT_EQ(ReadEnvironmentSection(file, "pelix"), expected);
}

TEST(EnvironmentFile, AnUnknownSectionGivesNothing)
{
    std::istringstream file(SampleFile);
    EXPECT_TRUE(ReadEnvironmentSection(file, "absent").empty());
}

TEST(EnvironmentFile, LoadsTheSectionNamedByDjgpp)
{
    pelix::test::TempDir dir;
    setenv("DJGPP", dir.write("djgpp.env", SampleFile).c_str(), 1);
    // A value set beforehand is overwritten. OTHER belongs to another section, so it must stay
    // unset.
    setenv("PELIXOPT", "old", 1);
    unsetenv("OTHER");
    LoadEnvironmentSection("pelix");
    EXPECT_STREQ(std::getenv("PELIXOPT"), "-D -p");
    EXPECT_STREQ(std::getenv("EMPTY"), "");
    EXPECT_EQ(std::getenv("OTHER"), nullptr);
    unsetenv("DJGPP");
    unsetenv("PELIXOPT");
    unsetenv("EMPTY");
    unsetenv("LOCALEDIR");
}

TEST(EnvironmentFile, WithoutAFileNothingChanges)
{
    setenv("PELIXOPT", "kept", 1);
    unsetenv("DJGPP");
    LoadEnvironmentSection("pelix");
    // An unset DJGPP and a path that does not exist both leave PELIXOPT as it was.
    setenv("DJGPP", "/nonexistent/djgpp.env", 1);
    LoadEnvironmentSection("pelix");
    EXPECT_STREQ(std::getenv("PELIXOPT"), "kept");
    unsetenv("DJGPP");
    unsetenv("PELIXOPT");
}

TEST(EnvironmentFile, AFifoOrDirectoryIsNoFile)
{
    pelix::test::TempDir dir;
    pelix::test::Fifo fifo(dir.path() + "/djgpp.env");
    setenv("PELIXOPT", "kept", 1);
    for (const std::string &name : {fifo.path(), dir.path()}) {
        setenv("DJGPP", name.c_str(), 1);
        // The load must come back without hanging, whether DJGPP names a FIFO or a directory, and
        // PELIXOPT stays untouched.
        EXPECT_TRUE(fifo.returnsPromptly([] { LoadEnvironmentSection("pelix"); })) << name;
    }
    EXPECT_STREQ(std::getenv("PELIXOPT"), "kept");
    unsetenv("DJGPP");
    unsetenv("PELIXOPT");
}

} // namespace
