// A small program on the library, run in a real terminal by the end-to-end tests:
// a menu bar, a status line and a window. File|About opens a window titled "About";
// File|Shell hands the terminal back until a line is typed.
#include <cstdio>
#include <exception>

#include "tvision/application.h"
#include "tvision/desktop.h"
#include "tvision/menu_bar.h"
#include "tvision/screen.h"
#include "tvision/status_line.h"
#include "tvision/terminal_screen.h"
#include "tvision/window.h"

namespace {

// Command numbers the menu sends as evCommand events; handleEvent matches them below.
enum : ushort { cmAboutDemo = 100, cmShellDemo = 101 };

class DemoApp : public TApplication {
public:
    // TProgInit takes the three factory functions, so the status line, menu bar and desktop exist
    // before the body runs, and deskTop can be used here.
    DemoApp() : TProgInit(&DemoApp::initStatusLine, &DemoApp::initMenuBar, &TApplication::initDeskTop)
    {
        deskTop->insert(new TWindow(TRect(2, 1, 40, 12), "Demo", 1));
    }

    static TMenuBar *initMenuBar(TRect r)
    {
        // Shrinks the whole-screen rectangle to its top row for the bar.
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbF | kbAltRCode) +
                                   *new TMenuItem("~A~bout", cmAboutDemo, kbF2, hcNoContext, "F2") +
                                   *new TMenuItem("~S~hell", cmShellDemo, kbNoKey, hcNoContext) + newLine() +
                                   *new TMenuItem("E~x~it", cmQuit, kbX | kbAltRCode, hcNoContext, "Alt+X"));
    }

    static TStatusLine *initStatusLine(TRect r)
    {
        // Keeps only the bottom row of the screen for the status line.
        r.a.y = r.b.y - 1;
        // One definition covers every help context, 0 through 0xFFFF; the last item has no text,
        // so F5 sends cmZoom without showing a label.
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt+X~ Exit", kbX | kbAltRCode, cmQuit) +
                                      *new TStatusItem("~F10~ Menu", kbF10, cmMenu) +
                                      *new TStatusItem(nullptr, kbF5, cmZoom));
    }

    void handleEvent(TEvent &event) override
    {
        // The base class handles the event first; any command it consumes is no longer evCommand,
        // so the switch below only sees commands it left.
        TApplication::handleEvent(event);
        if (event.what != evCommand)
            return;
        switch (event.message.command) {
        case cmAboutDemo:
            deskTop->insert(new TWindow(TRect(10, 4, 50, 14), "About", 2));
            break;
        case cmShellDemo: {
            // suspend gives the terminal back so that printf and fgets reach it directly; resume
            // takes it back and redraws.
            suspend();
            std::printf("demo suspended; type a line\n");
            std::fflush(stdout);
            char line[200];
            // At end of input the line is left empty; what was typed is never used.
            if (std::fgets(line, sizeof line, stdin) == nullptr)
                line[0] = 0;
            resume();
            break;
        }
        default:
            // Commands other than these two are left uncleared for other handlers.
            return;
        }
        clearEvent(event);
    }

    static constexpr ushort kbNoKey = 0;
};

} // namespace

int main()
{
    try {
        // The backend lives on the stack for the whole run and is unset before it goes out of
        // scope.
        TTerminalScreen terminal;
        TScreen::setBackend(&terminal);
        auto *app = new DemoApp;
        app->run();
        TObject::destroy(app);
        TScreen::setBackend(nullptr);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tvision_demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
