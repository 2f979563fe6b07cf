/*
 * Implements an input line that can pull characters from a word in a source editor, and copy and
 * paste through an editor acting as clipboard. Both sources are reached only through the global
 * hooks pipedWordChar and pipedClipboard. Their defaults answer "nothing" until the program
 * installs real ones. handleEvent sends Shift+Ins, Ctrl+Ins, Right at the end of the text and the
 * four clipboard commands to these operations. setState enables the commands, as pipeFlags allow,
 * when the line gains selection and disables them when it loses it.
 */
#include "dialogs/piped_input_line.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tvision/utf8_text.h"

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
        case kbRight:
            // Right pulls only when the cursor is at the end of the text. Otherwise, or when
            // nothing follows, the base handles it as a cursor move.
            if (curPos >= int(std::strlen(data)) && pullCharacter()) {
                clearEvent(event);
                return;
            }
            break;
        default:
            break;
        }
    } else if (event.what == evCommand) {
        // Commands not listed fall through to the base handler.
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

std::string TInputLinePiped::nextEditorCharacter()
{
    // The pull continues from the line's length in bytes. Example: with "ab" in the line, offsets
    // 2 to 5 are asked for.
    const uint32_t at = uint32_t(std::strlen(data));
    std::string bytes;
    // At most 4 bytes, the longest UTF-8 sequence; the source ends at -1, CR, LF or Tab.
    for (uint32_t n = 0; n < 4; ++n) {
        int c = getEditorChar(at + n);
        if (c == -1 || c == '\r' || c == '\n' || c == '\t')
            break;
        bytes += char(c);
    }
    // A byte that begins no valid sequence is a character of its own.
    char32_t character;
    return bytes.substr(0, size_t(std::max(decodeUtf8(bytes, character), std::min<int>(int(bytes.size()), 1))));
}

bool TInputLinePiped::pullCharacter()
{
    const std::string character = nextEditorCharacter();
    if (character.empty())
        return false;
    // The selection is cleared before and after inserting, so typed bytes never replace selected
    // text.
    selStart = selEnd = 0;
    // The line takes the character's bytes as typed ones: all of them or, when they do
    // not fit, none with the bell.
    for (char byte : character)
        insertChar(byte);
    selStart = selEnd = 0;
    // Scrolls so the cursor stays visible. Example: width 20, curPos 30 and firstPos 0 give
    // firstPos 12.
    firstPos = std::max(std::min(firstPos, curPos), curPos - size.x + 2);
    drawView();
    return true;
}

void TInputLinePiped::setState(ushort aState, bool enable)
{
    bool wasSelected = (state & sfSelected) != 0;
    TInputLine::setState(aState, enable);
    // Command states change only when sfSelected itself flips.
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

// The standard input boxes get a line with no flags set.
TInputLine *CreatePipedInputLine(const TRect &bounds, int maxLen) { return new TInputLinePiped(bounds, maxLen, 0); }
