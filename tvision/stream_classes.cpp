// The library's streamable classes, registered by their stream names.
//
// TView's name is defined here: every view's streamableName() refers to it, so a
// program that links any view links these registrations too, and can read every class
// below by name even when it never names the class itself.
#include "tvision/background.h"
#include "tvision/button.h"
#include "tvision/check_boxes.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/file_dialog.h"
#include "tvision/file_viewer.h"
#include "tvision/frame.h"
#include "tvision/group.h"
#include "tvision/history.h"
#include "tvision/indicator.h"
#include "tvision/input_line.h"
#include "tvision/label.h"
#include "tvision/list_box.h"
#include "tvision/menu_bar.h"
#include "tvision/menu_box.h"
#include "tvision/pstream.h"
#include "tvision/radio_buttons.h"
#include "tvision/scroll_bar.h"
#include "tvision/scroller.h"
#include "tvision/static_text.h"
#include "tvision/status_line.h"
#include "tvision/validator.h"
#include "tvision/window.h"

const char *const TView::name = "TView";

// readView reads one object and returns it only if the stream is still good and the object is a
// TView. An object that this call built but cannot return is destroyed: views through
// TObject::destroy, anything else with delete. Objects the call did not build are left alone. For
// example, a TStringCollection where a view was expected is built, is not a view, is deleted, and
// null is returned.
TView *readView(ipstream &is)
{
    bool built = false;
    TStreamable *object = is.readObjectPointer(&built);
    // dynamic_cast gives null both for a null object and for a class that is not a view.
    auto *view = dynamic_cast<TView *>(object);
    if (!is.fail() && view)
        return view;
    if (built && view)
        TObject::destroy(view);
    else if (built)
        delete object;
    return nullptr;
}

// These are static objects, so each one registers its name and builder while the program starts
// up. Each pair must use the class's own name and build: a name entered twice leaves only the
// later registration in the registry.
TStreamableClass RView(TView::name, TView::build);
TStreamableClass RGroup(TGroup::name, TGroup::build);
TStreamableClass RWindow(TWindow::name, TWindow::build);
TStreamableClass RFrame(TFrame::name, TFrame::build);
TStreamableClass RScrollBar(TScrollBar::name, TScrollBar::build);
TStreamableClass RScroller(TScroller::name, TScroller::build);
TStreamableClass RIndicator(TIndicator::name, TIndicator::build);
TStreamableClass RDialog(TDialog::name, TDialog::build);
TStreamableClass RButton(TButton::name, TButton::build);
TStreamableClass RStaticText(TStaticText::name, TStaticText::build);
TStreamableClass RLabel(TLabel::name, TLabel::build);
TStreamableClass RInputLine(TInputLine::name, TInputLine::build);
TStreamableClass RHistory(THistory::name, THistory::build);
TStreamableClass RCluster(TCluster::name, TCluster::build);
TStreamableClass RRadioButtons(TRadioButtons::name, TRadioButtons::build);
// The 32-bit radio button and check box classes have names of their own, so both widths can be
// read back as written.
TStreamableClass RRadioButtons32(TRadioButtons32::name, TRadioButtons32::build);
TStreamableClass RCheckBoxes(TCheckBoxes::name, TCheckBoxes::build);
TStreamableClass RCheckBoxes32(TCheckBoxes32::name, TCheckBoxes32::build);
TStreamableClass RListViewer(TListViewer::name, TListViewer::build);
TStreamableClass RListBox(TListBox::name, TListBox::build);
TStreamableClass RSortedListBox(TSortedListBox::name, TSortedListBox::build);
TStreamableClass RBackground(TBackground::name, TBackground::build);
TStreamableClass RDeskTop(TDeskTop::name, TDeskTop::build);
TStreamableClass RMenuView(TMenuView::name, TMenuView::build);
TStreamableClass RMenuBar(TMenuBar::name, TMenuBar::build);
TStreamableClass RMenuBox(TMenuBox::name, TMenuBox::build);
TStreamableClass RStatusLine(TStatusLine::name, TStatusLine::build);
TStreamableClass RFileViewer(TFileViewer::name, TFileViewer::build);
TStreamableClass RValidator(TValidator::name, TValidator::build);
TStreamableClass RFilterValidator(TFilterValidator::name, TFilterValidator::build);
TStreamableClass RRangeValidator(TRangeValidator::name, TRangeValidator::build);
TStreamableClass RFileInputLine(TFileInputLine::name, TFileInputLine::build);
TStreamableClass RFileList(TFileList::name, TFileList::build);
TStreamableClass RFileInfoPane(TFileInfoPane::name, TFileInfoPane::build);
// The file dialog classes are registered next to the basic views, so a stream holding a file
// dialog can be read back in full.
TStreamableClass RFileDialog(TFileDialog::name, TFileDialog::build);
