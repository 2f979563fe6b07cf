/*
 * Tests SaveFileByName and FileReplacement against real files in temporary directories. It checks
 * that new text lands in the file the name leads to, that mode, owner, group, symbolic links and
 * hard links survive, and that failures leave the old text whole with no extra file beside it.
 * These failures are a size limit, a full disk and a writer that reports failure. FileReplacement
 * is driven in the order begin, an optional keepBackup, write, then commit; dropping it without
 * commit must restore the old text. Directory listings from ls check for leftovers.
 */
#include "tvision/file_replacement.h"

#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"

#include <fstream>
#include <gtest/gtest.h>
#include "tests/harness/case_names.h"
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pelix::test::TempDir;

// Reads the whole file as bytes; a missing file reads as an empty string.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// The result of the call is ignored, so a failed stat leaves the zeroed struct; with followLinks
// false, lstat describes the link itself.
struct stat statusOf(const std::string &path, bool followLinks = true)
{
    struct stat status {};
    followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    return status;
}

std::string listing(const std::string &directory)
{
    // -A also lists names starting with a dot, so a hidden temporary or backup file left behind
    // would show up in the output.
    return pelix::test::runCommand("ls -A '" + directory + "'");
}

auto writing(const std::string &text)
{
    // The writer reports success only when fwrite took every byte of the text.
    return [text](std::FILE *file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); };
}

// How the saved name leads to the file: the file itself, symbolic links, a second hard
// link (written in place, so that both names see the new text), or nothing yet.
struct NameCase {
    const char *what;
    // Besides a path, the value "absolute" makes the link hold the full path of real/file.
    const char *link;     // the name saved, linking to "real/file" as below; null: none
    // When set, real/other is made as a second hard link to real/file.
    bool hardLink;
    // When false, real/file does not exist before the save.
    bool existing;
};

// Lets gtest print a case by its description.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.what; }

class SaveFileByNameKinds : public ::testing::TestWithParam<NameCase> {};

TEST_P(SaveFileByNameKinds, TheFileGetsTheTextAndKeepsModeOwnerAndGroupAndItsNames)
{
    const NameCase &c = GetParam();
    TempDir dir;
    const std::string real = dir.path() + "/real/file";
    ASSERT_EQ(::mkdir((dir.path() + "/real").c_str(), 0755), 0);
    if (c.existing) {
        dir.write("real/file", "old text");
        ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        // Only the superuser may give the file another owner; otherwise owner and group stay the
        // test's own, and the check below still compares them with before.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(real.c_str(), 4321, 4322), 0);
        }
    }
    std::string name = real;
    if (c.link) {
        name = dir.path() + "/name";
        // A relative target such as "real/file" resolves from the directory holding the link,
        // dir.path().
        const std::string linked = std::string(c.link) == "absolute" ? real : c.link;
        ASSERT_EQ(::symlink(linked.c_str(), name.c_str()), 0);
    }
    const std::string other = dir.path() + "/real/other";
    if (c.hardLink) {
        // Created after the symbolic link; both names share one inode, so a save that replaced the
        // file would split them.
        ASSERT_EQ(::link(real.c_str(), other.c_str()), 0);
    }
    const struct stat before = statusOf(real);

    std::string problem;
    ASSERT_TRUE(SaveFileByName(name, writing("new text"), &problem)) << c.what << ": " << problem;

    EXPECT_EQ(readFile(real), "new text") << c.what;
    if (c.link) {
        // The saved name must still be a link and not have been replaced by a regular file.
        EXPECT_TRUE(S_ISLNK(statusOf(name, false).st_mode)) << c.what;
    }
    if (c.hardLink) {
        EXPECT_EQ(readFile(other), "new text") << c.what;
        // An equal inode shows the text was written into the existing file rather than into a new
        // one.
        EXPECT_EQ(statusOf(other).st_ino, statusOf(real).st_ino) << c.what;
    }
    const struct stat after = statusOf(real);
    if (c.existing) {
        EXPECT_EQ(after.st_mode & 07777, 0640u) << c.what;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.what;
    }
    // ls prints one sorted name per line, so any temporary or backup file left in real/ would
    // break the match.
    EXPECT_EQ(listing(dir.path() + "/real"), c.hardLink ? "file\nother\n" : "file\n") << "nothing left beside it";
}

