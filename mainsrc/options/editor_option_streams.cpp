/*
 * Handles heap lists of ints ended by -1, as used for column markers: converting them to and from
 * text and writing and reading them on persistent streams. An empty list is nullptr, and the list
 * functions treat nullptr as empty. It also writes an editor's state and reads it back.
 * readEditorState reads fields in the order writeEditorState writes them, with older record
 * versions lacking some fields or sizing them differently. It tests the stream after each group.
 * The text itself is reloaded from disk by name, and the values read are clamped to what the
 * loaded text allows.
 */
#include "mainsrc/options/editor_option_streams.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mainsrc/syntax/default_options.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tvision/pstream.h"

// The list must end in -1; nullptr counts 0.
int intListLength(const int *list)
{
    int n = 0;
    if (list)
        while (list[n] != -1)
            ++n;
    return n;
}

namespace {

// An empty vector gives nullptr rather than a lone -1, so empty lists have one form; the caller
// frees the result with delete[].
int *newIntList(const std::vector<int> &values)
{
    if (values.empty())
        return nullptr;
    int *list = new int[values.size() + 1];
    std::copy(values.begin(), values.end(), list);
    list[values.size()] = -1;
    return list;
}

} // namespace

// The copy is a new allocation the caller frees with delete[].
int *copyIntList(const int *list)
{
    int n = intListLength(list);
    return n ? newIntList(std::vector<int>(list, list + n)) : nullptr;
}

// Format: version byte 1, a count byte, then each value as 32 bits. A list longer than 255 is cut
// to its first 255.
void writeIntList(opstream &os, const int *list)
{
    int n = std::min(intListLength(list), 255);
    os.writeByte(1);
    os.writeByte(uchar(n));
    for (int i = 0; i < n; ++i)
        os.writeLong(uint32_t(list[i]));
}

// A wrong version byte flags peInvalidType. After any stream failure, the values read are dropped
// and nullptr comes back, as for an empty list.
int *readIntList(ipstream &is)
{
    if (is.readByte() != 1 && !is.fail())
        is.error(pstream::peInvalidType);
    int n = is.readByte();
    std::vector<int> values;
    for (int i = 0; i < n && !is.fail(); ++i)
        values.push_back(int(is.readLong()));
    return is.fail() ? nullptr : newIntList(values);
}

