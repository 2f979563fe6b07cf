/*
 * Tests the file-name helpers. They take a base name with or without its extension, split a name
 * into drive letter, directory, base and extension, and fill buffers by a %-letter format. They
 * also make a full path against the current directory, even for files that do not exist. Heap
 * results from these helpers are released with FreeString, including a block from malloc that
 * GetFullPath kept in place.
 */
#include "debugsupport/file_names.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "debugsupport/heap_string.h"

namespace {

TEST(FileNames, BaseName)
{
    struct {
        const char *name;
        int keepExtension;
        const char *expected;
    } cases[] = {
        {"dir.x/file", 0, "file"}, {"a/b.tar.gz", 0, "b.tar"}, {"a/b.tar.gz", 1, "b.tar.gz"},
        {"plain", 0, "plain"},     {"dir/", 1, ""},            {".profile", 0, ""},
    };
    // Only the last extension is dropped ("b.tar.gz" gives "b.tar"), a name starting with a dot is
    // all extension and so gives nothing, and a trailing slash leaves no base; the heap form and
    // the in-place StripDirectory must agree.
    for (const auto &test : cases) {
        char *base = nullptr;
        EXPECT_STREQ(GetBaseName(test.name, &base, test.keepExtension), test.expected) << test.name;
        FreeString(&base);

        char buffer[64];
        std::strcpy(buffer, test.name);
        StripDirectory(buffer, test.keepExtension);
        EXPECT_STREQ(buffer, test.expected) << test.name;
    }
}

TEST(FileNames, SplitAndGetDirectory)
{
    struct {
        const char *name;
        char drive;
        const char *directory, *base, *extension;
        const char *withDrive;
    } cases[] = {
        {"c:/src/main.c", 'c', "/src/", "main", ".c", "c:/src/"},
        {"src.d/file", 0, "src.d/", "file", "", "src.d/"},
        {"main.c", 0, "", "main", ".c", ""},
        {"C:main.c", 'C', "", "main", ".c", "C:"},
        {".bashrc", 0, "", "", ".bashrc", ""},
        {"1:/x", 0, "1:/", "x", "", "1:/"},
        {"a/b.c/d.tar.gz", 0, "a/b.c/", "d.tar", ".gz", "a/b.c/"},
    };
    // A drive is one letter before a colon, so "1:" stays in the directory and drive is set to 0
    // when there is none. The extension starts at the last dot of the last component, as
    // "a/b.c/d.tar.gz" shows. GetDirectory keeps the drive prefix in the directory, giving "C:"
    // for "C:main.c".
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // 'x' is not an expected drive, so a drive left unwritten fails the check.
        char drive = 'x';
        char *directory = nullptr, *base = nullptr, *extension = nullptr;
        SplitFileName(test.name, &drive, &directory, &base, &extension);
        EXPECT_EQ(drive, test.drive);
        EXPECT_STREQ(directory, test.directory);
        EXPECT_STREQ(base, test.base);
        EXPECT_STREQ(extension, test.extension);
        FreeString(&directory);
        FreeString(&base);
        FreeString(&extension);

        GetDirectory(test.name, &directory, &base, nullptr);
        EXPECT_STREQ(directory, test.withDrive);
        EXPECT_STREQ(base, test.base);
        FreeString(&directory);
        FreeString(&base);
    }
}

TEST(FileNames, Format)
{
    struct {
        const char *name, *format;
        const char *first, *second;
    } cases[] = {
        {"c:/src/main.c", "%D%F", "c:/src/", "main"},
        {"c:/src/main.c", "%d%f", "/src/", "main.c"},
        {"c:/src/main.c", "%Fx%e", "main", ".c"},     // letters other than the five are ignored
        {"c:/src/main.c", "%Dxyz", "c:/src/", "untouched"},
        {"c:/src/main.c", "D%F", "untouched", "untouched"}, // must begin with '%'
        {"src/a", "%e%D", "", "src/"},
    };
    // %D and %d give the directory with and without drive, %F and %f the base without and with
    // extension, and %e the extension. Each directive fills the next buffer, and a buffer whose
    // directive never comes stays "untouched".
    for (const auto &test : cases) {
        char first[64] = "untouched", second[64] = "untouched";
        // The null pointer ends the destination list; the cast makes it pass through the variable
        // arguments as a char pointer.
        FormatFileName(test.name, test.format, first, second, static_cast<char *>(nullptr));
        EXPECT_STREQ(first, test.first) << test.format;
        EXPECT_STREQ(second, test.second) << test.format;
    }
}

TEST(FileNames, FormatStopsAtNullDestination)
{
    char first[16] = "x";
    // The second %F meets the null end of the list and writes nothing more.
    FormatFileName("a/b.c", "%F%F", first, static_cast<char *>(nullptr));
    EXPECT_STREQ(first, "b");
}

std::string currentDirectory()
{
    char buffer[PATH_MAX];
    // An empty string for a failed getcwd makes the relative cases below fail visibly.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(FileNames, FullPathNormalisesMissingFiles)
{
    const std::string here = currentDirectory();
    struct {
        const char *name;
        std::string expected;
    } cases[] = {
        {"/no/such/./dir/../file.c", "/no/such/file.c"},
        {"//a///b/", "/a/b"},
        {"missing.c", here + "/missing.c"},
        {"./x/../y", here + "/y"},
        {"/", "/"},
    };
    // Missing files are normalised as text: "." is dropped, ".." removes the component before it,
    // and repeated slashes collapse. A trailing slash goes too, except for the root, and a
    // relative name is joined to the current directory.
    for (const auto &test : cases) {
        char *copy = NewString(test.name);
        GetFullPath(&copy, 1);
        EXPECT_EQ(copy, test.expected) << test.name;
        FreeString(&copy);
    }
}

TEST(FileNames, FullPathInPlaceNeverWritesPastTheBlock)
{
    // A short heap string whose full path is much longer: the block must grow.
    char *name = NewString("x");
    // With 0 the path is written back into the caller's block, so a one-character name must be
    // reallocated to hold the current directory.
    GetFullPath(&name, 0);
    EXPECT_EQ(name, currentDirectory() + "/x");
    FreeString(&name);

    // A block with room keeps its address.
    char *roomy = static_cast<char *>(std::malloc(512));
    std::strcpy(roomy, "/tmp/../tmp/y");
    char *before = roomy;
    // 512 bytes hold "/tmp/y", so the same address comes back.
    GetFullPath(&roomy, 0);
    EXPECT_EQ(roomy, before);
    EXPECT_STREQ(roomy, "/tmp/y");
    FreeString(&roomy);
}

} // namespace
