/*
 * Tests the temporary-file helpers against a fresh directory. MakeTempFileName creates an empty
 * 0600 file named from $TMPDIR, a two-letter prefix and six more characters, and can copy its name
 * pattern into a caller's buffer. RedirectStderr and RedirectStdout send the process's output, and
 * a child's, into such a file until the matching Restore call. The TempFiles fixture points TMPDIR
 * at the test's own directory and afterwards restores the old value, or unsets it if there was
 * none.
 */
#include "debugsupport/temp_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "debugsupport/heap_string.h"
#include "tests/harness/fixtures.h"

namespace {

// Points $TMPDIR at a fresh directory for one test.
class TempFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *old = std::getenv("TMPDIR");
        // Whether TMPDIR was set is kept apart from its value, so TearDown can restore an unset
        // variable as unset rather than as empty.
        hadTmpdir = old != nullptr;
        if (old)
            oldTmpdir = old;
        // The final 1 makes setenv overwrite any value inherited from the environment.
        setenv("TMPDIR", dir.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (hadTmpdir)
            setenv("TMPDIR", oldTmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    pelix::test::TempDir dir;
    bool hadTmpdir = false;
    std::string oldTmpdir;
};

std::string contentsOf(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(TempFiles, NamesAreUniqueEmptyPrivateFilesUnderTmpdir)
{
    char *first = MakeTempFileName("sh");
    char *second = MakeTempFileName("sh");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STRNE(first, second);
    for (const char *name : {first, second}) {
        EXPECT_EQ(std::string(name).rfind(dir.path() + "/sh", 0), 0u) << name;
        // The expected length is the directory, '/', the two-letter prefix and six characters,
        // that is the path size + 9.
        EXPECT_EQ(std::string(name).size(), dir.path().size() + 1 + 2 + 6);
        struct stat status;
        ASSERT_EQ(stat(name, &status), 0) << name;
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_size, 0);
        // The mask keeps only the permission bits, which must allow reading and writing for the
        // owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    FreeString(&first);
    FreeString(&second);
}

TEST_F(TempFiles, BufferGetsThePatternCutToItsSize)
{
    char pattern[256];
    char *name = MakeTempFileName("tb", pattern, sizeof pattern);
    ASSERT_NE(name, nullptr);
    // The buffer receives the pattern with its XXXXXX, not the name of the file actually created.
    EXPECT_EQ(std::string(pattern), dir.path() + "/tbXXXXXX");
    char small[5];
    char *other = MakeTempFileName("tb", small, sizeof small);
    // Five bytes hold four characters and the terminator, so the pattern is cut to its first four
    // characters.
    EXPECT_EQ(std::string(small), (dir.path() + "/tb").substr(0, 4));
    FreeString(&name);
    FreeString(&other);
}

TEST_F(TempFiles, UncreatableFileIsReportedAsFailure)
{
    // The directory does not exist, so no file can be created in it and both calls return nullptr.
    setenv("TMPDIR", (dir.path() + "/missing").c_str(), 1);
    EXPECT_EQ(MakeTempFileName("gz"), nullptr);
    // The error handle then stays where it was.
    EXPECT_EQ(RedirectStderr(), nullptr);
    // RestoreStderr is still called after the failed redirect, and the test expects that to go
    // through.
    RestoreStderr();
}

TEST_F(TempFiles, TmpdirUnsetMeansTheCurrentDirectory)
{
    unsetenv("TMPDIR");
    char pattern[64];
    char *name = MakeTempFileName("ed", pattern, sizeof pattern);
    ASSERT_NE(name, nullptr);
    // Without TMPDIR, the pattern starts with ./ and the file lands in the working directory.
    EXPECT_STREQ(pattern, "./edXXXXXX");
    // The file lies outside the fixture's directory, so it is removed by hand.
    std::remove(name);
    FreeString(&name);
}

TEST_F(TempFiles, StderrRedirectionCapturesAChildsOutput)
{
    const char *errorFile = RedirectStderr();
    ASSERT_NE(errorFile, nullptr);
    std::string name = errorFile;
    EXPECT_EQ(name.rfind(dir.path() + "/er", 0), 0u);
    // The parent writes before the child; stderr is not fully buffered, so the lines reach the
    // file in that order.
    std::fputs("from the parent\n", stderr);
    int status = std::system("echo from the child >&2");
    // The handle is restored before the file is read, and the shell's exit status is checked only
    // after that.
    RestoreStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contentsOf(name), "from the parent\nfrom the child\n");
}

TEST_F(TempFiles, StdoutRedirectionCapturesAChildsOutput)
{
    // Flushing first keeps anything still waiting in stdout's buffer out of the captured file.
    std::fflush(stdout);
    const char *outputFile = RedirectStdout();
    ASSERT_NE(outputFile, nullptr);
    std::string name = outputFile;
    EXPECT_EQ(name.rfind(dir.path() + "/ou", 0), 0u);
    std::system("echo to standard output");
    RestoreStdout();
    EXPECT_EQ(contentsOf(name), "to standard output\n");
}

} // namespace
