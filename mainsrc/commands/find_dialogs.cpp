/*
 * Builds the editor's search dialogs and returns them without running them. Find and Replace share
 * one file-level pointer. Building either dialog points it at that record's regular-expression
 * part. The "RegEx Ops" command of either dialog then edits that part through
 * RunRegExOptionsDialog. Controls go in by the order of the record's fields, so a record can serve
 * as the dialog's data. The search-hit prompt is the one dialog placed by hand, kept off the row
 * of the hit.
 */
#include "mainsrc/commands/find_dialogs.h"

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "mainsrc/options/action_dialog.h"
#include "tvision/button.h"
#include "tvision/commands.h"
#include "tvision/translation.h"

namespace {

enum : ushort { historyFindText = 120, historyNewText = 121, historyGotoLine = 135 };

// The regular-expression part of the record of the last Find or Replace dialog built.
RegExOptionsRecord *regExRecord = nullptr;

// A history button takes 3 columns beside the line.
constexpr int historyButtonWidth = 3;

// The line holds up to searchTextSize bytes, terminating NUL included, like the records' text
// arrays. Its width adds the history button's columns to lineWidth.
TSView *searchTextLine(int lineWidth, ushort historyId)
{
    return new TSInputLinePiped(searchTextSize, lineWidth + historyButtonWidth, historyId);
}

// Check box i sets bit i of the record's options. Replace adds "Prompt on replace" as box 6 (0x40)
// and "Replace all" as box 7 (0x80), the bits the header names.
TSView *searchOptions(bool replacing)
{
    if (replacing)
        return BuildLabeledCheckBoxes("Options", "~C~ase sensitive", "~W~hole words only", "Regular e~x~pressions",
                                      "Only ~i~nside comments", "Only o~u~tside comments", "S~h~ow function ~n~ame",
                                      "~P~rompt on replace", "~R~eplace all", nullptr);
    return BuildLabeledCheckBoxes("Options", "~C~ase sensitive", "~W~hole words only", "Regular e~x~pressions",
                                  "Only ~i~nside comments", "Only o~u~tside comments", "S~h~ow function name",
                                  nullptr);
}

TSView *scopeButtons() { return BuildLabeledRadioButtons("Scope", "~G~lobal", "~S~elected text", nullptr); }

TSView *originButtons(const char *label)
{
    return BuildLabeledRadioButtons(label, "~F~rom cursor", "~E~ntire scope", nullptr);
}

// The action table sends the "RegEx Ops" command to the options dialog, which works on whatever
// record was registered last.
TActionDialog *searchDialog(const char *title)
{
    auto *dialog = new TActionDialog(TRect(1, 1, 1, 1), TTranslation::translate(title));
    dialog->actions[cmRegExOptions] = [] { RunRegExOptionsDialog(); };
    return dialog;
}

} // namespace

TDialog *BuildRegExOptionsDialog()
{
    TSViewCol layout("Regular Expression Options");
    // The three groups go in as style, then replace, then optimize, the order of
    // RegExOptionsRecord's fields.
    TSView *style = BuildLabeledRadioButtons("RegEx style", "~B~asic POSIX", "~E~xtended POSIX",
                                             "~P~erl Compatible", nullptr);
    layout.insert(2, 1, style);
    TSView *replace = BuildLabeledRadioButtons("Replace text", "~N~ormal text", "~D~ollar tags", nullptr);
    TSView *optimize =
        BuildLabeledRadioButtons("Optimize", "~T~ry to use normal search", "~A~lways use RegEx", nullptr);
    layout.insert(xRightOf, 1, BuildVeGroupSep(1 | sameWidthParts, replace, optimize, nullptr), style);
    InsertOKCancelRow(&layout, 1);
    return layout.buildCenteredDialog(hcRegExOptions);
}

ushort RunRegExOptionsDialog()
{
    // If no Find or Replace dialog has been built, or one was built without a record, there is
    // nothing to edit, so cmCancel comes back with no dialog shown.
    if (regExRecord == nullptr)
        return cmCancel;
    TDialog *dialog = BuildRegExOptionsDialog();
    ushort command = RunDialog(dialog, regExRecord, true);
    if (dialog)
        TObject::destroy(dialog);
    return command;
}

