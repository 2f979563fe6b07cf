/*
 * Writes an editor's text as an HTML page that keeps its colours, in one of two styles picked by a
 * flag. StyleSheetPage defines one CSS class per colour class and sets the colour map to the
 * identity while exporting, so each cell's attribute is a class number. FontTagPage opens a font
 * tag on each foreground change. exportEditorHtml saves the colour map and selection state in an
 * ExportState, then runs header, writeLines and footer on the chosen writer. writeLines formats
 * each line into screen cells with the editor's line formatter, lets the writer switch colour
 * before a cell, and writes each cell's character escaped and in the page's character set.
 */
#include "mainsrc/commands/html_export.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_colors.h"
#include "mainsrc/view/editor_view.h"
#include "tvision/cp437.h"
#include "tvision/draw_buffer.h"
#include "tvision/utf8_text.h"

namespace {

// Both page styles write this line in their header.
const char generatorLine[] = "<Meta name=\"GENERATOR\" content=\"Olvane v0.5.4\">\n";

// Only the three characters that are special in HTML text content are escaped; every other byte is
// written unchanged.
void writeEscaped(std::FILE *file, uchar ch)
{
    switch (ch) {
    case '<': std::fputs("&lt;", file); break;
    case '>': std::fputs("&gt;", file); break;
    case '&': std::fputs("&amp;", file); break;
    default: std::fputc(ch, file);
    }
}

// Writes the character at the start of text[0..available) in the page's character set;
// the number of bytes it took. On a UTF-8 page a valid sequence goes out as it is and
// any other byte as the code page 437 character the screen shows for it, so the page
// stays valid UTF-8.
int writeCharacter(std::FILE *file, const char *text, size_t available, bool utf8)
{
    const uchar ch = uchar(text[0]);
    if (!utf8 || ch < 0x80) {
        writeEscaped(file, ch);
        return 1;
    }
    char32_t character;
    // A length of 0 means the bytes at `text` do not form a complete, valid UTF-8 sequence within
    // `available`.
    const int length = decodeUtf8(std::string_view(text, available), character);
    if (length == 0) {
        // Such a byte goes out as a hexadecimal numeric reference to the code point cp437ToUnicode
        // gives for it, and it counts as one byte.
        std::fprintf(file, "&#x%X;", unsigned(cp437ToUnicode(ch)));
        return 1;
    }
    std::fwrite(text, 1, size_t(length), file);
    return length;
}

void writeTitle(std::FILE *file, std::string_view name, bool utf8)
{
    std::fputs("<Title>", file);
    // writeCharacter always returns at least 1, so the loop advances and ends.
    for (size_t i = 0; i < name.size();)
        i += size_t(writeCharacter(file, name.data() + i, name.size() - i, utf8));
    std::fputs("</Title>", file);
}

// Writes the character of cell i of a line of `count` cells; the number of cells it
// took. A blank is "&nbsp;" first, last and before another blank, so runs keep their
// width and single blanks between words stay breakable.
int writeCellChar(std::FILE *file, const TScreenCell *cells, int i, int count, bool utf8)
{
    uchar ch = cellChar(cells[i]);
    // For "a  b" (count 4), cell 1 is followed by a blank and becomes &nbsp;, while cell 2 is
    // followed by 'b' and stays a plain space, giving "a&nbsp; b". Cell i + 1 is read only when i
    // is not the last cell.
    if (ch == ' ' && (i == 0 || i == count - 1 || cellChar(cells[i + 1]) == ' ')) {
        std::fputs("&nbsp;", file);
        return 1;
    }
    if (!utf8 || ch < 0x80) {
        writeEscaped(file, ch);
        return 1;
    }
    // One byte per cell: up to four following cells are gathered so that a multi-byte sequence
    // spread over cells is written as a whole; the bytes used equal the cells consumed.
    char bytes[4];
    int available = 0;
    for (; available < 4 && i + available < count; ++available)
        bytes[available] = char(cellChar(cells[i + available]));
    return writeCharacter(file, bytes, size_t(available), utf8);
}

// The character set the page declares: that of the text.
const char *charsetOfText(bool utf8) { return utf8 ? "UTF-8" : "ISO-8859-1"; }

// What changes between the two page styles: the header, the colour switches
// before a cell and the end of the page.
class PageWriter {
public:
    // Whether the page is UTF-8 is fixed when the writer is built, from outsideTextIsUtf8().
    PageWriter(TCEditor &editor, std::FILE *file, const uint32_t *colours, unsigned flags)
        : editor(editor), file(file), colours(colours), flags(flags), utf8(outsideTextIsUtf8())
    {
    }
    virtual ~PageWriter() = default;
    virtual void header() = 0;
    virtual ushort formatColours() = 0;
    virtual void beforeCell(const TScreenCell &cell) = 0;
    virtual void footer() = 0;

