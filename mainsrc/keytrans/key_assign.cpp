/*
 * Runs the dialogs that edit editorKeyBindings. KeyAssignmentDialog opens a change on the bindings
 * and lists them, and its Add runs KeySequenceDialog. That dialog gathers keys one SelectKeyDialog
 * at a time, and its OK goes through assign to a command list, a macro name or sLisp code, each
 * ending in StoreKeyBinding. The shared session records whether anything changed or was accepted,
 * and keeps the choosers alive while the main dialog is open. The change is committed only when
 * accepted and is otherwise rolled back. Separate dialogs show raw key codes and set the Alt key
 * and keypad modes.
 */
#include "mainsrc/keytrans/key_assign.h"

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/scan_key.h"
#include "dialogs/stringable_list.h"
#include "mainsrc/keytrans/binding_file.h"
#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/binding_transaction.h"
#include "mainsrc/keytrans/command_names.h"
#include "mainsrc/keytrans/key_translate.h"
#include "tvision/button.h"
#include "tvision/driver_state.h"
#include "tvision/list_box.h"
#include "tvision/msg_box.h"
#include "tvision/translation.h"

TCollection *(*keyAssignMacroNames)() = nullptr;

namespace {

enum : ushort {
    hcKeyAssignment = 0x2240,
    hcKeySequence = 0x2241,
    hcMacroList = 0x2242,
    hcCommandList = 0x2243,
    hcSLispCode = 0x2244,
    hcAltKeys = 0x251B,
    hcScanViewer = 0x251D,
    hcKeyPad = 0x2531,
};

constexpr ushort sLispHistoryId = 139;
constexpr int sLispCodeLength = 255;

// Read from the sequence dialog's radio buttons; assign treats any value other than 1 or 2 as
// commands.
enum Assignment : uint32_t { assignCommands = 0, assignMacro = 1, assignSLisp = 2 };

// The sequence dialog's record: its list, then the Assignment radio buttons.
struct SequenceRecord {
    TStringableListBoxRec list;
    // The fields must follow the dialog's controls in order, because getData fills the record in
    // that order.
    uint32_t assignment;
};

const char *text(const char *message) { return TTranslation::translate(message); }

// What lives while the key-assignment dialog is open. The macro list, the command
// chooser and the sLisp-code dialog are built once and reused until it closes.
struct AssignSession {
    // True only while KeyAssignmentDialog runs, so that nested calls keep the reusable dialogs.
    bool open = false;
    // Set by every stored or deleted binding; it decides whether OK warns and Cancel asks.
    bool changed = false;
    // Set only by OK after the warning; it alone leads to commit.
    bool accepted = false;
    TDialog *macroList = nullptr;
    // Passed to ExecDialogWithData on every run and reset to true whenever the dialogs are
    // released.
    bool macroListFirst = true;
    TDialog *commandChooser = nullptr;
    bool commandChooserFirst = true;
    // Holds the command table's own texts; destroying it leaves the texts alone, because freeItem
    // does nothing.
    TNoCaseNoOwnerStringCollection *commandNames = nullptr;
    TDialog *sLispCode = nullptr;

