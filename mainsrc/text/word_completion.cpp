/*
 * Pops up a list of candidate words near the cursor and returns the one chosen. ChooseCompletion
 * cuts the caller's separator-joined string into words in place and fills a sorted list that only
 * borrows them. It then runs a frameless group holding a TCompletionBox, placed by
 * completionBounds. The box closes with OK on Enter, or on a space or symbol, which it keeps as
 * closingChar; it cancels on keys that cannot extend a word. Afterwards the separators are written
 * back and the pick is copied to a new heap string.
 */
#include "mainsrc/text/word_completion.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dialogs/string_collections.h"
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tvision/desktop.h"
#include "tvision/keys.h"
#include "tvision/palette.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"

namespace {

// The character's classes in the current syntax definition; without one, word
// characters start and continue names and the C symbols are symbols.
uint16_t completionCharClass(uchar ch)
{
    // The current syntax definition's table takes precedence. In the fallback, a digit may
    // continue a name but never start one.
    if (currentSyntaxDefinition)
        return currentSyntaxDefinition->charClass[ch];
    uchar classes = charClassTable[ch];
    if (classes & chWord)
        return uint16_t(ch >= '0' && ch <= '9' ? ccInsideName : ccInsideName | ccStartsName);
    if (classes & chCSymbol)
        return ccSymbol1;
    return classes & chCSymbol2 ? ccSymbol2 : 0;
}

// A word list that points into the caller's text: it owns nothing.
class BorrowedWords : public TNoCaseStringCollection {
public:
    BorrowedWords() : TNoCaseStringCollection(10, 4) {}

protected:
    void freeItem(void *) override {}
};

} // namespace

void TCompletionBox::startWithPrefix(int typed)
{
    // searchPos is the index of the last typed character, so 3 typed characters give 2. The cursor
    // itself is placed on the next draw.
    searchPos = typed - 1;
    searchPending = true;
}

void TCompletionBox::draw()
{
    TSortedListBox::draw();
    // The cursor is placed once, and only when the box is focused and has items. x skips the
    // cell's leading column and the searchPos + 1 typed characters. Example: with one list column
    // and searchPos 2, the cursor goes to column 4 of the focused row.
    if (searchPending && (state & sfSelected) && (state & sfFocused) && range > 0) {
        searchPending = false;
        int column = (focused - topItem) / size.y * (size.x / numCols + 1);
        setCursor(column + 1 + searchPos + 1, (focused - topItem) % size.y);
    }
}

void TCompletionBox::handleEvent(TEvent &event)
{
    if (event.what != evKeyDown) {
        TSortedListBox::handleEvent(event);
        return;
    }
    const ushort key = event.keyDown.keyCode;
    // Moving through the list and Backspace, which shortens the typed prefix, go to the list box
    // unchanged.
    if (key == kbUp || key == kbDown || key == kbPgUp || key == kbPgDn || key == kbBackSpace) {
        TSortedListBox::handleEvent(event);
        return;
    }
    const uchar ch = event.keyDown.charCode;
    const uint16_t classes = completionCharClass(ch);
    if (key == kbEnter) {
        closingChar = 0;
        endModal(cmOK);
    } else if (ch != 0 && (ch == ' ' || (classes & (ccSymbol1 | ccSymbol2)))) {
        closingChar = char(ch);
        endModal(cmOK);
    } else if (ch != 0 && ((classes & ccInsideName) || ((classes & ccStartsName) && searchPos < 0))) {
        TSortedListBox::handleEvent(event);
        return;
    } else {
        // Any other key cancels, including keys that carry no character.
        endModal(cmCancel);
    }
    clearEvent(event);
}

TPalette &TNoFrame::getPalette() const
{
    // The palette is built once. Its 32 entries map this group's colour indexes to 32 through 63
    // of its owner's palette.
    static TPalette palette = [] {
        char entries[32];
        for (int i = 0; i < 32; ++i)
            entries[i] = char(32 + i);
        return TPalette(entries, 32);
    }();
    return palette;
}