    // The high nibble of the attribute that getColor(1) returns is a colour number, looked up in
    // the 16-entry table.
    uint32_t pageBackground() { return colours[(editor.getColor(1) >> 4) & 0x0F]; }

    TCEditor &editor;
    std::FILE *file;
    const uint32_t *colours;
    unsigned flags;
    bool utf8;
};

class StyleSheetPage : public PageWriter {
public:
    using PageWriter::PageWriter;

    void header() override
    {
        std::fputs("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML><HEAD>\n", file);
        if (flags & htmlTitle)
            writeTitle(file, editor.fileName, utf8);
        std::fputs(generatorLine, file);
        std::fputs("<meta name=\"resource-type\" content=\"document\">\n"
                   "<meta name=\"distribution\" content=\"global\">\n"
                   "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\n",
                   file);
        std::fprintf(file, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">\n",
                     charsetOfText(utf8));
        std::fputs("<style type=\"text/css\">\n<!--\n", file);
        if (flags & htmlBackground)
            std::fprintf(file, "body { background:#%06X }\n", unsigned(pageBackground()));
        // One rule per class, from 1 to editorColorClassCount. The low nibble of the class
        // attribute gives the text colour and the high nibble the background.
        for (int cls = 1; cls <= editorColorClassCount; ++cls) {
            uchar attr = classAttr(cls);
            std::fprintf(file, "b.%s { color:#%06X; background:#%06X; ", colorClassNames[cls],
                         unsigned(colours[attr & 0x0F]), unsigned(colours[attr >> 4]));
            // Text inside <b> is bold by default, so the rule resets the weight unless bold was
            // asked for.
            if (!(flags & htmlBold))
                std::fputs("font-weight:normal; ", file);
            if (flags & htmlMonospace)
                std::fputs("font-family:Courier New; ", file);
            std::fputs("}\n", file);
        }
        std::fputs("-->\n</style>\n</HEAD><Body><p>", file);
    }

    // The cells carry class numbers: the colour map is the identity while exporting.
    ushort formatColours() override { return ushort(clNormal | (clMarked << 8)); }

    void beforeCell(const TScreenCell &cell) override
    {
        int cls = cellAttr(cell);
        // A run of cells with the same class shares one <b> element.
        if (cls == current)
            return;
        // A blank shows only its background, so a blank whose class has the same background as the
        // open element stays inside it and no new tag is opened.
        if (cellChar(cell) == ' ' && current != 0 && (classAttr(cls) >> 4) == (classAttr(current) >> 4))
            return;
        if (current != 0)
            std::fputs("</b>", file);
        // Class numbers outside 1..editorColorClassCount are tagged "Normal".
        std::fprintf(file, "<b class=%s>", cls >= 1 && cls <= editorColorClassCount ? colorClassNames[cls] : "Normal");
        current = cls;
    }

    void footer() override
    {
        if (current != 0)
            std::fputs("</b>", file);
        std::fputs("</p></Body></HTML>", file);
    }

private:
    uchar classAttr(int cls) { return uchar(editor.getColor(ushort(cls))); }
    // 0 means no <b> element is open.
    int current = 0;
};

class FontTagPage : public PageWriter {
public:
    using PageWriter::PageWriter;

    void header() override
    {
        std::fputs("<HTML><HEAD>\n", file);
        std::fputs(generatorLine, file);
        if (utf8)
            std::fprintf(file, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">\n",
                         charsetOfText(utf8));
        if (flags & htmlTitle)
            writeTitle(file, editor.fileName, utf8);
        std::fputs("</HEAD>", file);
        if (flags & htmlBackground)
            std::fprintf(file, "<Body BGColor=#%06X>\n", unsigned(pageBackground()));
        else
            std::fputs("<Body>\n", file);
        if (flags & htmlMonospace)
            std::fputs("<Font face=\"Courier New\">\n", file);
        if (flags & htmlBold)
            std::fputs("<b>", file);
    }

    // The pair getColor returns for 0x0201 is handed to the line formatter unchanged.
    ushort formatColours() override { return editor.getColor(0x0201); }