    void releaseDialogs()
    {
        TObject::destroy(macroList);
        TObject::destroy(commandChooser);
        TObject::destroy(commandNames);
        TObject::destroy(sLispCode);
        // Nulled so the next call builds new dialogs instead of reaching freed ones.
        macroList = commandChooser = sLispCode = nullptr;
        commandNames = nullptr;
        macroListFirst = commandChooserFirst = true;
    }
};

AssignSession session;

// Outside the key-assignment dialog the reusable dialogs go when the call returns.
struct ReusableDialogsScope {
    // Runs on every return path of the chooser that created it.
    ~ReusableDialogsScope()
    {
        if (!session.open)
            session.releaseDialogs();
    }
};

// Disables OK, Delete and Insert of the list-editing dialogs for a new, empty list
// and gives the outer dialog its states back afterwards.
class ListEditCommandsSaved {
public:
    ListEditCommandsSaved()
    {
        for (int i = 0; i < 3; ++i) {
            // The current state is saved before disabling, so the destructor can restore exactly
            // what was there.
            enabled[i] = TView::commandEnabled(commands[i]);
            TView::disableCommand(commands[i]);
        }
    }
    ~ListEditCommandsSaved()
    {
        for (int i = 0; i < 3; ++i) {
            if (enabled[i])
                TView::enableCommand(commands[i]);
            else
                TView::disableCommand(commands[i]);
        }
    }

private:
    static constexpr ushort commands[3] = {cmListEditOk, cmListEditDelete, cmListEditInsert};
    bool enabled[3];
};

// Runs a list-editing dialog over `values` (its record starts with the list's
// record), whose Add and Insert take a value from `choose` unless it answers
// `none`, then destroys the dialog.
ushort editValues(TDialogAID *dialog, TValueSeqCol *values, const std::function<long()> &choose, long none,
                  void *record)
{
    // These lambdas refer to this call's parameters, which is safe only because the dialog is
    // destroyed before editValues returns.
    dialog->addAction = [&] {
        const long value = choose();
        if (value == none)
            return 0;
        // The value is narrowed to 16 bits; a command such as 605 or a key code fits.
        values->insertValue(static_cast<uint16_t>(value));
        return 1;
    };
    dialog->insertAction = [&](int at) {
        const long value = choose();
        if (value == none)
            return 0;
        values->insertValueAt(at, static_cast<uint16_t>(value));
        return 1;
    };
    dialog->deleteAction = [values](int at) {
        values->atRemove(at);
        return 1;
    };
    // Lives until after RunDialog, so the saved states come back once the dialog has closed.
    ListEditCommandsSaved saved;
    TDialog *run = dialog;
    const ushort result = RunDialog(run, record, true);
    TObject::destroy(run);
    return result;
}

bool bindMacroName(TKeySeqCol *sequence)
{
    ReusableDialogsScope scope;
    if (!session.macroList) {
        session.macroList = BuildListBoxDialog(23, 5, "Macros", 11, 32, 0);
        session.macroList->helpCtx = hcMacroList;
    }
    TCollection *names = keyAssignMacroNames ? keyAssignMacroNames() : nullptr;
    TListBoxRec record{names, 0};
    // The bounds check also covers an empty list, where selection 0 still points past the end.
    if (ExecDialogWithData(session.macroList, &record, &session.macroListFirst) == cmCancel || !record.items ||
        record.selection < 0 || record.selection >= record.items->getCount())
        return false;
    return StoreKeyBinding(sequence, bindMacro, record.items->at(record.selection)) != 0;
}

bool bindSLispCode(TKeySeqCol *sequence)
{
    ReusableDialogsScope scope;
    if (!session.sLispCode) {
        TSViewCol layout("sLisp code");
        layout.insert(xCentered, yRow1,
                      new TSVeGroup(new TSStaticText(text("Enter the sLisp code, it must start with (\nand end with )")),
                                    new TSInputLine(sLispCodeLength, 40, sLispHistoryId), 0));
        InsertOKCancelRow(&layout, 3);
        session.sLispCode = layout.buildCenteredDialog(hcSLispCode);
    }
    // 256 bytes, the input's 255 characters plus NUL; "()" is the preset shown in the input line,
    // and the text is not checked here.
    char code[sLispCodeLength + 1] = "()";
    const ushort result = RunDialog(session.sLispCode, code, true);
    if (result == cmCancel)
        return false;
    return StoreKeyBinding(sequence, bindMacro, code) != 0;
}

bool bindCommands(TKeySeqCol *sequence)
{
    TDialogAID *dialog = BuildListEditDialog(23, 5, "Commands", 7, 32, aidInsert);
    dialog->helpCtx = hcCommandList;
    auto *commands = new TComSeqCol(2, 6);
    TStringableListBoxRec record{commands, 0};
    // Short-circuit: a cancelled dialog or an empty list never reaches StoreKeyBinding.
    const bool stored =
        editValues(dialog, commands, ChooseEditorCommand, -1, &record) == cmOK && commands->getCount() > 0 &&
        StoreKeyBinding(sequence, bindCommand, commands) != 0;
    // Deleted whatever the outcome, after the store attempt.
    delete commands;
    return stored;
}

// OK of the sequence dialog: binds the sequence by the chosen kind.
bool assign(TKeySeqCol *sequence, uint32_t assignment)
{
    switch (assignment) {
    case assignMacro: return bindMacroName(sequence);
    case assignSLisp: return bindSLispCode(sequence);
    default: return bindCommands(sequence);
    }
}

}  // namespace

