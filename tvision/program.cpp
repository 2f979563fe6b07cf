/*
 * Builds the application as a group that covers the whole screen. It creates the desktop, status
 * line and menu bar through the factory functions held by TProgInit, and publishes them and itself
 * through static pointers that the rest of the program reads. getEvent feeds the modal loop that
 * run starts: a posted event comes first; otherwise the input queue is polled, idle runs and the
 * screen is flushed before a blocking wait. Resizes and mode changes both go through
 * takeNewScreenSize, which picks the palette again and redraws. executeDialog and insertWindow
 * check views and destroy the ones they reject.
 */
#include "tvision/program.h"
#include "tvision/desktop.h"
#include "tvision/intl.h"
#include "tvision/event_queue.h"
#include "tvision/menu_bar.h"
#include "tvision/menu_view.h"
#include "tvision/screen.h"
#include "tvision/status_line.h"
#include "tvision/window.h"

TProgram *TProgram::application = nullptr;
TStatusLine *TProgram::statusLine = nullptr;
TMenuBar *TProgram::menuBar = nullptr;
TDeskTop *TProgram::deskTop = nullptr;
int TProgram::appPalette = apColor;
// One slot only: putEvent overwrites it, so a second event posted before getEvent runs replaces
// the first.
TEvent TProgram::pending;
int TProgram::eventTimeoutMs = -1;

namespace {

// Entries 1-63: desktop, menus, windows (blue, cyan, grey), dialogs.
const char appColor[] =
    "\x71\x70\x78\x74\x20\x28\x24\x17\x1F\x1A\x31\x31\x1E\x71\x00\x37"
    "\x3F\x3A\x13\x13\x3E\x21\x00\x07\x0F\x0F\x07\x0F\x07\x70\x00\x70"
    "\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30\x3F"
    "\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x00\x00";
const char appBlackWhite[] =
    "\x70\x70\x78\x7F\x07\x07\x0F\x07\x0F\x07\x70\x70\x07\x70\x00\x07"
    "\x0F\x07\x70\x70\x07\x70\x00\x70\x7F\x7F\x70\x07\x70\x07\x00\x70"
    "\x7F\x7F\x70\x07\x70\x70\x7F\x7F\x07\x0F\x0F\x78\x0F\x78\x07\x0F"
    "\x0F\x0F\x70\x0F\x07\x70\x70\x70\x07\x70\x0F\x07\x07\x00\x00";
const char appMonochrome[] =
    "\x07\x07\x07\x01\x70\x01\x70\x07\x0F\x07\x07\x07\x07\x70\x00\x07"
    "\x0F\x07\x07\x07\x07\x70\x00\x07\x0F\x07\x07\x07\x07\x70\x00\x07"
    "\x0F\x07\x07\x07\x07\x07\x70\x01\x70\x01\x70\x07\x07\x07\x70\x07"
    "\x0F\x01\x70\x07\x07\x07\x07\x07\x70\x07\x01\x07\x07\x00\x00";

// Each literal holds 63 bytes before its terminator, and the length is passed explicitly because
// the entries contain zero bytes that a string length would stop at.
constexpr ushort appPaletteSize = 63;

} // namespace

// TProgInit is a virtual base, so a derived application's own initializer of it picks the
// factories; the ones named here apply only when TProgram is the most-derived class.
TProgram::TProgram()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop),
      TGroup(TRect(0, 0, 0, 0))
{
    application = this;
    pending.what = evNothing;
    // The screen is sized and the palette chosen before the bounds and the buffer are taken from
    // TScreen, because those read the new size.
    TScreen::resize();
    initScreen();
    setBounds(TRect(0, 0, TScreen::screenWidth, TScreen::screenHeight));
    clip = getExtent();
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    buffer = TScreen::screenBuffer;
    // Without a back end no queue exists, and getEvent then only runs idle and returns evNothing.
    if (TScreen::backend())
        eventQueue = new TEventQueue(*TScreen::backend());

    // Any factory may be null or return null; its static then stays null and that part is skipped,
    // which canMoveFocus, getEvent and idle allow for.
    if (createDeskTop && (deskTop = createDeskTop(getExtent())) != nullptr)
        insert(deskTop);
    if (createStatusLine && (statusLine = createStatusLine(getExtent())) != nullptr)
        insert(statusLine);
    if (createMenuBar && (menuBar = createMenuBar(getExtent())) != nullptr)
        insert(menuBar);
}

