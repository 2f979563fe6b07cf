/*
 * Tests the functions that open, read or create a file only when the path names a regular file.
 * Each takes an optional flag that it sets to tell a refusal for not being regular apart from an
 * ordinary failure such as a missing file. Every test builds its files in a TempDir. The FIFO case
 * uses the Fifo harness to check that the calls return at once and do not wait for the pipe's
 * other end.
 */
#include "tvision/regular_file.h"

#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pelix::test::Fifo;
using pelix::test::TempDir;

TEST(RegularFile, ReadsARegularFile)
{
    TempDir dir;
    std::string contents;
    // The flag starts true, so the test sees the call clear it and not merely leave it alone.
    bool notRegular = true;
    EXPECT_TRUE(ReadRegularFile(dir.write("a.txt", "one\ntwo\n").c_str(), contents, &notRegular));
    EXPECT_EQ(contents, "one\ntwo\n");
    EXPECT_FALSE(notRegular);
}

TEST(RegularFile, AMissingFileIsNotOpenedAndNotCalledIrregular)
{
    TempDir dir;
    bool notRegular = true;
    // A missing path gives -1 but is not counted as irregular, so the flag that started true must
    // come back false.
    EXPECT_EQ(OpenRegularFile((dir.path() + "/absent").c_str(), &notRegular), -1);
    EXPECT_FALSE(notRegular);
}

TEST(RegularFile, ADirectoryOrDeviceIsRefused)
{
    TempDir dir;
    for (const std::string &name : {dir.path(), std::string("/dev/null")}) {
        // The flag starts false, so only a refusal can set it; /dev/null is a character device,
        // not a regular file.
        bool notRegular = false;
        std::string contents;
        EXPECT_FALSE(ReadRegularFile(name.c_str(), contents, &notRegular)) << name;
        EXPECT_TRUE(notRegular) << name;
    }
    bool notRegular = false;
    EXPECT_EQ(CreateRegularStream(dir.path().c_str(), &notRegular), nullptr);
    EXPECT_TRUE(notRegular);
}

TEST(RegularFile, AFifoIsRefusedWithoutWaitingForAWriterOrReader)
{
    TempDir dir;
    Fifo fifo(dir.path() + "/pipe");
    bool readRefused = false, writeRefused = false;
    std::FILE *read = nullptr, *written = nullptr;
    // Opening a FIFO normally blocks until the other end opens it, so both calls are run under
    // returnsPromptly and must come back at once with nullptr.
    EXPECT_TRUE(fifo.returnsPromptly([&] { read = OpenRegularStream(fifo.path().c_str(), &readRefused); }));
    EXPECT_TRUE(fifo.returnsPromptly([&] { written = CreateRegularStream(fifo.path().c_str(), &writeRefused); }));
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(written, nullptr);
    EXPECT_TRUE(readRefused);
    EXPECT_TRUE(writeRefused);
}

TEST(RegularFile, CreatingEmptiesAnExistingFileAndMakesAMissingOne)
{
    TempDir dir;
    // The old file is longer than the "x" written later, so any bytes left past it would show if
    // creating did not truncate.
    const std::string old = dir.write("old", "long old contents");
    for (const std::string &name : {old, dir.path() + "/new"}) {
        std::FILE *file = CreateRegularStream(name.c_str());
        ASSERT_NE(file, nullptr) << name;
        std::fputs("x", file);
        std::fclose(file);
        std::string contents;
        ASSERT_TRUE(ReadRegularFile(name.c_str(), contents));
        EXPECT_EQ(contents, "x");
    }
}

TEST(RegularFile, DescriptorsAreBlockingOnceOpened)
{
    TempDir dir;
    int fd = OpenRegularFile(dir.write("f", "x").c_str());
    ASSERT_GE(fd, 0);
    // The descriptor handed back must have O_NONBLOCK clear, so reads on it wait as ordinary reads
    // do.
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    close(fd);
}

} // namespace
