// The hooks the debugger installs for the embedded editor.
#include <gtest/gtest.h>

#include "debugger/editor_services.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_assign.h"
#include "mainsrc/keytrans/key_translate.h"
#include "mainsrc/macros/macro_runtime.h"
#include "tests/harness/fixtures.h"
#include "tests/tvision/test_app.h"

#include <cstdlib>

namespace {

class EditorServicesTest : public tvtest::AppTest {
protected:
    void TearDown() override
    {
        DeInitMacros();
        keyAssignMacroNames = nullptr;
        editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
        tvtest::AppTest::TearDown();
    }
};

TEST_F(EditorServicesTest, TheKeyAssignmentDialogListsTheDefinedMacros)
{
    InstallEditorServices();
    CreateMacroInterpreter();
    ASSERT_NE(InterpretMacroCode("(defmacro \"zeta\" (+ 1 2))", false), nullptr);
    ASSERT_NE(InterpretMacroCode("(defmacro \"Alpha\" (+ 1 2))", false), nullptr);

    // Add F9, pick "Macro", OK, Down to the second name, OK; then accept.
    for (ushort key : {ushort(kbInsert), ushort(kbInsert), ushort(kbF9), tvtest::alt(kbM), ushort(kbEnter),
                       ushort(kbDown), ushort(kbEnter), ushort(kbEnter), ushort(kbEnter)})
        screen->pushKey(key);
    EXPECT_TRUE(KeyAssignmentDialog());
    KeyBinding binding;
    ASSERT_EQ(editorKeyBindings.translate(kbF9, binding), TKeyTranslate::keyBound);
    ASSERT_EQ(binding.kind, bindMacro);
    EXPECT_STREQ(binding.macro, "zeta");
}

// The command's redirected output and errors go to temporary files that are removed
// once it has run.
TEST(ExternalCommand, LeavesNoTemporaryFileBehind)
{
    pelix::test::TempDir dir;
    const char *before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
    const int result = RunExternalCommand("echo out; echo err >&2", 1, 1, 0);
    before ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pelix::test::runCommand("ls -A '" + dir.path() + "'"), "");
}

} // namespace
