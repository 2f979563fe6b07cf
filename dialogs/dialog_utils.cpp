/*
 * Builds and runs list and list-editing dialogs on top of the easy-dialog layout. TGrowDialog
 * keeps the size it was constructed with as its minimum size. TDialogAID turns keys and buttons
 * into list-edit commands, calls the matching std::function actions, then updates the list and
 * enables or disables commands to match. The builders place a zero-size dialog at a corner from
 * cornerOf and lay out the controls with TSViewCol. Running a dialog puts the data record in,
 * executes it on the desktop and copies the data back unless the dialog was cancelled.
 */
#include "dialogs/dialog_utils.h"

#include <algorithm>

#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/stringable_list.h"
#include "tvision/button.h"
#include "tvision/command_set.h"
#include "tvision/desktop.h"
#include "tvision/keys.h"
#include "tvision/program.h"
#include "tvision/translation.h"

namespace {

// cmDialogZoom, as a command or a broadcast, becomes cmZoom for the window.
bool isDialogZoom(const TEvent &event)
{
    return (event.what == evCommand || event.what == evBroadcast) && event.message.command == cmDialogZoom;
}

// TDialog::handleEvent is called directly, so this class's own override is not entered again;
// infoPtr names the dialog, so the window's zoom handling treats the command as meant for it.
void zoomInstead(TDialog *dialog, TEvent &event)
{
    event.what = evCommand;
    event.message.command = cmZoom;
    event.message.infoPtr = dialog;
    dialog->TDialog::handleEvent(event);
    dialog->clearEvent(event);
}

// Null entries are skipped and the rest nest left to right with a gap of 1: {A, nullptr, B} gives
// TSHzGroup(A, B, 1), and a list that is all null gives nullptr.
TSView *buttonRow(std::initializer_list<TSView *> buttons)
{
    TSView *row = nullptr;
    for (TSView *button : buttons)
        if (button)
            row = row ? new TSHzGroup(row, button, 1) : button;
    return row;
}

// The corner of a built dialog: coordinates below 1 become 1 and centre it that way.
TRect cornerOf(int x, int y, ushort &centring)
{
    // The rectangle has no size; buildDialog sizes it later. For example, x = 0 and y = 5 give the
    // corner (1, 5) with ofCenterX set.
    centring = 0;
    if (x < 1) {
        x = 1;
        centring |= ofCenterX;
    }
    if (y < 1) {
        y = 1;
        centring |= ofCenterY;
    }
    return TRect(x, y, x, y);
}

} // namespace

// ---- Resizable dialogs

TGrowDialog::TGrowDialog(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle), minSize(size)
{
    flags |= wfGrow | wfZoom;
    growMode = gfGrowAll;
}

void TGrowDialog::sizeLimits(TPoint &min, TPoint &max)
{
    TDialog::sizeLimits(min, max);
    min.x = std::max(min.x, minSize.x);
    min.y = std::max(min.y, minSize.y);
}

