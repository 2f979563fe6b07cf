/*
 * Tests the host hooks. The input file is created under TMPDIR, replaced on each write and removed
 * on request. Message, translation and file-lookup calls go through the replaceable
 * editorHostServices table, which the second test swaps for recording lambdas and then restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "mainsrc/view/editor_host_hooks.h"
#include "tests/harness/fixtures.h"

namespace {

std::string contents(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EditorHostHooks, InputFileIsReplacedAndRemoved)
{
    pelix::test::TempDir dir;
    // Pointing TMPDIR at the temporary directory makes the input file land there. It is unset
    // again at the end.
    setenv("TMPDIR", dir.path().c_str(), 1);
    // Seven bytes including an embedded NUL are written, and the binary read checks that all of
    // them reach the file.
    HostWriteInputFile("first\0x", 7);
    std::string first = HostInputFileName();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(contents(first), std::string("first\0x", 7));
    HostWriteInputFile("second", 6);
    std::string second = HostInputFileName();
    // A second write deletes the first file rather than reusing it.
    EXPECT_NE(access(first.c_str(), F_OK), 0);
    EXPECT_EQ(contents(second), "second");
    HostRemoveInputFile();
    EXPECT_NE(access(second.c_str(), F_OK), 0);
    EXPECT_TRUE(HostInputFileName().empty());
    unsetenv("TMPDIR");
}

struct Shown {
    std::string text, file;
    int line, column, flags;
};
std::vector<Shown> shown;

TEST(EditorHostHooks, MessagesAndLookupsGoToTheHostServices)
{
    EXPECT_EQ(HostRunCommand("true"), 0); // nothing installed: nothing runs
    // found starts non-null so the check can see that HostLocateFile writes null when no lookup
    // service is installed.
    char *found = reinterpret_cast<char *>(1);
    EXPECT_EQ(HostLocateFile("x.c", found), 0);
    EXPECT_EQ(found, nullptr);

    // The table is saved and copied back at the end so later tests see the original services.
    EditorHostServices saved = editorHostServices;
    editorHostServices.showMessageLine = [](const char *text, const char *file, int line, int column, int flags) {
        shown.push_back({text, file ? file : "", line, column, flags});
    };
    editorHostServices.translate = [](const char *text) { return std::string("T:") + text; };
    editorHostServices.locateSourceFile = [](const char *name, char *&out) {
        out = strdup(name);
        return 1;
    };
    HostShowTranslatedMessage("hello");
    HostShowMessageAt("at", 3, 7, "f.c");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "T:hello");
    EXPECT_EQ(shown[0].flags, 2);
    EXPECT_EQ(shown[1].file, "f.c");
    EXPECT_EQ(shown[1].line, 7);
    EXPECT_EQ(shown[1].column, 3);
    EXPECT_EQ(shown[1].flags, 0);
    EXPECT_EQ(HostLocateFile("y.c", found), 1);
    EXPECT_STREQ(found, "y.c");
    // The lookup lambda returns memory from strdup, so the caller releases it with free.
    std::free(found);
    editorHostServices = saved;
}

} // namespace
