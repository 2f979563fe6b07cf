#pragma once
// The debugger's application on the in-memory screen. Modal boxes that run dry of
// input are noted (their screen text) and closed with Esc; commands can be noted
// instead of run, and keys nobody handled are noted.
#include "debugger/debug_app.h"
#include "debugger/session_state.h"
#include "debugger/views/source_window.h"
#include "tests/harness/fixtures.h"
#include "tests/tvision/test_app.h"
#include "tvision/desktop.h"
#include "tvision/memory_screen.h"
#include "tvision/screen.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

class ShellApp : public tvtest::PumpedApp<TDebugApp> {
public:
    ShellApp() : TProgInit(&TDebugApp::initStatusLine, &TDebugApp::initMenuBar, &TApplication::initDeskTop) {}

    void handleEvent(TEvent &event) override
    {
        if (noteCommands && event.what == evCommand && event.message.command >= 300 &&
            event.message.command <= 334) {
            commands.push_back(event.message.command);
            clearEvent(event);
            return;
        }
        TDebugApp::handleEvent(event);
        if (event.what == evKeyDown)
            unhandledKeys.push_back(event.keyDown.keyCode);
    }

    // True when a modal box that ran dry showed text.
    bool asked(const std::string &text) const
    {
        for (const std::string &shown : dryScreens)
            if (shown.find(text) != std::string::npos)
                return true;
        return false;
    }

    bool noteCommands = false;
    std::vector<ushort> commands;
    std::vector<ushort> unhandledKeys;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = std::make_unique<TMemoryScreen>(TPoint{80, 25});
        TScreen::setBackend(screen.get());
        InitSessionState();
        app = new ShellApp;
        app->pump();
    }
    void TearDown() override
    {
        TObject::destroy(app);
        TScreen::setBackend(nullptr);
        ReleaseSessionState();
    }
    void key(ushort code, uchar ch = 0)
    {
        screen->pushKey(code, ch);
        app->pump();
    }
    std::string row(int y) const { return screen->rowText(y); }
    // The row of the screen whose text contains needle, or -1.
    int rowWith(const std::string &needle) const
    {
        for (int y = 0; y < screen->size().y; ++y)
            if (row(y).find(needle) != std::string::npos)
                return y;
        return -1;
    }

    std::unique_ptr<TMemoryScreen> screen;
    ShellApp *app = nullptr;
    pelix::test::TempDir dir;
};

} // namespace shelltest
