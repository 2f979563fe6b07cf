#pragma once
// Text in a rectangle, wrapped at word boundaries. A newline ends a line; a line that
// begins with 0x03 is centred. The text may quote names, paths or messages from outside:
// it is drawn as moveStr draws text, and a word cut to the width is cut between characters.
#include <string>
#include "tvision/view.h"

class TStaticText : public TView {
public:
    TStaticText(const TRect &bounds, const char *aText);
    ~TStaticText() override;

    void draw() override;
    TPalette &getPalette() const override;
    virtual std::string getText();

    // One line of text wrapped at width, starting at position p of s: the characters
    // [start, end) are shown, centred or not; next is where the following line starts.
    // centering carries the 0x03 mark from line to line until a newline ends it.
    struct WrappedLine {
        int start, end;
        bool centred;
        int next;
    };
    static WrappedLine wrapLine(const std::string &s, int p, int width, bool &centering);

    char *text = nullptr;  // owned copy, or null

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TStaticText(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
