/*
 * Checks the order in which FindDataFile resolves a name. An existing file of that name is
 * returned as given; failing that, DJDIR/share/kelvo/<name> is tried; failing both, the bare name
 * comes back unchanged. Each test sets DJDIR itself, and TearDown unsets it so a later lookup
 * never sees a removed temporary directory.
 */
#include "platform/data_files.h"
#include "tests/harness/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class DataFiles : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("DJDIR"); }
    pelix::test::TempDir dir;
};

TEST_F(DataFiles, NameThenDjdirThenTheNameItself)
{
    std::string existing = dir.write("here.txt", "x");
    // existing is a full path to a real file, so the first rule answers without DJDIR being set.
    EXPECT_EQ(std::string(FindDataFile(existing.c_str())), existing);

    std::filesystem::create_directories(dir.path() + "/share/kelvo");
    std::string shared = dir.write("share/kelvo/pelix-test-data.txt", "x");
    setenv("DJDIR", dir.path().c_str(), 1);
    EXPECT_EQ(std::string(FindDataFile("pelix-test-data.txt")), shared);

    // DJDIR is still set, but nothing of this name is under it, so the fallback returns the name
    // unchanged.
    EXPECT_STREQ(FindDataFile("pelix-no-such-file.txt"), "pelix-no-such-file.txt");
    unsetenv("DJDIR");
    EXPECT_STREQ(FindDataFile("pelix-test-data.txt"), "pelix-test-data.txt");
}

// A directory named like a data file in the working directory hides nothing: the
// shared file is found.
TEST_F(DataFiles, ADirectoryIsNoDataFile)
{
    // Both candidates are directories, so neither counts and the first lookup falls through to the
    // bare name.
    std::filesystem::create_directories(dir.path() + "/work/pelix-test-data.txt");
    std::filesystem::create_directories(dir.path() + "/share/kelvo/pelix-test-data.txt");
    setenv("DJDIR", dir.path().c_str(), 1);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path() + "/work");
    EXPECT_STREQ(FindDataFile("pelix-test-data.txt"), "pelix-test-data.txt");
    std::filesystem::remove(dir.path() + "/share/kelvo/pelix-test-data.txt");
    // Once the shared entry is a regular file it is found, even though the entry in the working
    // directory is still a directory.
    std::string shared = dir.write("share/kelvo/pelix-test-data.txt", "x");
    EXPECT_EQ(std::string(FindDataFile("pelix-test-data.txt")), shared);
    // Restoring the working directory keeps later tests from running inside a directory that
    // TempDir removes.
    std::filesystem::current_path(before);
}

// Linux paths run far beyond the 512 bytes of old: a data directory that deep is looked
// in, and a long name comes back whole.
TEST_F(DataFiles, LongPathsAreLookedUpAndGivenBackWhole)
{
    std::string deep = dir.path();
    // Six components of 100 bytes each put the data directory more than 600 bytes deep.
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(100, char('a' + i));
    std::filesystem::create_directories(deep + "/share/kelvo");
    std::ofstream(deep + "/share/kelvo/pelix-test-data.txt") << "x";
    setenv("DJDIR", deep.c_str(), 1);
    EXPECT_EQ(std::string(FindDataFile("pelix-test-data.txt")), deep + "/share/kelvo/pelix-test-data.txt");

    // A 600-byte name exists nowhere, so the fallback returns it; the comparison shows it is not
    // cut short.
    std::string longName(600, 'n');
    EXPECT_EQ(std::string(FindDataFile(longName.c_str())), longName);
}

} // namespace
