/*
 * Tests the jump-to-function dialog on an in-memory 80x25 screen. JumpToFunctionDialog takes a
 * text, its length and a word to focus, and returns the 1-based start line of the chosen entry, or
 * -1 when it closes without a choice. The fixture installs the screen backend and a test
 * application, and replaces the host's showMessageLine hook so that listed entries are collected
 * as "text@line" strings. run queues the keys with Esc after them, so every modal run ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mainsrc/view/editor_host_hooks.h"
#include "mainsrc/commands/function_list_dialog.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/tvision/test_app.h"

namespace {

const char text[] = "void gamma() {}\nvoid alpha() {}\nvoid beta() {}\n";

class JumpDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = std::make_unique<TMemoryScreen>(TPoint{80, 25});
        TScreen::setBackend(screen.get());
        app = new tvtest::TestApp;
        // The replaced hook is put back in TearDown.
        servicesBefore = editorHostServices;
        lines.clear();
        // lines is static, so this lambda needs no capture.
        editorHostServices.showMessageLine = [](const char *message, const char *, int line, int, int) {
            lines.push_back(std::string(message) + "@" + std::to_string(line));
        };
    }
    void TearDown() override
    {
        editorHostServices = servicesBefore;
        TObject::destroy(app);
        TScreen::setBackend(nullptr);
    }

    // Runs the dialog with the keys queued (Esc after them, so that it always ends).
    int run(const char *word, std::vector<std::pair<ushort, uchar>> keys, const char *body = text)
    {
        for (auto [code, ch] : keys)
            screen->pushKey(code, ch);
        screen->pushKey(kbEsc, 27);
        screen->pushKey(kbEsc, 27);
        int line = JumpToFunctionDialog(body, uint32_t(std::strlen(body)), word, 1, nullptr);
        // Handles whatever the dialog left in the queue, so no leftover Esc reaches the next run.
        app->pump();
        return line;
    }

    std::unique_ptr<TMemoryScreen> screen;
    tvtest::TestApp *app = nullptr;
    EditorHostServices servicesBefore;
    static inline std::vector<std::string> lines;
};

TEST_F(JumpDialog, ChosenEntryGivesItsStartLine)
{
    EXPECT_EQ(run("beta", {{kbEnter, '\r'}}), 3);
    EXPECT_EQ(run("zzz", {{kbEnter, '\r'}}), 1) << "a word past the end focuses the last entry";
    EXPECT_EQ(run(nullptr, {{kbG, 'g'}, {kbEnter, '\r'}}), 1);
    EXPECT_EQ(run("alpha", {{kbDown, 0}, {kbEnter, '\r'}}), 3);
    EXPECT_EQ(run("alpha", {}), -1);
}

TEST_F(JumpDialog, BrowseListsTheEntries)
{
    EXPECT_EQ(run(nullptr, {{tvtest::alt(kbB), 0}, {tvtest::alt(kbL), 0}}), -1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Functions:@0", "gamma()@1", "alpha()@2", "beta()@3"}));
    lines.clear();
    run(nullptr, {{tvtest::alt(kbB), 0}, {kbEnter, '\r'}});
    EXPECT_EQ(lines, (std::vector<std::string>{"Functions:@0", "alpha()@2", "beta()@3", "gamma()@1"}));
}

TEST_F(JumpDialog, NoFunctionSaysSo)
{
    // The recorder captures message boxes: with no function in the text, the dialog shows one and
    // returns -1.
    editor_test::Recorder recorder;
    EXPECT_EQ(run(nullptr, {}, "int x;\n"), -1);
    EXPECT_EQ(recorder.boxes, std::vector<std::string>{"Hmmm ... I can't find any function, are you sure?"});
}

} // namespace