INSTANTIATE_TEST_SUITE_P(Names, SaveFileByNameKinds,
                         ::testing::Values(NameCase{"a file", nullptr, false, true},
                                           NameCase{"a relative link", "real/file", false, true},
                                           NameCase{"an absolute link", "absolute", false, true},
                                           NameCase{"a link to a file not made yet", "real/file", false, false},
                                           NameCase{"a new file", nullptr, false, false},
                                           NameCase{"a file with a second name", nullptr, true, true}),
                         pelix::test::namedBy(&NameCase::what));

// A save that runs out of room, beside the file or in place (a second hard link makes it
// write there), leaves the old file whole and says why.
class FullDisk : public ::testing::TestWithParam<bool> {
protected:
    // With the parameter true, a second hard link is made first, which makes the save write in
    // place.
    void expectKept(const std::string &name, const std::string &old, const std::string &reason)
    {
        const bool inPlace = GetParam();
        if (inPlace) {
            ASSERT_EQ(::link(name.c_str(), (name + ".other").c_str()), 0);
        }
        std::string problem;
        // 70000 bytes are more than both the 4096-byte size limit and the 64 KiB disk used below.
        EXPECT_FALSE(SaveFileByName(name, writing(std::string(70000, 'n')), &problem));
        EXPECT_EQ(problem, reason);
        // Compared with == inside EXPECT_TRUE so that a failure prints the message and not
        // thousands of characters.
        EXPECT_TRUE(readFile(name) == old) << "the old file is cut";
        // Written beside, no ".other" exists and it reads as empty, so the check then passes only
        // through !inPlace.
        EXPECT_TRUE(readFile(name + ".other") == old || !inPlace) << "its second name is cut";
        const std::string directory = name.substr(0, name.rfind('/'));
        EXPECT_EQ(listing(directory), inPlace ? "file\nfile.other\n" : "file\n") << "nothing left beside it";
    }
};

TEST_P(FullDisk, OverTheFileSizeLimit)
{
    TempDir dir;
    const std::string old(3000, 'o');
    const std::string name = dir.write("file", old);
    {
        // The limit holds only inside this block and is lifted before the directory is cleaned up.
        pelix::test::FileSizeLimit limit(4096);
        expectKept(name, old, "File too large");
    }
}

TEST_P(FullDisk, OnASmallDisk)
{
    pelix::test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "only the superuser may mount a small disk";
    // 40000 bytes already take much of the 64 KiB disk, so neither a copy beside the file nor the
    // 70000 new bytes fit.
    const std::string old(40000, 'o');
    const std::string name = disk.path() + "/file";
    // Written with a plain stream, so the old text does not depend on the code under test.
    std::ofstream(name) << old;
    expectKept(name, old, "No space left on device");
}

INSTANTIATE_TEST_SUITE_P(Ways, FullDisk, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "InPlace" : "Beside"; });

TEST(SaveFileByName, AWriterThatFailsSavesNothing)
{
    TempDir dir;
    const std::string name = dir.write("file", "old");
    // This writer puts "half" into the file and then reports failure, so a partly written file
    // must be thrown away.
    EXPECT_FALSE(SaveFileByName(name, [](std::FILE *file) { return std::fputs("half", file) < 0; }));
    EXPECT_EQ(readFile(name), "old");
    EXPECT_EQ(listing(dir.path()), "file\n");
}

// The temporary file beside a name of the longest path there is still fits in a path.
TEST(SaveFileByName, ANameOfTheLongestPathIsSaved)
{
    TempDir dir;
    std::string directory = dir.path();
    // Nests directories of 200-character names until the path is within 200 bytes of PATH_MAX.
    while (directory.size() < PATH_MAX - 200) {
        directory += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
    }
    // The file name fills the rest, so the whole path is PATH_MAX - 1 bytes and its terminating
    // NUL makes PATH_MAX.
    const std::string name = directory + "/" + std::string(PATH_MAX - 2 - directory.size(), 'f');
    ASSERT_EQ(name.size(), size_t(PATH_MAX - 1));
    std::string problem;
    ASSERT_TRUE(SaveFileByName(name, writing("new text"), &problem)) << problem;
    EXPECT_EQ(readFile(name), "new text");
    EXPECT_EQ(listing(directory), name.substr(directory.size() + 1) + "\n") << "nothing left beside it";
}