    void beforeCell(const TScreenCell &cell) override
    {
        // Only the foreground nibble matters; blanks never open a tag, so a font element continues
        // across spaces.
        int colour = cellAttr(cell) & 0x0F;
        if (cellChar(cell) == ' ' || colour == current)
            return;
        if (current >= 0)
            std::fputs("</Font>", file);
        std::fprintf(file, "<Font color=#%06X>", unsigned(colours[colour]));
        current = colour;
    }

    void footer() override
    {
        if (current >= 0)
            std::fputs("</Font>", file);
        if (flags & htmlBold)
            std::fputs("</b>", file);
        if (flags & htmlMonospace)
            std::fputs("</Font>", file);
        std::fputs("</Body></HTML>", file);
    }

private:
    // -1 means no font element is open yet.
    int current = -1;
};

// Keeps the colour map and the selection state of an export and puts them back.
class ExportState {
public:
    // The map and its loaded flag are copied first so the destructor can restore them. In
    // class-number mode the map becomes the identity and the selection is hidden, so cells carry
    // plain class numbers; otherwise the map is loaded only if it was not loaded already.
    ExportState(TCEditor &editor, bool classNumbers) : editor(editor), selHidden(editor.selHidden)
    {
        std::copy(std::begin(editorColorMap), std::end(editorColorMap), std::begin(savedMap));
        mapLoaded = editorColorMapLoaded;
        if (classNumbers) {
            identityEditorColorMap();
            editor.selHidden = true;
        } else if (!editorColorMapLoaded) {
            loadEditorColorMap(&editor);
        }
    }
    // Runs on every way out of exportEditorHtml, including writeLines stopping early.
    ~ExportState()
    {
        std::copy(std::begin(savedMap), std::end(savedMap), std::begin(editorColorMap));
        editorColorMapLoaded = mapLoaded;
        editor.selHidden = selHidden;
    }

private:
    TCEditor &editor;
    bool selHidden;
    // Index 0 plus one entry per colour class.
    uchar savedMap[editorColorClassCount + 1];
    bool mapLoaded;
};

void writeLines(TCEditor &editor, PageWriter &page)
{
    std::vector<TScreenCell> cells;
    // A pointer to a member function of TCEditor, called through .* for each line.
    const TCEditor::LineFormatter format = editor.lineFormatter();
    const ushort formatColours = page.formatColours();
    editor.selectSyntaxDefinition(0);
    uint32_t offset = 0;
    // The loop stops at the last line in the table or at the end of the buffer, whichever comes
    // first.
    for (uint32_t line = 0; line < editor.lineTable.count && offset < editor.bufLen; ++line) {
        const char *start = editor.buffer + offset;
        uint32_t length = editor.lineLength(line, start);
        int width = int(editor.columnsOf(start, start + length));
        try {
            // The cell buffer only grows. With width 30, limit.x 80 and TabSize 8 it needs 89
            // cells. On bad_alloc the lines written so far stay, and the caller still writes the
            // footer.
            size_t needed = size_t(std::max(width, editor.limit.x)) + editor.TabSize + 1;
            if (cells.size() < needed)
                cells.resize(needed);
        } catch (const std::bad_alloc &) {
            return;
        }
        // An empty line skips formatting and becomes just "<br>".
        if (width > 0)
            (editor.*format)(cells.data(), offset, width, formatColours, length, editor.lineState(line), line,
                             nullptr);
        for (int i = 0; i < width;) {
            if (page.flags & htmlColours)
                page.beforeCell(cells[size_t(i)]);
            // Advances by the cells the character took, so beforeCell sees only the first cell of
            // a multi-byte sequence.
            i += writeCellChar(page.file, cells.data(), i, width, page.utf8);
        }
        std::fputs("<br>\n", page.file);
        // The offset moves by the length stored in the line table, not by `length`.
        offset += editor.lineTable.lengths[line];
    }
}

} // namespace

void exportEditorHtml(TCEditor &editor, std::FILE *file, const uint32_t colours[16], unsigned flags)
{
    // Called before any buffer text is read for the page.
    editor.commitEditLine();
    const bool styleSheet = flags & htmlStyleSheet;
    // Declared before the writers, so it is destroyed after them and restores the map and
    // selection state on return.
    ExportState state(editor, styleSheet);
    StyleSheetPage styled(editor, file, colours, flags);
    FontTagPage tagged(editor, file, colours, flags);
    // Both writers are built, but only the one the flag chooses writes anything.
    PageWriter &page = styleSheet ? static_cast<PageWriter &>(styled) : tagged;
    page.header();
    writeLines(editor, page);
    page.footer();
}

void TCEditor::exportHtml(std::FILE *file, const uint32_t *colours, unsigned flags)
{
    exportEditorHtml(*this, file, colours, flags);
}