void TNoFrame::setCursorFromOwner(int x, int y) { setCursor(x - origin.x, y - origin.y); }

TRect completionBounds(int x, int y, int count, int longest)
{
    TDeskTop *desk = TProgram::deskTop;
    const int height = desk->size.y, width = desk->size.x;
    int top, rows;
    // The list goes below line y when it fits there or when y is in the upper half; rows are then
    // clipped to the room below. Example: with height 25, y 20 and count 10, neither holds, so
    // rows is 10 and top is 10.
    if (count + y < height || height / 2 >= y) {
        top = y + 1;
        rows = std::min(count, height - top);
    } else {
        rows = std::min(count, y);
        top = y - rows;
    }
    // The width is three more than the longest word but at most the desktop width minus 2. A list
    // that would touch the right edge is shifted left.
    const int w = std::min(longest + 3, width - 2);
    if (x + w >= width)
        x = width - w - 1;
    return TRect(x, top, x + w, top + rows);
}

char *ChooseCompletion(char *words, const char *separator, int x, int y, unsigned flags)
{
    // Null input, an empty separator or no desktop returns null before `words` is touched.
    if (!words || !separator || !*separator || !TProgram::deskTop)
        return nullptr;
    const size_t sepLength = std::strlen(separator);
    std::vector<char *> cuts;
    BorrowedWords list;
    int longest = 0;
    for (char *word = words;;) {
        // Each separator found is overwritten with a NUL and remembered for restoring. Empty
        // pieces between adjacent separators are not listed: "ab||cd" with "|" gives "ab" and
        // "cd".
        char *cut = std::strstr(word, separator);
        if (cut) {
            *cut = '\0';
            cuts.push_back(cut);
        }
        if (*word) {
            list.insert(word);
            longest = std::max(longest, int(std::strlen(word)));
        }
        if (!cut)
            break;
        word = cut + sepLength;
    }

    char *result = nullptr;
    // Two extra bytes hold the closing character and the NUL. With closing 0, the NUL lands right
    // after the word.
    auto copyOf = [](const char *word, char closing) {
        size_t length = std::strlen(word);
        char *copy = new char[length + 2];
        std::memcpy(copy, word, length);
        copy[length] = closing;
        copy[length + (closing ? 1 : 0)] = '\0';
        return copy;
    };
    // A single candidate is returned at once, without showing the list, and without a closing
    // character.
    if (list.getCount() == 1) {
        result = copyOf(static_cast<const char *>(list.at(0)), 0);
    } else if (list.getCount() > 1) {
        TRect bounds = completionBounds(x, y, list.getCount(), longest);
        auto *frame = new TNoFrame(bounds);
        const int rows = bounds.b.y - bounds.a.y, w = bounds.b.x - bounds.a.x;
        TScrollBar *bar = nullptr;
        // A scroll bar is added only when not every word fits; it takes the last column, and the
        // box is narrowed by one.
        if (rows < list.getCount()) {
            bar = new TScrollBar(TRect(w - 1, 0, w, rows));
            frame->insert(bar);
        }
        auto *box = new TCompletionBox(TRect(0, 0, bar ? w - 1 : w, rows), bar);
        box->newList(&list);
        frame->insert(box);
        box->select();
        if (TProgram::deskTop->execView(frame) == cmOK && box->focused < list.getCount()) {
            char closing = (flags & complNoClosingChar) ? 0 : box->closingChar;
            result = copyOf(static_cast<const char *>(list.at(box->focused)), closing);
        }
        TObject::destroy(frame);
    }
    // The list's freeItem does nothing, so this drops the pointers without freeing the caller's
    // text.
    list.removeAll();
    // Writing the separators back leaves the caller's buffer as it came in.
    for (char *cut : cuts)
        std::memcpy(cut, separator, sepLength);
    return result;
}
