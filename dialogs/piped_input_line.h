#pragma once
// An input line that can pull further characters of the word last taken from a
// source window: Right at the end of the text appends the character that follows in
// the source, up to the end of its line, a Tab or the end of the text.
#include <cstdint>
#include <string>

#include "tvision/input_line.h"

// Commands of the line's clipboard operations.
enum : ushort {
    cmInputLineCopy = 0x2230,
    cmInputLinePaste = 0x2231,
    cmInputLineCopyOS = 0x2232,
    cmInputLinePasteOS = 0x2233,
};

// TInputLinePiped::pipeFlags.
constexpr uint32_t pfNoPull = 1;
constexpr uint32_t pfNoCopy = 2;
constexpr uint32_t pfNoPaste = 4;

// Where the pulled characters come from: the character at offset n from the start of
// the word last taken from a source window, -1 when there is none. The editor's
// lookup is installed here by the program; until then nothing can be pulled.
extern int (*pipedWordChar)(uint32_t n);

// The editor that serves as clipboard, as the line sees it. The program installs the
// editor's side; until then there is no clipboard editor.
struct PipedClipboard {
    // Whether a clipboard editor exists now.
    bool (*exists)();
    // Adds the text to the clipboard editor, as a copy from an editor does.
    void (*insert)(const char *text, uint32_t length);
    // The first line of the clipboard editor's selection, whole.
    std::string (*selectionLine)();
};
extern PipedClipboard pipedClipboard;

class TInputLinePiped : public TInputLine {
public:
    // Copying and pasting are switched off when no clipboard editor exists now.
    TInputLinePiped(const TRect &bounds, int aMaxLen, uint32_t flags);

    void handleEvent(TEvent &event) override;
    void setState(ushort aState, bool enable) override;

    virtual int getEditorChar(uint32_t n);
    // Right at the end of the text: appends the next character of the source word, all
    // its bytes; false when there is none to pull.
    bool pullCharacter();
    // The whole text into the clipboard editor.
    virtual void copyToClipboard();
    // Puts the first line of the clipboard editor's selection into the line, whole or,
    // where it does not fit, not at all.
    virtual void pasteFromClipboard();
    // The operating system's clipboard; this platform has none, so they do nothing.
    virtual void copyToOSClipboard();
    virtual void pasteFromOSClipboard();

    uint32_t pipeFlags;

private:
    // The bytes of the source's character that follows the text (empty at its end).
    std::string nextEditorCharacter();
};

// The input line of the standard input boxes.
TInputLine *CreatePipedInputLine(const TRect &bounds, int maxLen);
