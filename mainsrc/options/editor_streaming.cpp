// The editor, its indicator and its window as streamable objects.
#include "mainsrc/view/edit_window.h"
#include "mainsrc/options/editor_option_streams.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/line_scanners.h"
#include "tvision/pstream.h"
#include "tvision/scroll_bar.h"

namespace {

// Records before this version name a plain indicator.
constexpr unsigned firstOwnIndicatorVersion = 0x421;

} // namespace

// ---- TSIndicator ------------------------------------------------------------------

const char *const TSIndicator::name = "TSIndicator";

TSIndicator::TSIndicator(StreamableInit) : TIndicator(streamableInit) {}

TStreamable *TSIndicator::build() { return new TSIndicator(streamableInit); }

const TStreamableClass RSIndicator(TSIndicator::name, &TSIndicator::build);

// ---- TCEditor ---------------------------------------------------------------------

const char *const TCEditor::name = "TCEditor";

// The streamable constructor sets what a freshly built editor holds before read fills it: no
// scroll bars or indicator, an empty file name, the C line scanner, and isValid false.
TCEditor::TCEditor(StreamableInit)
    : TViewPlus(streamableInit), hScrollBar(nullptr), vScrollBar(nullptr), indicator(nullptr)
{
    initEditorClass("pmacros.pmc", false);
    highlightKind = 0;
    syntaxIndex = -1;
    scanLine = scanLineC;
    saveMode = 32;
    fileName[0] = 0;
    isValid = false;
}

TStreamable *TCEditor::build() { return new TCEditor(streamableInit); }

void TCEditor::write(opstream &os)
{
    TViewPlus::write(os);
    writeRecord(os);
}

void *TCEditor::read(ipstream &is)
{
    TViewPlus::read(is);
    // The cross-cursor extents follow the size that TViewPlus::read just set. A failed readRecord
    // that leaves the stream good is turned into peInvalidType so the caller sees it, while an
    // error the stream already has keeps its own code.
    crossColHeight = size.y;
    crossRowWidth = size.x;
    // An editor that cannot be read leaves the rest of the stream unaligned.
    if (!is.fail() && !readRecord(is) && !is.fail())
        is.error(pstream::peInvalidType);
    return this;
}

void TCEditor::writeRecord(opstream &os)
{
    os.writeLong(editorStreamVersion);
    putPeerViewPtr(os, hScrollBar);
    putPeerViewPtr(os, vScrollBar);
    putPeerViewPtr(os, indicator);
    writeEditorState(os, *this);
}

bool TCEditor::readRecord(ipstream &is)
{
    const unsigned version = is.readLong();
    getPeerViewPtr(is, hScrollBar);
    getPeerViewPtr(is, vScrollBar);
    // Records older than firstOwnIndicatorVersion reference a plain indicator, which is read into
    // plainIndicator for attachStreamedIndicator to replace.
    if (version < firstOwnIndicatorVersion)
        getPeerViewPtr(is, plainIndicator);
    else
        getPeerViewPtr(is, indicator);
    // Inside a group the references are settled later (attachStreamedIndicator).
    attachStreamedIndicator();
    return !is.fail() && readEditorState(is, *this, version);
}

// A plain indicator from an old record is swapped for a TSIndicator with the same bounds and
// visibility, but only once it has an owner to insert into. Either way plainIndicator is cleared
// and the indicator is pointed back at this editor, so a second call from TCEditWindow::read only
// relinks it.
void TCEditor::attachStreamedIndicator()
{
    if (plainIndicator && !indicator && plainIndicator->owner) {
        auto *own = new TSIndicator(plainIndicator->getBounds());
        if (!plainIndicator->getState(sfVisible))
            own->hide();
        // Inserting before the old view keeps the new indicator at the old one's place among its
        // siblings.
        plainIndicator->owner->insertBefore(own, plainIndicator);
        TObject::destroy(plainIndicator);
        indicator = own;
    }
    plainIndicator = nullptr;
    if (indicator)
        indicator->editor = this;
}

const TStreamableClass RCEditor(TCEditor::name, &TCEditor::build);

// ---- TCEditWindow -----------------------------------------------------------------

const char *const TCEditWindow::name = "TCEditWindow";

TCEditWindow::TCEditWindow(StreamableInit) : TWindowInit(nullptr), TWindow(streamableInit) {}

TStreamable *TCEditWindow::build() { return new TCEditWindow(streamableInit); }

void TCEditWindow::write(opstream &os)
{
    TWindow::write(os);
    putSubViewPtr(os, editor);
}

void *TCEditWindow::read(ipstream &is)
{
    TWindow::read(is);
    getSubViewPtr(is, editor);
    // Once the window's subviews are read, its peer references are settled, so a plain indicator
    // now has its owner and can be replaced.
    if (editor)
        editor->attachStreamedIndicator();
    return this;
}

const TStreamableClass RCEditWindow(TCEditWindow::name, &TCEditWindow::build);