TDialogK::TDialogK(const TRect &bounds, const char *aTitle)
    : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
{
}

void TDialogK::handleEvent(TEvent &event)
{
    // Any key with a nonzero code, Esc and Enter included, ends the dialog before TDialog can
    // treat it as cancel or default; clearing the event keeps other views from seeing it.
    if (event.what == evKeyDown && event.keyDown.keyCode != 0) {
        endModal(event.keyDown.keyCode);
        clearEvent(event);
        return;
    }
    TDialog::handleEvent(event);
}

unsigned SelectKeyDialog()
{
    TSViewCol layout(new TDialogK(TRect(0, 0, 0, 0), text("Key selector")));
    layout.insert(xCentered, yRow2, new TSStaticText(text("Press a key")));
    TDialog *dialog = layout.buildCenteredDialog(hcKeySequence);
    // The modal result is the key code given to endModal; editValues takes 0 as no key.
    const ushort key = RunDialog(dialog, nullptr, false);
    TObject::destroy(dialog);
    return key;
}

int ChooseEditorCommand()
{
    ReusableDialogsScope scope;
    if (!session.commandChooser) {
        session.commandChooser = BuildListBoxDialog(34, 7, "A command", 11, 20, 0);
        session.commandNames = EditorCommandNameList();
    }
    TListBoxRec record{session.commandNames, 0};
    if (ExecDialogWithData(session.commandChooser, &record, &session.commandChooserFirst) == cmCancel ||
        record.selection < 0 || record.selection >= session.commandNames->getCount())
        return -1;
    // The list holds names, so the number is found by name again; a name at table number 5 gives
    // 605.
    const int number = EditorCommandNumber(static_cast<const char *>(session.commandNames->at(record.selection)));
    return number < 0 ? -1 : 600 + number;
}

int StoreKeyBinding(TKeySeqCol *sequence, int kind, void *data)
{
    const int answer = editorKeyBindings.addKeySequence(sequence, data, kind);
    static_assert(TKeyTranslate::maxSequenceLength == 256, "the message below names the limit");
    // The two special answers are tested before the non-negative case, which names the binding in
    // the way.
    if (answer == TKeyTranslate::sequenceTooLong) {
        messageBox(text("A sequence of keys is at most 256 keys long"), mfError | mfOKButton);
        return 0;
    }
    if (answer == TKeyTranslate::sequenceIsPrefix) {
        messageBox(text("This sequence is used for more than one key, delete these assignments first"),
                   mfError | mfOKButton);
        return 0;
    }
    if (answer >= 0) {
        if (messageBox(text("This key is already in use, do you want to replace it?"),
                       mfConfirmation | mfYesButton | mfNoButton) != cmYes)
            return 0;
        // The binding in the way is deleted first, then the same sequence is added again.
        editorKeyBindings.deleteBinding(static_cast<unsigned>(answer));
        editorKeyBindings.addKeySequence(sequence, data, kind);
    }
    // A fresh add and a replacement both mark the session changed; any other answer also counts as
    // stored.
    session.changed = true;
    return 1;
}

bool KeySequenceDialog()
{
    TDialogAID *dialog = BuildListEditDialog(12, 3, "Sequence of keys", 7, 24, aidInsert | aidAssignment);
    dialog->helpCtx = hcKeySequence;
    auto *sequence = new TKeySeqCol(2, 2);
    SequenceRecord record{{sequence, 0}, assignCommands};
    dialog->okAction = [dialog, sequence, &record] {
        // getData fetches the radio choice into record before assign reads it.
        dialog->getData(&record);
        return assign(sequence, record.assignment) ? 1 : 0;
    };
    const bool stored = editValues(dialog, sequence, SelectKeyDialog, 0, &record) == cmOK;
    delete sequence;
    return stored;
}

