#pragma once
// A small application on the in-memory screen: a menu bar, a status line and two
// windows, for tests that drive the library with keys and mouse events.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tvision/application.h"
#include "tvision/desktop.h"
#include "tvision/frame.h"
#include "tvision/memory_screen.h"
#include "tvision/menu_bar.h"
#include "tvision/screen.h"
#include "tvision/status_line.h"
#include "tvision/window.h"

namespace tvtest {

enum : ushort {
    cmTestOpen = 100,
    cmTestSave = 101,
    cmTestOther = 102,
    cmTestDisabled = 103,
};

// Help context of the second window's interior.
constexpr ushort hcSecondWindow = 150;

inline ushort alt(ushort key) { return key | kbAltRCode; }
inline ushort ctrl(ushort key) { return key | kbCtrlCode; }
inline ushort shift(ushort key) { return key | kbShiftCode; }

// A selectable interior view with a help context.
class Interior : public TView {
public:
    Interior(const TRect &r, ushort ctx) : TView(r)
    {
        options |= ofSelectable;
        helpCtx = ctx;
        growMode = gfGrowHiX | gfGrowHiY;
    }
    void draw() override
    {
        ++drawCount;
        TView::draw();
    }
    int drawCount = 0;
};

// An application of class Base driven by the test: pump() handles what the test fed
// the memory screen. When input runs dry inside a modal loop (a menu, a drag, a box),
// the screen is kept in dryScreens and the loop is ended with a mouse release and Esc.
template <class Base>
class PumpedApp : public Base {
public:
    // The most derived class gives the program's factories.
    PumpedApp() : TProgInit(nullptr, nullptr, nullptr) {}

    void getEvent(TEvent &event) override
    {
        Base::getEvent(event);
        if (event.what != evNothing || topLevel)
            return;
        auto *screen = static_cast<TMemoryScreen *>(TScreen::backend());
        dryScreens.push_back(screen->screenText());
        dryAttrs.push_back(attributes(*screen));
        dryShownScreens.push_back(shownText(*screen));
        if (dryScreens.size() > 200) {
            ADD_FAILURE() << "a modal loop does not end";
            std::abort();
        }
        screen->pushMouse(evMouseUp, lastMouse, 0);
        screen->pushKey(kbEsc);
    }

    // Handles every waiting event at the top level, then lets idle run.
    void pump()
    {
        auto *screen = static_cast<TMemoryScreen *>(TScreen::backend());
        for (int i = 0; i < 10000; ++i) {
            bool more = screen->pendingEvents() > 0 || TProgram::pending.what != evNothing;
            TEvent event;
            topLevel = true;
            getEvent(event);
            topLevel = false;
            if (event.what != evNothing) {
                if (event.what & evMouse)
                    lastMouse = event.mouse.where;
                this->handleEvent(event);
            } else if (!more) {
                return;
            }
        }
        ADD_FAILURE() << "events never run out";
    }

    // The attributes of a screen laid out as screenText lays out its characters.
    static std::string attributes(const TMemoryScreen &screen)
    {
        std::string all;
        for (int y = 0; y < screen.size().y; ++y) {
            for (int x = 0; x < screen.size().x; ++x)
                all += char(screen.attrAt(x, y));
            all += '\n';
        }
        return all;
    }

    // What a terminal shows, row by row (see TMemoryScreen::shownRow).
    static std::string shownText(const TMemoryScreen &screen)
    {
        std::string all;
        for (int y = 0; y < screen.size().y; ++y)
            all += screen.shownRow(y) + '\n';
        return all;
    }

    std::vector<std::string> dryScreens;
    std::vector<std::string> dryAttrs;
    std::vector<std::string> dryShownScreens;
    bool topLevel = false;
    TPoint lastMouse;
};

class TestApp : public PumpedApp<TApplication> {
public:
    TestApp() : TProgInit(&TestApp::initStatusLine, &TestApp::initMenuBar, &TApplication::initDeskTop) {}

