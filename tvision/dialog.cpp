/*
 * Sets up the gray, movable, closable dialog window and turns keys and commands into modal
 * results. Esc is reposted as a cmCancel command and Enter as a cmDefault broadcast. cmOK,
 * cmCancel, cmYes and cmNo end a modal run.
 */
#include "tvision/dialog.h"

TDialog::TDialog(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TWindow(bounds, aTitle, wnNoNumber)
{
    growMode = 0;
    // Only moving and closing are allowed; no resize or zoom flag is set, so the dialog keeps the
    // size it was given.
    flags = wfMove | wfClose;
    palette = dpGrayDialog;
}

TPalette &TDialog::getPalette() const
{
    // Entries 32-63 of the application palette are the gray dialog's colours.
    static TPalette gray(std::string("\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
                                     "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F",
                                     32));
    return gray;
}

void TDialog::handleEvent(TEvent &event)
{
    // The window and its controls see the key first, so only an Esc or Enter that none of them
    // cleared is remapped below.
    TWindow::handleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc || event.keyDown.keyCode == kbEnter) {
            bool esc = event.keyDown.keyCode == kbEsc;
            // Esc becomes a command to the dialog itself, while Enter becomes a broadcast that
            // goes to every control.
            event.what = esc ? evCommand : evBroadcast;
            event.message.command = esc ? cmCancel : cmDefault;
            event.message.infoPtr = nullptr;
            // The new event is queued for the next round, and clearing the key stops it from
            // travelling further now.
            putEvent(event);
            clearEvent(event);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // Outside a modal run these commands are left unhandled for the owner.
            if (state & sfModal) {
                endModal(event.message.command);
                clearEvent(event);
            }
            break;
        default:
            break;
        }
    }
}

// cmCancel always passes, so a dialog can be closed even when a control refuses every other
// command.
bool TDialog::valid(ushort command) { return command == cmCancel || TGroup::valid(command); }

// ----- streaming -----

const char *const TDialog::name = "TDialog";

TStreamable *TDialog::build() { return new TDialog(streamableInit); }

TDialog::TDialog(StreamableInit) : TWindowInit(nullptr), TWindow(streamableInit) {}
