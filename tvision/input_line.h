#pragma once
// A one-line text editor. The length given to the constructor includes the NUL, so
// the line holds maxLen = length - 1 characters and moves dataSize() = maxLen + 1
// bytes. A validator, when given, is owned by the line.
// A line whose room grows (setRoomGrows) takes whatever is typed: maxLen and the data
// size grow with the text. A line that keeps its length refuses what does not fit and
// rings the bell (once for a run of refused keys, such as the rest of a paste). In a
// UTF-8 locale a character typed as several bytes is taken whole or not at all.
// A paste (evPaste) goes in as one edit, its line ends and tabs as blanks (or as the
// line's own mapping for line ends), or is refused whole.
#include <string_view>

#include "tvision/view.h"

class TValidator;

class TInputLine : public TView {
public:
    TInputLine(const TRect &bounds, int aMaxLen, TValidator *aValid = nullptr);
    ~TInputLine() override;
    void shutDown() override;

    size_t dataSize() override;
    void draw() override;
    void getData(void *rec) override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    // Selects the whole text (cursor at its end) or nothing (cursor at the start).
    void selectAll(bool enable);
    // Puts the cursor at position (at most the end of the text), with nothing selected.
    void placeCursor(int position);
    void setData(void *rec) override;
    void setState(ushort aState, bool enable) override;
    // Replaces the validator (the old one is destroyed).
    void setValidator(TValidator *aValid);
    // Lets the room grow with the text (for lines that have no natural bound).
    void setRoomGrows(bool grows) { roomGrows = grows; }
    // What a line end in pasted text becomes (a blank unless set).
    void setPastedLineEnd(char replacement) { pastedLineEnd = replacement; }
    // Puts the text in place of the selection (at the cursor when there is none), the
    // cursor after it, as one edit; false, with the bell, when it does not fit whole
    // (or the validator refuses it).
    bool insertText(std::string_view text);
    // Puts the whole text in the line, nothing selected and the cursor at the start;
    // a line that keeps its length refuses a text that does not fit and stays as it is.
    bool setText(std::string_view text);
    bool valid(ushort command) override;

    char *data;
    int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;
    TValidator *validator = nullptr;

protected:
    // Inserts (or, in overwrite mode, puts) one typed character at the cursor,
    // replacing the selection; false when the validator refused it.
    virtual bool insertChar(char ch);

private:
    bool canScroll(int delta);
    int mouseDelta(TEvent &event);
    int mousePos(TEvent &event);
    void deleteSelect();
    void adjustSelectBlock();
    void saveState();
    void restoreState();
    bool checkValid(bool noAutoFill);
    void keepCursorInView();
    int length() const;
    // Room for `bytes` more characters in the text, grown when the line may grow.
    bool makeRoom(int bytes);
    // The start or end of the character that holds the byte at position; in a UTF-8
    // locale a character may take several bytes, and the cursor never stands inside one.
    int characterStart(int position) const;
    int characterEnd(int position) const;
    // The bytes a typed byte begins: its UTF-8 sequence's length for a lead byte typed in
    // a UTF-8 locale, else 1.
    static int bytesOfTypedCharacter(char first);
    void refuseTyping();
    // Pasted text as one line: line ends (CR, LF, CR LF) as pastedLineEnd, except at its
    // end, tabs as blanks, other control characters left out.
    std::string pastedLine(std::string_view pasted) const;

    bool roomGrows = false;
    char pastedLineEnd = ' ';
    // Continuation bytes still to come of a character taken, or of one refused whole.
    int takenTail = 0;
    int refusedTail = 0;
    // A key was refused since the last one taken: the bell has rung for it.
    bool refusing = false;

    int anchor = 0;
    // The line before the key being handled, restored when the validator refuses.
    char *oldData;
    int oldCurPos = 0;
    int oldFirstPos = 0;
    int oldSelStart = 0;
    int oldSelEnd = 0;

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TInputLine(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