TEST(SaveFileByName, AFifoOrDirectoryIsLeftAloneAtOnce)
{
    TempDir dir;
    pelix::test::Fifo fifo(dir.path() + "/fifo");
    for (const std::string &name : {fifo.path(), dir.path()}) {
        bool saved = true;
        std::string problem;
        // Opening a FIFO can block while nothing is on its other end, so the call is timed by
        // returnsPromptly.
        EXPECT_TRUE(fifo.returnsPromptly([&] { saved = SaveFileByName(name, writing("x"), &problem); })) << name;
        EXPECT_FALSE(saved) << name;
        EXPECT_EQ(problem, "it is not a regular file");
    }
    // The FIFO is still a FIFO and has not been replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(statusOf(fifo.path()).st_mode));
}

// The backup holds the old text under its own name beside the file the name leads to,
// whichever way the new text is written; a FIFO of the backup's name is left alone.
TEST(FileReplacement, TheBackupLiesBesideTheLinkedFileAndHoldsTheOldText)
{
    for (bool inPlace : {false, true}) {
        TempDir dir;
        ASSERT_EQ(::mkdir((dir.path() + "/real").c_str(), 0755), 0);
        const std::string real = dir.write("real/file", "old");
        if (inPlace) {
            ASSERT_EQ(::link(real.c_str(), (real + ".other").c_str()), 0);
        }
        const std::string name = dir.path() + "/name";
        ASSERT_EQ(::symlink("real/file", name.c_str()), 0);
        // A stale backup is already present; keepBackup must overwrite it with "old".
        dir.write("real/file.bak", "older");

        FileReplacement replacement(name);
        // Each case needs a non-empty result from begin before any later step is taken.
        ASSERT_FALSE(replacement.begin().empty());
        EXPECT_EQ(replacement.inPlace(), inPlace);
        // target() is real/file, the file the link leads to, so the backup is real/file.bak and
        // not name.bak.
        ASSERT_TRUE(replacement.keepBackup(replacement.target() + ".bak"));
        ASSERT_TRUE(replacement.write(writing("new")));
        ASSERT_TRUE(replacement.commit());

        EXPECT_EQ(readFile(name), "new") << inPlace;
        EXPECT_EQ(readFile(real + ".bak"), "old") << inPlace;
        // The backup is a regular file of its own, not a link.
        EXPECT_TRUE(S_ISREG(statusOf(real + ".bak", false).st_mode)) << inPlace;
        EXPECT_TRUE(S_ISLNK(statusOf(name, false).st_mode)) << inPlace;
    }
    TempDir dir;
    const std::string name = dir.write("file", "old");
    pelix::test::Fifo fifo(dir.path() + "/file.bak");
    FileReplacement replacement(name);
    ASSERT_FALSE(replacement.begin().empty());
    bool kept = true;
    // keepBackup must refuse a FIFO as the backup without blocking on it.
    EXPECT_TRUE(fifo.returnsPromptly([&] { kept = replacement.keepBackup(fifo.path()); }));
    EXPECT_FALSE(kept);
    EXPECT_TRUE(S_ISFIFO(statusOf(fifo.path()).st_mode));
}

// Given up after writing, in place or beside, the old text is back and nothing is left.
TEST(FileReplacement, AbandonedAfterWritingTheOldTextIsBack)
{
    for (bool inPlace : {false, true}) {
        TempDir dir;
        const std::string name = dir.write("file", "old");
        if (inPlace) {
            ASSERT_EQ(::link(name.c_str(), (dir.path() + "/other").c_str()), 0);
        }
        {
            FileReplacement replacement(name);
            ASSERT_FALSE(replacement.begin().empty());
            ASSERT_TRUE(replacement.write(writing("new")));
        }
        EXPECT_EQ(readFile(name), "old") << inPlace;
        EXPECT_EQ(listing(dir.path()), inPlace ? "file\nother\n" : "file\n");
    }
}

} // namespace
