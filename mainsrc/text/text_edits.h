#pragma once
// Replacements planned over a text before any of them is made. Each takes the place of a
// stretch of the original text; they come in order, do not overlap, and are made in
// one go (TCEditor::applyEdits), so a long run of them moves the text once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TextEdits {
    struct Edit {
        uint32_t start = 0, end = 0;              // the stretch [start, end) of the original text
        uint32_t textAt = 0, textLength = 0;      // its replacement, inside `texts`
        int64_t growthBefore = 0;                 // what the edits before it added to the length
        int64_t growth() const { return int64_t(textLength) - int64_t(end - start); }
        const char *text(const TextEdits &all) const { return all.texts.data() + textAt; }
    };
    std::vector<Edit> edits;
    std::string texts;

    // What the first n edits add to the length; growth() is what all of them add.
    int64_t growthOfFirst(size_t n) const { return n == 0 ? 0 : edits[n - 1].growthBefore + edits[n - 1].growth(); }
    int64_t growth() const { return growthOfFirst(edits.size()); }
};

// Plans the edits of text[0, length) so that every line stays within maxLine bytes (its
// line end included) and the whole text within maxText bytes, as if each edit were made
// in turn.
class EditPlanner {
public:
    EditPlanner(const char *text, uint32_t length, uint32_t maxLine, uint64_t maxText);
    // Plans that text[start, end) becomes `replacement`, whose line ends are CR LF. The
    // stretch begins at or after the previous one's end. False, planning nothing, when
    // a line would grow too long or the text too large.
    bool add(uint32_t start, uint32_t end, const char *replacement, uint32_t replacementLength);
    const TextEdits &planned() const { return plan; }

private:
    // The bytes from `at` to the end of its line, line end included.
    uint32_t restOfLine(uint32_t at);

    const char *text;
    uint32_t length, maxLine;
    uint64_t maxText;
    TextEdits plan;
    uint32_t copiedUpTo = 0;  // the original text before it is accounted for
    uint64_t lineSoFar = 0;   // the new text's bytes on the line that holds copiedUpTo
    uint32_t nextLineFeed = 0; // the first LF at or after the last place asked for, or length
    bool lineFeedKnown = false;
};

// The text with each CR or LF that is not part of a CR LF pair made into one.
void appendWithCrLf(std::string &to, const char *text, size_t length);
