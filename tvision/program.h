#pragma once
// The top-level group: owns the screen, reads events, runs the main loop, and holds
// the desktop, the menu bar and the status line.
#include "tvision/group.h"

class TDeskTop;
class TMenuBar;
class TStatusLine;
class TEventQueue;
class TWindow;

// Application palettes.
constexpr int apColor = 0;
constexpr int apBlackWhite = 1;
constexpr int apMonochrome = 2;

class TProgInit {
public:
    TProgInit(TStatusLine *(*cStatusLine)(TRect), TMenuBar *(*cMenuBar)(TRect), TDeskTop *(*cDeskTop)(TRect))
        : createStatusLine(cStatusLine), createMenuBar(cMenuBar), createDeskTop(cDeskTop)
    {
    }

protected:
    TStatusLine *(*createStatusLine)(TRect);
    TMenuBar *(*createMenuBar)(TRect);
    TDeskTop *(*createDeskTop)(TRect);
};

class TProgram : public TGroup, public virtual TProgInit {
public:
    // Needs a screen back end (TScreen::setBackend).
    TProgram();
    ~TProgram() override;
    void shutDown() override;

    virtual bool canMoveFocus();
    // Runs a dialog modally on the desktop, moving data in and out; destroys it.
    virtual ushort executeDialog(TWindow *pD, void *data = nullptr);
    // Inserts a valid window into the desktop; returns it, or null (destroyed).
    virtual TWindow *insertWindow(TWindow *pWin);
    // Returns p when it is valid, otherwise destroys it and returns null.
    TView *validView(TView *p);

    void getEvent(TEvent &event) override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    // Called while no event is waiting: follows the help context, broadcasts
    // command-set changes.
    virtual void idle();
    void initScreen();
    void putEvent(TEvent &event) override;
    // Leaves a command (with no info) for the application's next getEvent.
    static void putCommand(ushort command);
    virtual void run();
    // Asks for another screen size; the screen stays as it was when the back end refuses.
    void setScreenMode(ushort mode);
    // Takes a new size of the screen, if it changed, and redraws everything at it (the
    // event loop does so; long work that runs no event loop calls it itself).
    void followScreenResize();
    void eventError(TEvent &event) override;

    static TStatusLine *initStatusLine(TRect r);
    static TMenuBar *initMenuBar(TRect r);
    static TDeskTop *initDeskTop(TRect r);

    static TProgram *application;
    static TStatusLine *statusLine;
    static TMenuBar *menuBar;
    static TDeskTop *deskTop;
    static int appPalette;
    static TEvent pending;
    // How long getEvent waits for input before it gives idle another turn; -1 (the
    // default): until input comes, the screen changes size or a descriptor the back end
    // watches becomes readable.
    static int eventTimeoutMs;

protected:
    // Takes the screen's new size and redraws everything at it.
    void takeNewScreenSize();

private:
    TEventQueue *eventQueue = nullptr;
};

