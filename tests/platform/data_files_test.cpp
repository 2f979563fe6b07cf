#include "platform/data_files.h"
#include "tests/harness/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
    EXPECT_EQ(std::string(FindDataFile(existing.c_str())), existing);

    std::filesystem::create_directories(dir.path() + "/share/kelvo");
    std::string shared = dir.write("share/kelvo/pelix-test-data.txt", "x");
    setenv("DJDIR", dir.path().c_str(), 1);
    EXPECT_EQ(std::string(FindDataFile("pelix-test-data.txt")), shared);

    EXPECT_STREQ(FindDataFile("pelix-no-such-file.txt"), "pelix-no-such-file.txt");
    unsetenv("DJDIR");
    EXPECT_STREQ(FindDataFile("pelix-test-data.txt"), "pelix-test-data.txt");
}

// A directory named like a data file in the working directory hides nothing: the
// shared file is found.
TEST_F(DataFiles, ADirectoryIsNoDataFile)
{
    std::filesystem::create_directories(dir.path() + "/work/pelix-test-data.txt");
    std::filesystem::create_directories(dir.path() + "/share/kelvo/pelix-test-data.txt");
    setenv("DJDIR", dir.path().c_str(), 1);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path() + "/work");
    EXPECT_STREQ(FindDataFile("pelix-test-data.txt"), "pelix-test-data.txt");
    std::filesystem::remove(dir.path() + "/share/kelvo/pelix-test-data.txt");
    std::string shared = dir.write("share/kelvo/pelix-test-data.txt", "x");
    EXPECT_EQ(std::string(FindDataFile("pelix-test-data.txt")), shared);
    std::filesystem::current_path(before);
}

TEST_F(DataFiles, NamesTooLongForTheBufferAreNotLookedUp)
{
    std::string longName(600, 'n');
    setenv("DJDIR", dir.path().c_str(), 1);
    EXPECT_EQ(std::string(FindDataFile(longName.c_str())), longName.substr(0, 511));
}

} // namespace