// A number that does not fit, with its separating space and the NUL, is skipped while later
// shorter ones may still fit. For example, size 6 with markers 80, 120 and 7 gives "80 7". With
// size 0 the buffer is left untouched.
void colMarkersToString(const int *list, char *buffer, std::size_t size)
{
    if (size == 0)
        return;
    std::string text;
    for (int i = 0, n = intListLength(list); i < n; ++i) {
        std::string number = std::to_string(list[i]);
        if (text.size() + (text.empty() ? 0 : 1) + number.size() + 1 > size)
            continue;
        if (!text.empty())
            text += ' ';
        text += number;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// The caller owns the list returned and frees it with delete[].
int *colMarkersFromText(const char *text) { return newIntList(parseColMarkers(text)); }

// ---- the editor record ------------------------------------------------------------

namespace {

// Signed values travel as their 32-bit pattern.
void writeInt(opstream &os, int32_t value) { os.writeLong(uint32_t(value)); }
int32_t readInt(ipstream &is) { return int32_t(is.readLong()); }

// Option bits of records before 0x450, moved to today's places.
uint32_t convertOldOptions(uint32_t bits, unsigned version)
{
    // Opens a zero bit at position bit by moving it and every bit above one place up;
    // shiftFrom(0x1FF, 8) gives 0x2FF.
    auto shiftFrom = [](uint32_t value, int bit) {
        uint32_t low = value & ((1u << bit) - 1);
        return low | ((value & ~((1u << bit) - 1)) << 1);
    };
    // The steps run in order, so a record older than 0x432 gets both shifts, first at 8 and then
    // at 9.
    if (version < 0x432)
        bits = shiftFrom(bits, 8);
    if (version < 0x445)
        bits = shiftFrom(bits, 9);
    if (version < 0x440)
        bits |= 0x8000;
    if (version < 0x445 && !(bits & 0x4))
        bits |= 0x40000;
    // Records before 0x450 carry no marker list, so this bit follows the class default
    // ColumnMarkers.
    if (version < 0x450 && EditorText::classDefaults.ColumnMarkers)
        bits |= 0x80000;
    return bits;
}

// The markers of a list that name a column a line can have, in ascending order.
int *usableColumnMarkers(const int *list)
{
    // Markers outside 1..maxLineLength are dropped and the rest sorted, duplicates kept; if none
    // are left the result is nullptr.
    std::vector<int> columns;
    for (int i = 0, n = intListLength(list); i < n; ++i)
        if (list[i] >= 1 && uint32_t(list[i]) <= EditorText::maxLineLength)
            columns.push_back(list[i]);
    std::sort(columns.begin(), columns.end());
    return newIntList(columns);
}

// Called after the file has loaded, so lastLine is that of the loaded text.
bool rectangleInside(const TCEditor &editor)
{
    auto column = [](int32_t x) { return x >= 0 && uint32_t(x) <= EditorText::maxLineLength; };
    auto line = [&](int32_t y) { return y >= 0 && uint32_t(y) <= editor.lastLine; };
    return column(editor.rectX1) && column(editor.rectX2) && line(editor.rectY1) && line(editor.rectY2);
}

} // namespace

void writeEditor(opstream &os, TCEditor &editor) { editor.writeRecord(os); }

bool readEditor(ipstream &is, TCEditor &editor) { return editor.readRecord(is); }

void writeEditorState(opstream &os, TCEditor &editor)
{
    // The pending edit line is committed before sizes and positions are taken from the buffer.
    editor.commitEditLine();
    // Written but skipped on reading.
    os.writeLong(editor.bufSize);
    os.writeLong(editor.undoEnabled ? 1 : 0);
    os.writeString(editor.fileName);
    os.writeLong(editor.blockStart);
    os.writeLong(editor.blockEnd);
    writeInt(os, editor.cursorX);
    writeInt(os, editor.cursorY);
    os.writeByte(editor.selHidden);
    os.writeByte(uchar(editor.highlightKind));
    os.writeLong(editor.packLocalOptions());
    os.writeLong(editor.TabSize);
    os.writeLong(editor.IndentSize);
    writeIntList(os, editor.ColMarkersArray);
    os.writeLong(editor.WrapCol);
    // The syntax is stored by name so the reader can find it by name; no syntax stores an empty
    // name.
    const char *syntaxName = editor.syntaxIndex >= 0 ? syntaxNameByIndex(editor.syntaxIndex) : nullptr;
    os.writeString(syntaxName ? syntaxName : "");
    for (uint32_t mark : editor.bookmarks)
        os.writeLong(mark);
    for (int32_t value : {editor.rectX1, editor.rectY1, editor.rectX2, editor.rectY2})
        writeInt(os, value);
    os.writeByte(editor.rectHidden);
    // The class-wide flag goes into each editor record, and reading any record sets the class
    // value.
    os.writeByte(TCEditor::keepCursorOnPaste);
    os.writeByte(editor.readOnly);
}

bool readEditorState(ipstream &is, TCEditor &editor, unsigned version)
{
    is.readLong(); // the buffer size the editor had
    editor.undoEnabled = is.readLong() != 0;
    if (is.fail())
        return false;
    // Selection, selecting and Overwrite are reset before the buffer is rebuilt.
    editor.blockStart = editor.blockEnd = 0;
    editor.selecting = false;
    editor.Overwrite = false;
    editor.doneBuffer();
    // The stream holds no text: the buffer starts small and loading the file sizes it,
    // so a damaged size cannot ask for gigabytes.
    editor.bufSize = EditorText::initialBufSize;
    editor.initBuffer();
    editor.isValid = editor.buffer != nullptr;
    // On allocation failure the size tried is reported, bufSize becomes 0, and false comes back
    // once the name has been read.
    if (!editor.isValid) {
        TCEditor::editorDialog(edOutOfMemory, (unsigned long)editor.bufSize);
        editor.bufSize = 0;
    }
    editor.setBufferLength(0);
    // Sized like fileName and bounded by readString, so the later strcpy fits.
    char name[sizeof editor.fileName] = {};
    is.readString(name, sizeof name);
    if (!editor.isValid || is.fail())
        return false;

    const uint32_t selStart = is.readLong(), selEnd = is.readLong();
    // A column beyond any line is damage; it would overflow the view's arithmetic.
    const int32_t cursorX = std::clamp<int32_t>(readInt(is), 0, int32_t(EditorText::maxLineLength));
    const int32_t cursorY = std::max<int32_t>(readInt(is), 0);
    const bool selHidden = is.readByte() != 0;
    const uint8_t kind = is.readByte();
    uint32_t options;
    // Records before 0x443 hold the options and tab size as 16-bit words and no indent size, which
    // becomes 4.
    if (version < 0x443) {
        options = is.readWord();
        editor.TabSize = is.readWord();
        editor.IndentSize = 4;
    } else {
        options = is.readLong();
        editor.TabSize = is.readLong();
        editor.IndentSize = is.readLong();
    }
    // Records before 0x450 have no marker list and take a copy of the class default list.
    int *markers = version < 0x450 ? copyIntList(EditorText::classDefaults.ColMarkersArray) : readIntList(is);
    // Records before 0x401 have no wrap column and get 60.
    editor.WrapCol = version < 0x401 ? 60 : is.readLong();
    int definition;
    // Records before 0x427 hold the syntax as a byte index; later ones hold a name that is looked
    // up.
    if (version < 0x427) {
        definition = is.readByte();
    } else {
        char syntaxName[256] = {};
        is.readString(syntaxName, sizeof syntaxName);
        definition = syntaxIndexByName(syntaxName);
    }
    // Nothing read has been applied yet; only the marker list needs freeing.
    if (is.fail()) {
        delete[] markers;
        return false;
    }
    delete[] editor.ColMarkersArray;
    editor.ColMarkersArray = usableColumnMarkers(markers);
    delete[] markers;
    // For example, a TabSize of 0 becomes 1 and a WrapCol of 3 becomes 8.
    editor.TabSize = std::clamp<uint32_t>(editor.TabSize, 1, largestTabSize);
    editor.IndentSize = std::clamp<uint32_t>(editor.IndentSize, 1, EditorText::maxLineLength);
    editor.WrapCol = std::clamp<uint32_t>(editor.WrapCol, 8, EditorText::maxLineLength);
    editor.applyLocalOptions(convertOldOptions(options, version), false);

    // An index outside the definition list turns highlighting off, with kind 0 and no definition.
    const bool validDefinition = definition >= 0 && definition < syntaxDefinitionCount();
    editor.setHighlighting(validDefinition ? kind : 0, validDefinition ? definition : -1);
    std::strcpy(editor.fileName, name);
    // The text comes only from loading the named file; with an empty name the buffer stays empty.
    editor.readOnly = false;
    if (name[0])
        editor.loadFile(false);

    for (uint32_t &mark : editor.bookmarks)
        mark = is.readLong();
    editor.rectX1 = readInt(is);
    editor.rectY1 = readInt(is);
    editor.rectX2 = readInt(is);
    editor.rectY2 = readInt(is);
    editor.rectHidden = is.readByte() != 0;
    TCEditor::keepCursorOnPaste = is.readByte() != 0;
    editor.readOnly = version >= 0x419 ? is.readByte() != 0 : false;
    // A failure here returns false with the file already loaded.
    if (is.fail())
        return false;

    // What lies outside the text loaded is damage: a bookmark there goes to the start,
    // a rectangle there is dropped.
    for (uint32_t &mark : editor.bookmarks)
        if (mark > editor.bufLen)
            mark = 0;
    if (!rectangleInside(editor)) {
        editor.rectX1 = editor.rectY1 = editor.rectX2 = editor.rectY2 = 0;
        editor.rectHidden = true;
    }

    // The cursor line is capped at lastLine, and limit.x grows to take the column; column 200
    // makes it at least 201.
    const int32_t cursorLine = std::min<int32_t>(cursorY, int32_t(editor.lastLine));
    editor.crossCol = cursorX;
    editor.crossRow = cursorLine;
    editor.limit.x = std::max(editor.limit.x, cursorX + 1);
    // A stored selection is kept only if it is ordered and within the loaded text. Otherwise it
    // stays empty from the reset above, and selHidden keeps its old value.
    if (selStart <= selEnd && selEnd <= editor.bufLen) {
        editor.blockStart = selStart;
        editor.blockEnd = selEnd;
        editor.selHidden = selHidden;
    }
    editor.gotoPosition(cursorX, cursorLine, false);
    editor.trackCursor(false);
    editor.update(updateWholeView);
    return true;
}