TGrowDialogZ::TGrowDialogZ(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TGrowDialog(bounds, aTitle)
{
}

void TGrowDialogZ::handleEvent(TEvent &event)
{
    // The base gets the event first; if it handled a cmDialogZoom, the event is already cleared
    // and the check below fails.
    TGrowDialog::handleEvent(event);
    if (isDialogZoom(event))
        zoomInstead(this, event);
}

// ---- The list-editing dialog

TDialogAID::TDialogAID(const TRect &bounds, const char *aTitle, unsigned aFlags)
    : TWindowInit(&TDialog::initFrame), TGrowDialog(bounds, aTitle), flags(aFlags)
{
}

// range is the list's item count.
bool TDialogAID::listHasItems() const { return list && list->range > 0; }

// A non-zero answer means the action changed the list. The commands are enabled whenever items
// exist, even when the answer is zero.
void TDialogAID::listChanged(int answer)
{
    if (answer && list)
        list->update();
    if (listHasItems())
        EnableListEditCommands();
}

void TDialogAID::handleEvent(TEvent &event)
{
    if (event.what == evKeyDown) {
        ushort command = 0;
        // Insert becomes Add when the list is empty or no insert action is set, because inserting
        // needs a focused item.
        switch (event.keyDown.keyCode) {
        case kbInsert:
            command = (!listHasItems() || !insertAction) ? cmListEditAdd : cmListEditInsert;
            break;
        case kbDelete:
            command = cmListEditDelete;
            break;
        case kbEsc:
            command = cmListEditCancel;
            break;
        default:
            break;
        }
        if (command) {
            event.what = evCommand;
            event.message.command = command;
            event.message.infoPtr = nullptr;
        }
    }
    // List-edit commands sent as evCommand skip the base handler, so no subview consumes them
    // before the switch. Broadcasts and cmDialogZoom, which lies outside the range, still go
    // through the base first.
    if (event.what != evCommand || event.message.command < cmListEditAdd ||
        event.message.command > cmListEditBrowse)
        TGrowDialog::handleEvent(event);
    // A key left unmapped stops here, after the base has handled it.
    if (event.what != evCommand && event.what != evBroadcast)
        return;

    switch (event.message.command) {
    case cmListEditAdd:
        listChanged(addAction ? addAction() : 0);
        break;
    case cmListEditBrowse:
        listChanged(browseAction ? browseAction() : 0);
        break;
    case cmListEditDelete:
        // Once the list is empty, Delete and Insert have nothing to act on; OK is disabled as well
        // unless aidOkWhenEmpty is set.
        if (deleteAction && listHasItems()) {
            if (deleteAction(list->focused))
                list->update();
            if (!listHasItems()) {
                if (!(flags & aidOkWhenEmpty))
                    disableCommand(cmListEditOk);
                disableCommand(cmListEditDelete);
                disableCommand(cmListEditInsert);
            }
        }
        break;
    case cmListEditInsert:
        if (insertAction && listHasItems() && insertAction(list->focused))
            list->update();
        break;
    case cmListEditOk:
        // An unset action, or one that answers non-zero, lets the dialog end.
        if (!okAction || okAction())
            endModal(cmOK);
        break;
    case cmListEditCancel:
        if (!cancelAction || cancelAction())
            endModal(cmCancel);
        break;
    case cmListEditInfo:
        if (infoAction)
            infoAction(list ? list->focused : 0);
        break;
    // zoomInstead has already cleared the event, so the method returns before the clearEvent
    // below.
    case cmDialogZoom:
        zoomInstead(this, event);
        return;
    // Other commands, including the unused codes inside the list-edit range, are left for the
    // callers.
    default:
        return;
    }
    clearEvent(event);
}

TDialogAID *BuildListEditDialog(int x, int y, const char *title, int rows, int width, unsigned flags)
{
    ushort centring;
    auto *dialog = new TDialogAID(cornerOf(x, y, centring), TTranslation::translate(title), flags);
    dialog->options |= centring;
    TSViewCol layout(dialog);

    auto *listObject = new TSStringableListBox(width, rows + 1, tsVScroll);
    listObject->setGrowMode(gfGrowHiX | gfGrowHiY);
    // The list view is taken from its layout object before the build; once built, the dialog owns
    // it.
    dialog->list = static_cast<TStringableListBox *>(listObject->view);
    TSView *upper = listObject;
    if (flags & aidAssignment) {
        TSView *assignment =
            BuildLabeledRadioButtons("Assignmen~t~", "Command~s~", "~M~acro", "s~L~isp code", nullptr);
        assignment->setGrowMode(gfGrowLoY | gfGrowHiX | gfGrowHiY);
        // A gap of 0 puts the radio buttons directly under the list.
        upper = new TSVeGroup(listObject, assignment, 0);
    }
    // stretchToDialog widens the list, or the list with the radio buttons, to the dialog's inner
    // width.
    upper->flags |= stretchToDialog;
    layout.insert(xCentered, yRow1, upper);

    TSView *editRow = buttonRow({new TSButton("~A~dd", cmListEditAdd),
                                 (flags & aidInsert) ? new TSButton("~I~nsert", cmListEditInsert) : nullptr,
                                 new TSButton("~D~elete", cmListEditDelete)});
    layout.insert(xCentered, yBelow, editRow, nullptr, upper);
    TSView *endRow = buttonRow({new TSButton("~O~k", cmListEditOk, bfDefault),
                                new TSButton("~C~ancel", cmListEditCancel),
                                (flags & aidInfo) ? new TSButton("~I~nfo.", cmListEditInfo) : nullptr,
                                (flags & aidBrowse) ? new TSButton("~B~rowse", cmListEditBrowse) : nullptr});
    // The OK row is placed with no spacing, right under the Add/Delete row.
    endRow->veSpacing = 0;
    layout.insert(xCentered, yBelow, endRow, nullptr, editRow);

    layout.buildDialog();
    return dialog;
}

TDialog *BuildListBoxDialog(int x, int y, const char *title, int rows, int width, unsigned flags)
{
    ushort centring;
    auto *dialog = new TDialog(cornerOf(x, y, centring), TTranslation::translate(title));
    dialog->options |= centring;
    TSViewCol layout(dialog);

    unsigned bars = (flags & lbdHScroll) ? tsVScroll | tsHScroll : tsVScroll;
    // 256 is the horizontal range given to the list when the horizontal scroll bar is requested;
    // without it the range is 0.
    int hRange = (flags & lbdHScroll) ? 256 : 0;
    TSView *list = (flags & lbdStringable)
                       ? static_cast<TSView *>(new TSStringableListBox(width, rows + 1, bars, 1, hRange))
                       : new TSSortedListBox(width, rows + 1, bars, 1, hRange);
    layout.insert(xCentered, yRow1, list);
    TSView *buttons = buttonRow({new TSButton("~O~k", cmOK, bfDefault),
                                 (flags & lbdOkOnly) ? nullptr : new TSButton("~C~ancel", cmCancel)});
    layout.insert(xCentered, yBottom, buttons);

    layout.buildDialog();
    return dialog;
}

// ---- Running dialogs

namespace {

ushort runValidDialog(TDialog *dialog, void *data, bool putData)
{
    if (data && putData)
        dialog->setData(data);
    // execView runs the dialog modally and returns the command that ended it.
    ushort command = TProgram::deskTop->execView(dialog);
    // Data is copied back for any ending except cmCancel.
    if (data && command != cmCancel)
        dialog->getData(data);
    return command;
}

} // namespace

ushort RunDialog(TDialog *&dialog, void *data, bool putData)
{
    // validView returns null for a dialog it refuses, which is then gone, so the caller's pointer
    // is cleared before it can be used.
    if (TProgram::application->validView(dialog) == nullptr) {
        dialog = nullptr;
        return cmCancel;
    }
    return runValidDialog(dialog, data, putData);
}

ushort ExecDialogWithData(TDialog *dialog, void *data, bool *setFirst)
{
    // The caller keeps the dialog, so one that is not valid is refused, not destroyed;
    // its data still goes in first when it runs.
    if (dialog == nullptr || !dialog->valid(cmValid))
        return cmCancel;
    // With *setFirst true, the data goes in on this run and *setFirst becomes false, so a second
    // run of the same dialog keeps what the user left in it. A null setFirst never puts data in.
    const bool putData = setFirst && *setFirst;
    if (setFirst)
        *setFirst = false;
    return runValidDialog(dialog, data, putData);
}

void AddOKCancelButtons(TDialog *dialog)
{
    int w = dialog->size.x;
    int h = dialog->size.y;
    // The buttons are 10 and 11 columns wide, 21 in all. With w = 51, gap = 10, so OK spans 10..20
    // and Cancel 30..41, on rows h - 3 and h - 2.
    int gap = (w - 21) / 3;
    dialog->insert(new TButton(TRect(gap, h - 3, gap + 10, h - 1), TTranslation::translate("~O~K"), cmOK, bfDefault));
    dialog->insert(new TButton(TRect(2 * gap + 10, h - 3, 2 * gap + 21, h - 1), TTranslation::translate("Cancel"),
                               cmCancel, bfNormal));
}

// ---- The desktop

void DesktopExtent(TRect &rect) { rect = TProgram::deskTop->getExtent(); }

int DesktopWidth() { return TProgram::deskTop->size.x; }

int DesktopHeight() { return TProgram::deskTop->size.y; }

// enableCommand acts on the application's shared command set, so it affects every list-editing
// dialog at once.
void EnableListEditCommands()
{
    TView::enableCommand(cmListEditOk);
    TView::enableCommand(cmListEditDelete);
    TView::enableCommand(cmListEditInsert);
}