    static TMenuBar *initMenuBar(TRect r)
    {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", alt(kbF)) +
                                   *new TMenuItem("~O~pen", cmTestOpen, kbF3, hcNoContext, "F3") +
                                   *new TMenuItem("~D~isabled", cmTestDisabled, kbNoKeyForTest) + newLine() +
                                   *new TMenuItem("E~x~it", cmQuit, alt(kbX), hcNoContext, "Alt+X") +
                               *new TSubMenu("~W~indow", alt(kbW)) +
                                   *new TMenuItem("~Z~oom", cmZoom, kbF5, hcNoContext, "F5") +
                                   *new TMenuItem("~N~ext", cmNext, kbF6, hcNoContext, "F6") +
                                   *new TMenuItem("~C~lose", cmClose, alt(kbF3), hcNoContext, "Alt+F3"));
    }

    static TStatusLine *initStatusLine(TRect r)
    {
        r.a.y = r.b.y - 1;
        return new TStatusLine(r, *new TStatusDef(hcSecondWindow, hcSecondWindow) +
                                      *new TStatusItem("~F2~ Other", kbF2, cmTestOther) +
                                      *new TStatusItem(nullptr, kbF10, cmMenu) +
                                  *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("~F2~ Save", kbF2, cmTestSave) +
                                      *new TStatusItem("~Alt+X~ Exit", alt(kbX), cmQuit) +
                                      *new TStatusItem(nullptr, kbF10, cmMenu) +
                                      *new TStatusItem(nullptr, kbF5, cmZoom) +
                                      *new TStatusItem(nullptr, ctrl(kbF5), cmResize) +
                                      *new TStatusItem(nullptr, alt(kbF3), cmClose));
    }

    void handleEvent(TEvent &event) override
    {
        TApplication::handleEvent(event);
        if (event.what == evCommand && event.message.command >= 100 && event.message.command < 200) {
            commands.push_back(event.message.command);
            clearEvent(event);
        }
    }

    static constexpr ushort kbNoKeyForTest = 0;
    std::vector<ushort> commands;
};

// A fresh 80x25 memory screen with the test application and two windows:
// "One" (number 1) and "Two" (number 2, in front, its interior has help context 150).
class AppTest : public ::testing::Test {
protected:
    void SetUp() override { start({80, 25}); }
    void TearDown() override { stop(); }

    void start(TPoint size)
    {
        screen = std::make_unique<TMemoryScreen>(size);
        TScreen::setBackend(screen.get());
        app = new TestApp;
        one = new TWindow(TRect(0, 0, 40, 12), "One", 1);
        oneInterior = new Interior(TRect(1, 1, 39, 11), hcNoContext);
        one->insert(oneInterior);
        app->deskTop->insert(one);
        two = new TWindow(TRect(20, 5, 70, 20), "Two", 2);
        twoInterior = new Interior(TRect(1, 1, 49, 14), hcSecondWindow);
        two->insert(twoInterior);
        app->deskTop->insert(two);
        app->pump();
    }

    void stop()
    {
        if (app) {
            TObject::destroy(app);
            app = nullptr;
        }
        TScreen::setBackend(nullptr);
        screen.reset();
    }

    void key(ushort code, uchar ch = 0)
    {
        screen->pushKey(code, ch);
        app->pump();
    }
    void click(TPoint where)
    {
        screen->pushClick(where);
        app->pump();
    }
    // Press at from, move to to, release there.
    void drag(TPoint from, TPoint to)
    {
        screen->pushMouse(evMouseDown, from, mbLeftButton);
        screen->pushMouse(evMouseMove, to, mbLeftButton);
        screen->pushMouse(evMouseUp, to, 0);
        app->pump();
    }
    bool isWindow(TWindow *w) const
    {
        return app->deskTop->firstThat([&](TView *p) { return p == w; }) != nullptr;
    }
    std::string row(int y) const { return screen->rowText(y); }

    std::unique_ptr<TMemoryScreen> screen;
    TestApp *app = nullptr;
    TWindow *one = nullptr;
    TWindow *two = nullptr;
    Interior *oneInterior = nullptr;
    Interior *twoInterior = nullptr;
};

} // namespace tvtest
