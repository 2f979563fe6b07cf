/*
 * Tests for finding a file name in a line at a cursor and opening the named file.
 * fileNameUnderCursor returns the name as a string. openFileUnderCursor finds the name, asks
 * editorHostServices.locateSourceFile for its path and passes that path to HostOpenFileWindow.
 * Failures are reported through a callback with a data pointer. The Opener fixture installs fakes
 * for both hooks and restores the saved ones in TearDown. loadFileUnderCursor runs the same steps
 * on the editor's cursor line and puts the message in the status text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/commands/include_opener.h"

namespace {

TEST(IncludeOpener, NameUnderCursor)
{
    struct Case {
        const char *line;
        uint32_t cursor;
        const char *name;
    } cases[] = {
        {"  #include \"my file.h\" // x", 0, "my"},
        {"#include \"local.h\"", 25, "local.h"},
        {"#include <sys/stat.h>", 3, "sys/stat.h"},
        {"#include <  spaced.h >", 0, "spaced.h"},
        {"#include \"open", 0, ""},
        {"#include MACRO", 0, ""},
        {"see src/a.c|more", 6, "src/a.c"},
        {"see src/a.c|more", 3, "src/a.c"},
        {"word  ", 4, ""},
        {"c:\\dir\\x.c and", 5, "c:\\dir\\x.c"},
        {"ab:cd", 4, "cd"},
        {"|d:x|", 1, "d:x"},
        {"(d:x)", 1, "(d"},
        {"", 0, ""},
    };
    // On an #include line, the name between the quotes or brackets is taken wherever the cursor
    // stands, with blanks inside <> dropped. An unclosed quote or a macro gives "". On other
    // lines, a cursor on a blank moves on to the next word, and '|' ends a name. A cursor in
    // blanks that run to the line end gives "".
    for (const Case &c : cases)
        EXPECT_EQ(fileNameUnderCursor(c.line, c.cursor, uint32_t(std::strlen(c.line))), c.name)
            << c.line << " at " << c.cursor;
}

class Opener : public ::testing::Test {
protected:
    void SetUp() override
    {
        servicesBefore = editorHostServices;
        openBefore = HostOpenFileWindow;
        opened.clear();
        // The fake fails only for "missing.h". Otherwise it returns a malloc'd "dir/" + name; the
        // 5 extra bytes are four for "dir/" and one for the terminator.
        editorHostServices.locateSourceFile = [](const char *name, char *&found) {
            if (std::strcmp(name, "missing.h") == 0)
                return 0;
            found = static_cast<char *>(std::malloc(std::strlen(name) + 5));
            std::strcpy(found, "dir/");
            std::strcat(found, name);
            return 1;
        };
        // Records every name it is asked to open, and always reports success.
        HostOpenFileWindow = [](const char *name) {
            opened.emplace_back(name);
            return true;
        };
    }
    void TearDown() override
    {
        editorHostServices = servicesBefore;
        HostOpenFileWindow = openBefore;
    }

    bool open(const char *line, uint32_t cursor)
    {
        // report receives &messages back as its data pointer, so each failure message is appended
        // there.
        return openFileUnderCursor(line, cursor, uint32_t(std::strlen(line)), report, &messages, "main.c");
    }
    static void report(const char *message, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->emplace_back(message);
    }

    std::vector<std::string> messages;
    // Static because the hooks are captureless lambdas turned into function pointers, and these
    // cannot reach a fixture object.
    static inline std::vector<std::string> opened;
    EditorHostServices servicesBefore;
    bool (*openBefore)(const char *);
};

TEST_F(Opener, OpensTheLocatedFileOrSaysWhy)
{
    EXPECT_TRUE(open("#include \"defs.h\"", 2));
    EXPECT_EQ(opened, std::vector<std::string>{"dir/defs.h"});
    EXPECT_FALSE(open("#include <missing.h>", 0));
    // Column 9 is the trailing blank, with nothing after it, so there is no name.
    EXPECT_FALSE(open("last word ", 9));
    EXPECT_EQ(messages, (std::vector<std::string>{"Can't find \"missing.h\" file", "No file name under cursor"}));
    // Neither failure reaches the opener.
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace

#include "mainsrc/commands/editor_navigation_commands.h"
#include "mainsrc/view/editor_view.h"
#include "tests/mainsrc/support/editor_test_support.h"

namespace {

TEST_F(Opener, EditorCommandUsesTheCursorLineAndTheStatusLine)
{
    auto *editor = new TCEditor(TRect(0, 0, 40, 5), nullptr, nullptr, nullptr, nullptr, false);
    editor_test::setText(*editor, "x\nsee b.h and missing.h\n");
    editor->gotoPosition(6, 1, false);
    EXPECT_TRUE(loadFileUnderCursor(*editor));
    EXPECT_EQ(opened.back(), "dir/b.h");
    editor->gotoPosition(15, 1, false);
    EXPECT_FALSE(loadFileUnderCursor(*editor));
    // The command path reports its failure through TCEditor::statusText rather than a callback.
    EXPECT_EQ(TCEditor::statusText, "Can't find \"missing.h\" file");
    TObject::destroy(editor);
}

} // namespace