bool KeyAssignmentDialog()
{
    KeyBindingsChange change(editorKeyBindings);
    // When the change cannot begin, the dialog is never shown and nothing needs undoing.
    if (!change.begin())
        return false;
    // Set before the run, so choosers called from within keep their dialogs until releaseDialogs
    // below.
    session.open = true;
    session.changed = session.accepted = false;

    TDialogAID *dialog = BuildListEditDialog(1, 1, "Key assignment", 13, 36, 0);
    dialog->helpCtx = hcKeyAssignment;
    dialog->deleteAction = [](int focused) {
        // The focused row's index is passed straight on as the binding to delete.
        editorKeyBindings.deleteBinding(static_cast<unsigned>(focused));
        session.changed = true;
        return 1;
    };
    dialog->addAction = [] { return KeySequenceDialog() ? 1 : 0; };
    dialog->okAction = [] {
        if (!session.changed)
            return 1;
        if (messageBox(text("Accepting that you'll change the ORL's editor behavior"), mfWarning | mfOKCancel) != cmOK)
            return 0;
        session.accepted = true;
        return 1;
    };
    dialog->cancelAction = [] {
        return !session.changed ||
               messageBox(text("Do you really want to discard the changes?"), mfConfirmation | mfOKCancel) == cmOK;
    };
    EnableListEditCommands();
    // The list shows editorKeyBindings itself as its collection, so edits appear in it directly.
    TStringableListBoxRec record{&editorKeyBindings, 0};
    TDialog *run = dialog;
    RunDialog(run, &record, true);
    TObject::destroy(run);
    session.releaseDialogs();
    session.open = false;

    if (!session.accepted) {
        change.rollBack();
        return false;
    }
    return change.commit();
}

bool ScanViewerDialog()
{
    auto *dialog = new TDialog(TRect(0, 0, 30, 7), text("Scan Viewer"));
    dialog->options |= ofCentered;
    dialog->helpCtx = hcScanViewer;
    dialog->insert(new TInputScanKey(TPoint{5, 2}));
    dialog->insert(new TButton(TRect(10, 4, 20, 6), text("~O~k"), cmOK, bfNormal));
    // Moves the focus off the first inserted view, the key input, onto the OK button.
    dialog->selectNext(false);
    TDialog *run = dialog;
    const bool accepted = RunDialog(run, nullptr, false) == cmOK;
    TObject::destroy(run);
    return accepted;
}

namespace {

// A centred dialog of one labelled radio group at (2, 2) and OK/Cancel; `value` goes
// in and comes back when accepted.
bool runRadioDialog(const char *title, TSView *buttons, ushort helpContext, uint32_t &value)
{
    TSViewCol layout(title);
    layout.insert(2, 2, buttons);
    InsertOKCancelRow(&layout, 1);
    TDialog *dialog = layout.buildCenteredDialog(helpContext);
    const bool accepted = RunDialog(dialog, &value, true) == cmOK;
    TObject::destroy(dialog);
    return accepted;
}

}  // namespace

bool AltKeysDialog()
{
    // The radio index is altKeyMode itself: 0 Left, 1 Right, 2 Both.
    uint32_t mode = TDriverState::altKeyMode;
    if (!runRadioDialog("Alt keys settings",
                        BuildLabeledRadioButtons("~K~eys used by the menues, etc.", "~L~eft Alt", "~R~ight Alt",
                                                 "~B~oth Alt", nullptr),
                        hcAltKeys, mode))
        return false;
    TDriverState::altKeyMode = static_cast<ushort>(mode);
    return true;
}

bool KeyPadDialog()
{
    // Button 0 is the BIOS default and button 1 is translated movement.
    uint32_t translated = KeypadTranslated() ? 1 : 0;
    if (!runRadioDialog("Key Pad behavior",
                        BuildLabeledRadioButtons("Behavior", "Use the ~B~IOS default",
                                                 "Always interprete shift+arrow as ~m~ovement", nullptr),
                        hcKeyPad, translated))
        return false;
    SelectKeypadMapping(translated == 1);
    return true;
}