TProgram::~TProgram()
{
    // The static is cleared only when it still points here, so destroying another instance leaves
    // the live application published.
    if (application == this)
        application = nullptr;
    delete eventQueue;
}

void TProgram::shutDown()
{
    // The statics are cleared before TGroup::shutDown runs, so code reached from there finds no
    // desktop, menu bar or status line rather than one being shut down.
    statusLine = nullptr;
    menuBar = nullptr;
    deskTop = nullptr;
    TGroup::shutDown();
}

// With no desktop, focus may always move; otherwise the desktop decides through
// valid(cmReleasedFocus).
bool TProgram::canMoveFocus() { return deskTop == nullptr || deskTop->valid(cmReleasedFocus); }

TView *TProgram::validView(TView *p)
{
    if (p == nullptr)
        return nullptr;
    if (!p->valid(cmValid)) {
        TObject::destroy(p);
        return nullptr;
    }
    return p;
}

// The result defaults to cmCancel, which is also what a dialog rejected by validView yields. Data
// is copied back only for a result other than cmCancel, and the dialog is destroyed on every path,
// so callers must not use pD afterwards.
ushort TProgram::executeDialog(TWindow *pD, void *data)
{
    ushort result = cmCancel;
    if (validView(pD)) {
        if (data)
            pD->setData(data);
        // Runs modally inside the desktop when there is one, else inside the application itself.
        result = (deskTop ? static_cast<TGroup *>(deskTop) : this)->execView(pD);
        if (result != cmCancel && data)
            pD->getData(data);
        TObject::destroy(pD);
    }
    return result;
}

TWindow *TProgram::insertWindow(TWindow *pWin)
{
    if (validView(pWin) == nullptr)
        return nullptr;
    // A valid window is still destroyed when focus may not move or there is no desktop, so a null
    // result always means pWin is gone.
    if (canMoveFocus() && deskTop) {
        deskTop->insert(pWin);
        return pWin;
    }
    TObject::destroy(pWin);
    return nullptr;
}

void TProgram::takeNewScreenSize()
{
    TScreen::resize();
    initScreen();
    buffer = TScreen::screenBuffer;
    changeBounds(TRect(0, 0, TScreen::screenWidth, TScreen::screenHeight));
    // Turning sfExposed off and back on makes setState carry out an exposure change even though
    // the flag was already set.
    setState(sfExposed, false);
    setState(sfExposed, true);
    redraw();
}

void TProgram::followScreenResize()
{
    TScreenBackend *backend = TScreen::backend();
    // Nothing happens without a back end or when it reports no resize.
    if (backend && backend->takeResize())
        takeNewScreenSize();
}

void TProgram::getEvent(TEvent &event)
{
    if (pending.what != evNothing) {
        event = pending;
        pending.what = evNothing;
    } else {
        event.what = evNothing;
        followScreenResize();
        // Polls with a zero timeout first, so idle and the screen flush run only when no input is
        // waiting; after that it blocks for up to eventTimeoutMs.
        if (eventQueue && !eventQueue->next(event, 0)) {
            idle();
            TScreen::flush();
            if (pending.what != evNothing) {
                // idle() put an event: it comes now, not after the next input
                event = pending;
                pending.what = evNothing;
            } else if (!eventQueue->next(event, eventTimeoutMs)) {
                // A timeout leaves evNothing, so the caller's loop comes back and idle gets
                // another turn.
                event.what = evNothing;
            }
        } else if (eventQueue == nullptr) {
            idle();
        }
    }
    if (statusLine) {
        // Key presses always reach the status line first. A mouse press does so only when the
        // first visible subview under the pointer is the status line; other events pass untouched.
        if ((event.what & evKeyDown) ||
            ((event.what & evMouseDown) &&
             firstThat([&](TView *p) { return (p->state & sfVisible) && p->mouseInView(event.mouse.where); }) ==
                 statusLine))
            statusLine->handleEvent(event);
    }
}

