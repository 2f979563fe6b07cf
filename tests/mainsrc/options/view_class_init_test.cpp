#include <gtest/gtest.h>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/macros/pseudo_macros.h"
#include "tests/harness/fixtures.h"

namespace {

TEST(EditorClassInit, ReadsThePseudoMacroFileOnceUnlessForced)
{
    pelix::test::TempDir dir;
    std::string file = dir.write("macros.pmc", "Trigger: \"Zq\"\nMode: 0,1\n\"alpha\"\n");
    // Once the set-up has run (here, or for an earlier editor), nothing is read
    // again without force.
    TCEditor::initEditorClass((dir.path() + "/missing.pmc").c_str(), false);
    EXPECT_EQ(TCEditor::initEditorClass(file.c_str(), false), 0);
    ASSERT_NE(pmacrosGlobal, nullptr);
    ccIndex index;
    char trigger[] = "Zq"; // a trigger no other test uses
    EXPECT_FALSE(pmacrosGlobal->search(trigger, index));
    EXPECT_EQ(TCEditor::initEditorClass(file.c_str(), true), 0);
    EXPECT_TRUE(pmacrosGlobal->search(trigger, index));
    EXPECT_EQ(TCEditor::initEditorClass((dir.path() + "/missing.pmc").c_str(), true), 1);
    EXPECT_TRUE(TCEditor::editorCommandSet.has(cmcLineDown));
}

} // namespace
