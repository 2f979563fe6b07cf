#pragma once
// Text from outside as a UTF-8 locale reads it: each byte that is no part of a valid
// UTF-8 character (a stray byte) stands as the UTF-8 form of the code page 437 glyph the
// screen shows for it, so that a search sees the character the user sees. Offsets go
// both ways between the text and its view.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GlyphView {
public:
    // Builds the view of text[0..length).
    void build(const char *text, size_t length);

    const char *data() const { return view.data(); }
    size_t size() const { return view.size(); }

    // The place in the view of text offset `at`.
    size_t toView(size_t at) const;
    // The text offset of view offset `at`; a place inside a stray byte's glyph goes to
    // the byte's start, or to its end when `roundUp`.
    size_t fromView(size_t at, bool roundUp) const;

private:
    std::string view;
    std::vector<size_t> strayAt;   // text offsets of the stray bytes, ascending
    std::vector<size_t> glyphAt;   // where each one's glyph starts in the view
    std::vector<size_t> glyphEnd;  // and where it ends
};

// A text with each stray byte written as its glyph; the text itself when it has none.
std::string withStrayBytesAsGlyphs(const char *text, size_t length);
