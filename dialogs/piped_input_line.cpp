#include "dialogs/piped_input_line.h"

#include <algorithm>
#include <cstring>

namespace {
int noWordTaken(uint32_t) { return -1; }
bool noClipboard() { return false; }
void insertNowhere(const char *, uint32_t) {}
std::string emptySelection() { return {}; }
} // namespace

int (*pipedWordChar)(uint32_t n) = noWordTaken;
PipedClipboard pipedClipboard = {noClipboard, insertNowhere, emptySelection};

TInputLinePiped::TInputLinePiped(const TRect &bounds, int aMaxLen, uint32_t flags)
    : TInputLine(bounds, aMaxLen), pipeFlags(pipedClipboard.exists() ? flags : flags | pfNoCopy | pfNoPaste)
{
}

int TInputLinePiped::getEditorChar(uint32_t n) { return (pipeFlags & pfNoPull) ? -1 : pipedWordChar(n); }

void TInputLinePiped::handleEvent(TEvent &event)
{
    if (event.what == evKeyDown) {
        switch (event.keyDown.keyCode) {
        case kbInsert | kbShiftCode:
            pasteFromClipboard();
            clearEvent(event);
            return;
        case kbInsert | kbCtrlCode:
            copyToClipboard();
            clearEvent(event);
            return;
        case kbRight: {
            int length = int(std::strlen(data));
            if (curPos >= length) {
                int c = getEditorChar(uint32_t(length));
                if (c != -1 && c != '\r' && c != '\n' && c != '\t') {
                    event.keyDown.keyCode = kbUnknown;
                    event.keyDown.charCode = uchar(c);
                    event.keyDown.scanCode = 0;
                    selStart = selEnd = 0;
                }
            }
            break;
        }
        default:
            break;
        }
    } else if (event.what == evCommand) {
        void (TInputLinePiped::*operation)() = nullptr;
        switch (event.message.command) {
        case cmInputLineCopy: operation = &TInputLinePiped::copyToClipboard; break;
        case cmInputLinePaste: operation = &TInputLinePiped::pasteFromClipboard; break;
        case cmInputLineCopyOS: operation = &TInputLinePiped::copyToOSClipboard; break;
        case cmInputLinePasteOS: operation = &TInputLinePiped::pasteFromOSClipboard; break;
        default: break;
        }
        if (operation) {
            (this->*operation)();
            clearEvent(event);
            return;
        }
    }
    TInputLine::handleEvent(event);
}

void TInputLinePiped::setState(ushort aState, bool enable)
{
    bool wasSelected = (state & sfSelected) != 0;
    TInputLine::setState(aState, enable);
    if (!(aState & sfSelected) || wasSelected == ((state & sfSelected) != 0))
        return;
    TCommandSet paste, copy;
    paste += cmInputLinePaste;
    paste += cmInputLinePasteOS;
    copy += cmInputLineCopy;
    copy += cmInputLineCopyOS;
    setCmdState(paste, enable && !(pipeFlags & pfNoPaste));
    setCmdState(copy, enable && !(pipeFlags & pfNoCopy));
}

void TInputLinePiped::copyToClipboard()
{
    // The clipboard editor may have gone since the line was made.
    if ((pipeFlags & pfNoCopy) || !pipedClipboard.exists() || !*data)
        return;
    pipedClipboard.insert(data, uint32_t(std::strlen(data)));
}

void TInputLinePiped::pasteFromClipboard()
{
    if ((pipeFlags & pfNoPaste) || !pipedClipboard.exists())
        return;
    insertText(pipedClipboard.selectionLine());
}

// This platform offers no clipboard of the operating system (level 0).
void TInputLinePiped::copyToOSClipboard() {}
void TInputLinePiped::pasteFromOSClipboard() {}

TInputLine *CreatePipedInputLine(const TRect &bounds, int maxLen) { return new TInputLinePiped(bounds, maxLen, 0); }
