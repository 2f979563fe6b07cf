/*
 * Checks that initEditorClass loads pseudo-macros from a file into pmacrosGlobal, adds nothing
 * when called again unforced, and returns 1 for a missing file. Each forced load adds the file's
 * trigger to the same collection, so counts are compared with the count after the first load.
 */
#include <gtest/gtest.h>

#include <string>

#include "mainsrc/options/editor_class_setup.h"
#include "mainsrc/macros/pseudo_macros.h"
#include "tests/harness/fixtures.h"

namespace {

TEST(EditorClassSetUp, ClassSetUpReadsTheFileOnceUnlessForced)
{
    pelix::test::TempDir dir;
    const std::string first = dir.write("first.pmc", "Trigger: \"ab\"\nMode: 1\n\"one\"\n");
    const std::string second = dir.write("second.pmc", "Trigger: \"cd\"\nMode: 1\n\"two\"\n");
    // Another test may have run the set-up already: a forced run reads the file anyway.
    EXPECT_EQ(initEditorClass(first.c_str(), true), 0);
    ASSERT_NE(pmacrosGlobal, nullptr);
    const uint32_t count = pmacrosGlobal->getCount();
    ccIndex index = 0;
    EXPECT_TRUE(pmacrosGlobal->search(const_cast<char *>("ab"), index));
    // Unforced after a load, the second file is not read, so "cd" adds nothing.
    EXPECT_EQ(initEditorClass(second.c_str(), false), 0);
    EXPECT_EQ(pmacrosGlobal->getCount(), count);
    EXPECT_EQ(initEditorClass(second.c_str(), true), 0);
    EXPECT_EQ(pmacrosGlobal->getCount(), count + 1);
    EXPECT_EQ(initEditorClass((dir.path() + "/none.pmc").c_str(), true), 1);
}

}  // namespace