TPalette &TProgram::getPalette() const
{
    static TPalette palettes[3] = {
        TPalette(appColor, appPaletteSize),
        TPalette(appBlackWhite, appPaletteSize),
        TPalette(appMonochrome, appPaletteSize),
    };
    // An appPalette outside 0 to 2 falls back to the colour palette instead of indexing past the
    // array.
    return palettes[(appPalette >= 0 && appPalette < 3) ? appPalette : apColor];
}

void TProgram::handleEvent(TEvent &event)
{
    if (event.what == evKeyDown) {
        char c = getAltChar(event.keyDown.keyCode);
        // Alt+1 to Alt+9 select a window by number: Alt+3 broadcasts cmSelectWindowNum with 3 as
        // its info pointer. The key is eaten when some view answers, and always when focus may not
        // move.
        if (c >= '1' && c <= '9') {
            if (canMoveFocus()) {
                if (message(deskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void *>(long(c - '0'))))
                    clearEvent(event);
            } else {
                clearEvent(event);
            }
        }
    }
    TGroup::handleEvent(event);
    // Checked after the group has had the event, so a subview that handles cmQuit first keeps the
    // application from ending its modal loop with cmQuit.
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::idle()
{
    if (statusLine)
        statusLine->update();
    // The flag is cleared after the broadcast, so any number of changes between idle turns costs
    // one broadcast.
    if (commandSetChanged) {
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
        commandSetChanged = false;
    }
}

void TProgram::initScreen()
{
    TScreenBackend *backend = TScreen::backend();
    // A missing back end counts as colour; apBlackWhite is never picked here, only colour or
    // monochrome.
    appPalette = (backend == nullptr || backend->hasColours()) ? apColor : apMonochrome;
    shadowSize = {2, 1};
    // Markers are shown only in monochrome.
    showMarkers = appPalette == apMonochrome;
}

void TProgram::putEvent(TEvent &event) { pending = event; }

void TProgram::putCommand(ushort command)
{
    TEvent event;
    event.what = evCommand;
    event.message.command = command;
    event.message.infoPtr = nullptr;
    // Goes through application, so it needs a constructed TProgram; the virtual putEvent lets a
    // derived application intercept it.
    application->putEvent(event);
}

void TProgram::run() { execute(); }

void TProgram::setScreenMode(ushort mode)
{
    if (TScreen::setScreenMode(mode))
        takeNewScreenSize();
}

void TProgram::eventError(TEvent &) {}

TStatusLine *TProgram::initStatusLine(TRect r)
{
    // Bottom row only: on an 80 x 25 screen the status line gets TRect(0, 24, 80, 25).
    r.a.y = r.b.y - 1;
    // The single definition covers help contexts 0 to 0xFFFF; only Alt+X has a label, and the
    // other items bind keys to commands without text.
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                  *new TStatusItem(_("~Alt+X~ Exit"), kbX | kbAltRCode, cmQuit) +
                                  *new TStatusItem(nullptr, kbF10, cmMenu) +
                                  *new TStatusItem(nullptr, kbF3 | kbAltRCode, cmClose) +
                                  *new TStatusItem(nullptr, kbF5, cmZoom) +
                                  *new TStatusItem(nullptr, kbF5 | kbCtrlCode, cmResize));
}

TMenuBar *TProgram::initMenuBar(TRect r)
{
    // Top row only, with no menu attached.
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, static_cast<TMenu *>(nullptr));
}

TDeskTop *TProgram::initDeskTop(TRect r)
{
    // Leaves the top and bottom rows to the menu bar and status line: from rows 0 to 25 the
    // desktop gets a.y 1 and b.y 24.
    ++r.a.y;
    --r.b.y;
    return new TDeskTop(r);
}