TDialog *BuildFindDialog(FindDialogRecord *record)
{
    // The pointer reaches into the caller's record, which must stay valid as long as this dialog
    // can run the options.
    regExRecord = record ? &record->regEx : nullptr;
    TSViewCol layout(searchDialog("Find"));
    TSView *text = new TSLabel("~T~ext to find", searchTextLine(DesktopWidth() / 2 + 2, historyFindText));
    // From top to bottom: text, options, scope, origin, which is the FindDialogRecord field order.
    layout.insert(xCentered, yRow1,
                  BuildVeGroupSep(1 | sameWidthParts, text, searchOptions(false), scopeButtons(),
                                  originButtons("Origin"), nullptr));
    layout.insert(xCentered, yBottom,
                  BuildHzGroup(new TSButton("O~K~", cmOK, bfDefault), new TSButton("Cancel", cmCancel),
                               new TSButton("RegEx ~O~ps", cmRegExOptions), nullptr));
    return layout.buildCenteredDialog(hcFindDialog);
}

TDialog *BuildReplaceDialog(ReplaceDialogRecord *record)
{
    regExRecord = record ? &record->regEx : nullptr;
    TSViewCol layout(searchDialog("Replace"));
    // The two text lines sit side by side. On an 80-column desktop each is (80 - 12) / 2 = 34 plus
    // 3, which gives 37 columns, and the groups below take the same 37.
    int lineWidth = (DesktopWidth() - 12) / 2;
    TSView *find = new TSLabel("~T~ext to find", searchTextLine(lineWidth, historyFindText));
    TSView *options = searchOptions(true);
    TSView *newText = new TSLabel("~N~ew text", searchTextLine(lineWidth, historyNewText));
    TSView *scope = scopeButtons();
    TSView *origin = originButtons("Or~i~gin");
    // Controls go in by data order: the two texts first, then the groups.
    layout.insert(2, 1, find);
    layout.insert(xRightOf, 1, newText, find);
    int groupWidth = lineWidth + historyButtonWidth;
    options->setWidth(groupWidth);
    scope->setWidth(groupWidth);
    origin->setWidth(groupWidth);
    // Options go under the text to find, and scope and origin stack to the right of options, under
    // the new text.
    layout.insert(2, yBelow, options, nullptr, find);
    layout.insert(xRightOf, yBelow, scope, options, newText);
    layout.insert(xRightOf, yBelow, origin, options, scope);
    // Replace All answers cmYes, so the caller can tell it from OK.
    layout.insert(xCentered, yBottom,
                  BuildHzGroup(new TSButton("O~K~", cmOK, bfDefault), new TSButton("Replace ~A~ll", cmYes),
                               new TSButton("Cancel", cmCancel), new TSButton("RegEx ~O~ps", cmRegExOptions),
                               nullptr));
    return layout.buildCenteredDialog(hcReplaceDialog);
}

TDialog *BuildGotoLineDialog()
{
    TSViewCol layout("Goto Line");
    layout.insert(xCentered, yRow2, new TSHzLabel("Desired line", new TSInputLine(gotoLineTextSize, 0, historyGotoLine)));
    InsertOKCancelRow(&layout, 3);
    return layout.buildCenteredDialog(hcGotoLine);
}

TDialog *BuildSearchHitDialog(TPoint screenSize, TPoint hit)
{
    TSViewCol layout("Search hit");
    TSView *text = new TSStaticText("Replace this occurence?");
    layout.insert(xCentered, yRow2, text);
    layout.insert(xCentered, yBelow,
                  BuildHzGroup(new TSButton("~Y~es", cmYes, bfDefault), new TSButton("~N~o", cmNo),
                               new TSButton("~A~ll", cmOK), new TSButton("Cancel", cmCancel), nullptr),
                  nullptr, text);
    TDialog *dialog = layout.buildDialog();
    // On a 25-row screen, a 7-row dialog starts at row 9. A hit on any row from 9 to 17 moves it
    // to the row after the hit, so a hit on row 12 puts it at row 13.
    int x = (screenSize.x - dialog->size.x) / 2;
    int y = (screenSize.y - dialog->size.y) / 2;
    if (hit.y >= y && hit.y <= y + dialog->size.y + 1)
        y = hit.y + 1;
    dialog->moveTo(x, y);
    return dialog;
}
