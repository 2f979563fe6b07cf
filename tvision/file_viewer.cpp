/*
 * Holds a text file as a vector of lines and draws the visible part through the scroller's delta,
 * with scroll limits from the longest line and the line count. readFile and appendLine are the
 * only ways lines arrive, and both keep maxWidth and the limit current. A save goes from the
 * command through saveWithDialog to SaveFileByName. Streaming writes and reads the lines
 * themselves.
 */
#include "tvision/file_viewer.h"
#include <cstdio>
#include <memory>
#include "tvision/desktop.h"
#include "tvision/file_dialog.h"
#include "tvision/file_replacement.h"
#include "tvision/intl.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/pstream.h"
#include "tvision/regular_file.h"

TFileViewer::TFileViewer(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar,
                         const char *aFileName)
    : TScroller(bounds, aHScrollBar, aVScrollBar)
{
    // The viewer keeps its distance to the owner's right and bottom edges, so it grows with the
    // window.
    growMode = gfGrowHiX | gfGrowHiY;
    readFile(aFileName);
}

void TFileViewer::draw()
{
    ushort color = getColor(1);
    TDrawBuffer b;
    for (int i = 0; i < size.y; ++i) {
        b.moveChar(0, ' ', color, ushort(size.x));
        // Row i shows line delta.y + i. With delta.x 5, a 12-character line and a width of 80,
        // characters 5 to 11 go to columns 0 to 6; a line no longer than delta.x leaves the row
        // blank.
        int index = delta.y + i;
        if (index >= 0 && index < lineCount()) {
            const std::string &text = fileLines[size_t(index)];
            if (int(text.size()) > delta.x)
                b.moveOutsideText(0, text, size_t(delta.x), color, ushort(std::min(int(text.size()) - delta.x, size.x)));
        }
        writeBuf(0, i, size.x, 1, b);
    }
}

void TFileViewer::handleEvent(TEvent &event)
{
    // The scroller handles keys and scroll bars first; only a save command still pending
    // afterwards is taken here.
    TScroller::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmSaveFileViewer) {
        clearEvent(event);
        saveWithDialog();
    }
}

void TFileViewer::updateLimit() { setLimit(maxWidth, lineCount()); }

void TFileViewer::readFile(const char *fName)
{
    // State is reset before opening, so any failure leaves an empty viewer. A null name is kept as
    // the empty string.
    fileName = fName ? fName : "";
    fileLines.clear();
    maxWidth = 0;
    isValid = true;
    // Only a regular file is read: a device such as /dev/null, a FIFO or a directory
    // gives an empty viewer at once instead of an endless read or a wait for a writer.
    bool notRegular = false;
    std::unique_ptr<FILE, int (*)(FILE *)> file(OpenRegularStream(fileName.c_str(), &notRegular), &std::fclose);
    // A non-regular file is neither an error nor invalid: the viewer just stays empty.
    if (!file && !notRegular) {
        isValid = false;
        messageBox(mfError | mfOKButton, _("Failed to open file '%s'."), fileName.c_str());
    } else if (file) {
        std::string text;
        int c;
        // Each '\n' ends a line. "a\nb" gives two lines, "a\n" gives one, and an empty file gives
        // none.
        while ((c = std::fgetc(file.get())) != EOF) {
            if (c == '\n') {
                appendLine(text.c_str());
                text.clear();
            } else {
                text += char(c);
            }
        }
        if (!text.empty())
            appendLine(text.c_str());
    }
    updateLimit();
}

void TFileViewer::appendLine(const char *text)
{
    std::string lineText = text ? text : "";
    // Every trailing '\n' and '\r' is stripped, so a CRLF line loses its CR.
    while (!lineText.empty() && (lineText.back() == '\n' || lineText.back() == '\r'))
        lineText.pop_back();
    maxWidth = std::max(maxWidth, int(lineText.size()));
    fileLines.push_back(std::move(lineText));
    updateLimit();
}

bool TFileViewer::saveToFile(const char *fName) const
{
    // A null name fails at once. The lambda's false makes SaveFileByName keep the old file.
    return fName && SaveFileByName(fName, [this](FILE *file) {
        for (const std::string &text : fileLines)
            if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fputc('\n', file) == EOF)
                return false;
        return true;
    });
}

void TFileViewer::saveWithDialog()
{
    // The dialog runs modally on the desktop, or on the application when there is no desktop; with
    // neither, nothing happens.
    TGroup *runner = TProgram::deskTop ? static_cast<TGroup *>(TProgram::deskTop) : TProgram::application;
    if (runner == nullptr)
        return;
    auto *dialog = new TFileDialog("*", _("Save to file"), _("~N~ame"), fdOKButton, 0);
    std::string name;
    // The name is taken before the dialog is destroyed. A cancel leaves it empty, and nothing is
    // saved.
    if (runner->execView(dialog) != cmCancel)
        name = dialog->getFileName();
    TObject::destroy(dialog);
    if (name.empty() || !confirmReplace(name.c_str()))
        return;
    if (!saveToFile(name.c_str()))
        messageBox(mfError | mfOKButton, _("Could not write the file '%s'."), name.c_str());
}

// Only the cmValid check looks at isValid, so an unopened file fails it; every other command
// passes.
bool TFileViewer::valid(ushort command) { return command != cmValid || isValid; }

// ----- streaming -----

const char *const TFileViewer::name = "TFileViewer";

TStreamable *TFileViewer::build() { return new TFileViewer(streamableInit); }

TFileViewer::TFileViewer(StreamableInit) : TScroller(streamableInit) {}

// The lines shown are written, not reread from the file: lines appended since stay, and
// reading a viewer opens no file.
void TFileViewer::write(opstream &os)
{
    TScroller::write(os);
    // The order is name, validity byte, line count, then the lines. read must take them back in
    // that same order.
    os << fileName << uchar(isValid) << unsigned(fileLines.size());
    for (const std::string &text : fileLines)
        os << text;
}

void *TFileViewer::read(ipstream &is)
{
    TScroller::read(is);
    uchar wasValid;
    unsigned count;
    is >> fileName >> wasValid >> count;
    isValid = wasValid != 0;
    // maxWidth is not streamed, so it is rebuilt from the lines as they are read. Reading stops at
    // the first stream failure.
    for (unsigned i = 0; i < count && !is.fail(); ++i) {
        is >> fileLines.emplace_back();
        maxWidth = std::max(maxWidth, int(fileLines.back().size()));
    }
    return this;
}
