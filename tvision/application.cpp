/*
 * Builds the program through TProgInit from its status-line, menu-bar and desktop factories. It
 * hands the terminal over and back on suspend and resume, and answers cmTile and cmCascade by
 * laying out the desktop's windows within its extent.
 */
#include "tvision/application.h"
#include "tvision/desktop.h"
#include "tvision/screen.h"

TApplication::TApplication()
    : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop)
{
}

void TApplication::suspend() { TScreen::suspend(); }

void TApplication::resume()
{
    TScreen::resume();
    // Still suspended after resume, so nothing is drawn.
    if (TScreen::suspended())
        return;
    TScreenBackend *backend = TScreen::backend();
    if (backend && backend->takeResize())
        takeNewScreenSize();  // the terminal changed size while it was given back
    else
        redraw();
}

TRect TApplication::getTileRect() { return deskTop ? deskTop->getExtent() : getExtent(); }

void TApplication::cascade()
{
    if (deskTop)
        deskTop->cascade(getTileRect());
}

void TApplication::tile()
{
    if (deskTop)
        deskTop->tile(getTileRect());
}

void TApplication::handleEvent(TEvent &event)
{
    TProgram::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmTile:
        tile();
        break;
    case cmCascade:
        cascade();
        break;
    default:
        return;
    }
    // Only tile and cascade get here; other commands are left uncleared.
    clearEvent(event);
}
