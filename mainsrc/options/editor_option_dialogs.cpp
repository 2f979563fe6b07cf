/*
 * Builds the editor's dialogs from layout views (TSViewCol and grouped controls) and converts
 * their data. Both options dialogs share TOptionsDialog, which reorders the text fields between
 * record order and on-screen order in getData and setData. They also share one layout helper.
 * BuildLocalOptionsDialog stores its record in a file-level pointer so the Syntax HL Options
 * button can run SyntaxHighlightingDialog on that same record; a later build redirects the
 * pointer. The message-box helpers put a shortened path into a translated format.
 */
#include "mainsrc/options/editor_option_dialogs.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "dialogs/sos_collections.h"
#include "mainsrc/options/action_dialog.h"
#include "mainsrc/options/editor_global_options.h"
#include "mainsrc/options/local_options_record.h"
#include "tvision/button.h"
#include "tvision/cluster.h"
#include "tvision/commands.h"
#include "tvision/list_box.h"
#include "tvision/msg_box.h"
#include "tvision/translation.h"
#include "tvision/utf8_text.h"

namespace {

// History list number of the arbitrary-indent input line.
enum : ushort { historyArbitraryIndent = 140 };

// The record of the last local-options dialog built, for its syntax button.
LocalOptionsRecord *syntaxRecord = nullptr;

// Sizes of the text fields of the option dialogs, terminating NUL included.
constexpr int wrapColumnSize = int(sizeof GlobalOptionsRecord::wrapColumn);
constexpr int indentSizeSize = int(sizeof GlobalOptionsRecord::indentSize);
constexpr int tabSizeSize = int(sizeof GlobalOptionsRecord::tabSize);
constexpr int columnMarkersSize = int(sizeof GlobalOptionsRecord::columnMarkers);

// The option dialogs show wrap column, indent size and tab size in that order, while
// their record keeps tab size, indent size and wrap column: the data is exchanged
// in record order.
class TOptionsDialog : public TActionDialog {
public:
    // TWindowInit is a virtual base of Turbo Vision windows, so the most derived class must name
    // the frame initialiser.
    TOptionsDialog(const TRect &bounds, const char *aTitle)
        : TWindowInit(&TDialog::initFrame), TActionDialog(bounds, aTitle)
    {
    }

    // The controls deliver their data in shown order into a local buffer, which is then copied
    // field by field into rec in record order.
    void getData(void *rec) override
    {
        char shown[optionsDataSize];
        TActionDialog::getData(shown);
        auto *out = static_cast<char *>(rec);
        copyFields(shown, out, shownOrder, recordOrder);
    }
    void setData(void *rec) override
    {
        // The reverse: rec is rearranged into shown order before the controls read it.
        char shown[optionsDataSize];
        copyFields(static_cast<const char *>(rec), shown, recordOrder, shownOrder);
        TActionDialog::setData(shown);
    }

private:
    // 4 bytes of option bits plus 6 + 3 + 3 + 256 bytes of text, 272 in all.
    static constexpr int optionsDataSize = 4 + wrapColumnSize + indentSizeSize + tabSizeSize + columnMarkersSize;
    struct Layout {
        int options, tab, indent, wrap, markers;
    };
    // Shown order puts options at 0, wrap at 4, indent at 10, tab at 13 and markers at 16. Record
    // order puts options at 0, tab at 4, indent at 7, wrap at 10 and markers also at 16.
    static constexpr Layout shownOrder{0, 4 + wrapColumnSize + indentSizeSize, 4 + wrapColumnSize, 4,
                                       4 + wrapColumnSize + indentSizeSize + tabSizeSize};
    static constexpr Layout recordOrder{0, 4, 4 + tabSizeSize, 4 + tabSizeSize + indentSizeSize,
                                        4 + tabSizeSize + indentSizeSize + wrapColumnSize};

    // Each field moves from its offset in layout a of from to its offset in layout b of to, with
    // the record's fixed field sizes.
    static void copyFields(const char *from, char *to, const Layout &a, const Layout &b)
    {
        std::memcpy(to + b.options, from + a.options, 4);
        std::memcpy(to + b.tab, from + a.tab, tabSizeSize);
        std::memcpy(to + b.indent, from + a.indent, indentSizeSize);
        std::memcpy(to + b.wrap, from + a.wrap, wrapColumnSize);
        std::memcpy(to + b.markers, from + a.markers, columnMarkersSize);
    }
};

// The option check boxes, the row of sizes and the column markers, one under the other.
TSView *optionControls(TSView *checkBoxes)
{
    // The input lengths are the record's field sizes, and this left-to-right order is the shown
    // order TOptionsDialog assumes.
    TSView *sizes = BuildHzGroupSep(3, new TSHzLabel("Wrap co~l~umn", new TSInputLine(wrapColumnSize)),
                                    new TSHzLabel("Indent si~z~e", new TSInputLine(indentSizeSize)),
                                    new TSHzLabel("~T~ab size", new TSInputLine(tabSizeSize)), nullptr);
    TSView *markers = new TSHzLabel("Column markers", new TSInputLine(columnMarkersSize, 30));
    return BuildVeGroupSep(0, checkBoxes, sizes, markers, nullptr);
}

// The controls go in the first row and the buttons at the bottom, both centred, into the given
// dialog.
TDialog *buildOptionsDialog(TOptionsDialog *dialog, TSView *checkBoxes, TSView *buttons, ushort helpContext)
{
    TSViewCol layout(dialog);
    layout.insert(xCentered, yRow1, optionControls(checkBoxes));
    layout.insert(xCentered, yBottom, buttons);
    return layout.buildCenteredDialog(helpContext);
}

// The syntax dialog's data: the kind (32 bits), then the list box record.
constexpr size_t syntaxKindSize = sizeof(uint32_t);

} // namespace

int SyntaxHighlightingDialog()
{
    // Without a local options dialog built, nothing is shown.
    if (syntaxRecord == nullptr)
        return 0;
    TSViewCol layout("Syntax Highlighting");
    TSItem *items = nullptr;
    // newSItem puts each kind before those built so far, so the buttons come out in reverse. Index
    // 0 is "Off" and index 4 is "User defined", the kind that uses the list's syntax.
    for (const char *kind : {"User ~d~efined", "C~l~ipper style", "Pa~s~cal style", "C++ st~y~le", "Off ~1~"})
        items = newSItem(TTranslation::translate(kind), items);
    TSView *kinds = new TSRadioButtons(items, 30);
    // The list is 15 rows shorter than the desktop, but at least 2.
    TSView *list = new TSSortedListBox(30, std::max(DesktopHeight() - 15, 2), tsVScroll);
    layout.insert(xCentered, yRow1, BuildVeGroupSep(1, kinds, list, nullptr));
    InsertOKCancelRow(&layout, 1);
    TDialog *dialog = layout.buildCenteredDialog(hcLocalOptions);

    // The data matches the control order: the 4-byte kind, then the list box record with the
    // record's languages and stored position.
    char data[syntaxKindSize + sizeof(TListBoxRec)];
    TListBoxRec list0{syntaxRecord->languages, int(syntaxRecord->syntaxPosition)};
    std::memcpy(data, &syntaxRecord->highlightKind, syntaxKindSize);
    std::memcpy(data + syntaxKindSize, &list0, sizeof list0);
    // On any end but cmCancel, the kind and selection go back into the record; the language
    // collection itself is not written back.
    if (RunDialog(dialog, data, true) != cmCancel) {
        TListBoxRec chosen;
        std::memcpy(&syntaxRecord->highlightKind, data, syntaxKindSize);
        std::memcpy(&chosen, data + syntaxKindSize, sizeof chosen);
        syntaxRecord->syntaxPosition = uint32_t(chosen.selection);
    }
    if (dialog)
        TObject::destroy(dialog);
    return 0;
}

TDialog *BuildLocalOptionsDialog(LocalOptionsRecord *record)
{
    // The pointer stays set after this dialog ends and is what the syntax button reads.
    syntaxRecord = record;
    auto *dialog = new TOptionsDialog(TRect(1, 1, 1, 1), TTranslation::translate("Local Options"));
    // The syntax dialog's answer is ignored; only its writes to the record matter.
    dialog->actions[cmSyntaxHLOptions] = [] { SyntaxHighlightingDialog(); };
    // Each box's position gives its bit, the first 0x1; here that is Overwrite, so these bits do
    // not follow GlobalOptionBit.
    TSView *options = BuildLabeledCheckBoxesCols(
        2, "Options ~3~", "~O~verwrite", "~A~utoindent", "~U~se real tabs (ASCII 9)", "~P~ersistent blocks",
        "~I~ntelligent C indent", "~C~olumn cursor", "~R~ow cursor", "~M~atched pair highlighting",
        "Match pair on the fl~y~", "Don't wait to search for the pair ~1~", "Tra~n~sparent Blocks", "Optimal ~F~ill",
        "~W~rap words", "S~e~e tabs", "Don't move inside ta~b~s", "Tab ~s~mart indents", "Use in~d~ent size",
        "Keep trailin~g~ whitespace", "Backspace unindents ~2~", "Column markers ~4~", nullptr);
    TSView *buttons = BuildHzGroup(new TSButton("O~K~", cmOK, bfDefault), new TSButton("Cancel", cmCancel),
                                   new TSButton("Syntax ~H~L Options", cmSyntaxHLOptions), nullptr);
    return buildOptionsDialog(dialog, options, buttons, hcLocalOptions);
}

TDialog *BuildGlobalOptionsDialog()
{
    auto *dialog = new TOptionsDialog(TRect(1, 1, 1, 1), TTranslation::translate("Global Options"));
    // Box order matches GlobalOptionBit: Autoindent is 0x1, Don't move the cursor on Paste is
    // 0x200, Scroll Lock is 0x2000, and Column markers is 0x100000.
    TSView *options = BuildLabeledCheckBoxesCols(
        2, "Options", "~A~utoindent", "~U~se tabs", "~P~ersistent blocks", "~I~ntelligent C indent",
        "~C~olumn cursor", "~R~ow cursor", "~M~atched pair highlighting", "Match pair on the fl~y~",
        "Don't wait to searc~h~ for the pair", "~D~on't move the cursor on Paste", "Tra~n~sparent Blocks",
        "Optimal ~F~ill", "~W~rap words", "~S~croll Lock centers", "S~e~e tabs", "Don't move inside ta~b~s",
        "Tab smart indents ~5~", "Use indent size ~6~", "Keep trailin~g~ whitespace", "Backspace unindents ~8~",
        "Column markers ~9~", nullptr);
    TSView *buttons = BuildHzGroup(new TSButton("T~o~ all", cmYes), new TSButton("O~K~", cmOK, bfDefault),
                                   new TSButton("Cancel", cmCancel), nullptr);
    return buildOptionsDialog(dialog, options, buttons, hcGlobalOptions);
}

TDialog *BuildExportOptionsDialog()
{
    TSViewCol layout("Export Options");
    TSView *options = BuildLabeledCheckBoxes("~O~ptions", "~F~ile name as title",
                                             "Same ~b~ackground color as the editor", "~M~onospaced font",
                                             "Bo~l~d attribute", "~U~se CSS and HTML 4.01", nullptr);
    TSView *colors = BuildLabeledRadioButtons("Colors", "Use ~c~olors", "~D~on't use colors", nullptr);
    layout.insert(xCentered, yRow1, BuildVeGroupSep(1 | sameWidthParts, options, colors, nullptr));
    InsertOKCancelRow(&layout, 1);
    return layout.buildCenteredDialog(hcExportOptions);
}

// The list is 9 rows shorter than the desktop, but at least 2.
TDialog *BuildPseudoMacrosDialog()
{
    TSViewCol layout("Pseudo Macros");
    layout.insert(xCentered, yRow1, new TSStringableListBox(40, std::max(DesktopHeight() - 9, 2), tsVScroll));
    InsertOKCancelRow(&layout, 1);
    return layout.buildCenteredDialog(hcPseudoMacros);
}

TDialog *BuildArbitraryIndentDialog(int maxLen)
{
    TSViewCol layout("Arbitrary indent");
    layout.insert(xCentered, yRow1,
                  new TSLabel("Indentation text",
                              new TSInputLinePiped(maxLen, std::max(DesktopWidth() - 20, 10), historyArbitraryIndent)));
    InsertOKCancelRow(&layout, 1);
    return layout.buildCenteredDialog(hcArbitraryIndent);
}

TDialog *BuildSolveCollisionDialog(bool withDifferences)
{
    TSViewCol layout("Solve collision");
    TSView *column = BuildVeGroupSep(0, new TSStaticText("Problem:\nThe copy in memory is also modified\n"),
                                     new TSButton("~L~oad file from disk (discard changes)", cmOK, bfDefault),
                                     new TSButton("~A~bort operation", cmCancel), nullptr);
    // With differences, the first column is nested above a second group holding the two extra
    // buttons.
    if (withDifferences)
        column = BuildVeGroupSep(0, column, new TSButton("Load and ~s~how differences", cmYes),
                                 new TSButton("~D~on't load and show differences", cmNo), nullptr);
    column->setWidth(column->width);
    layout.insert(xCentered, yRow1, column);
    return layout.buildCenteredDialog(hcSolveCollision);
}

// Lengths are in bytes. A 100-byte path keeps what follows its first 10 bytes, moved by
// utf8BoundaryAfter to a whole character, behind "~".
std::string ShortenedPath(const char *path)
{
    size_t length = std::strlen(path);
    if (length <= size_t(longestShownPath))
        return path;
    const std::string_view whole(path, length);
    return "~" + std::string(whole.substr(utf8BoundaryAfter(whole, length - longestShownPath)));
}

ushort MessageBoxWithPath(ushort options, const char *formatText, const char *path)
{
    // The format is expanded here rather than by printf: its first "%s" takes the
    // path and "%%" stands for "%"; anything else is shown as it is.
    const std::string format = TTranslation::translate(formatText);
    std::string text;
    bool pathPlaced = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // "%%" is tested before "%s", so "%%s" yields the text "%s", not the path.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            text += '%';
            ++i;
        } else if (!pathPlaced && format.compare(i, 2, "%s") == 0) {
            text += ShortenedPath(path);
            pathPlaced = true;
            ++i;
        } else {
            text += format[i];
        }
    }
    return messageBox(text.c_str(), options);
}

// The format goes through translation like any other MessageBoxWithPath text.
void ShowDataSavedMessage(const char *path)
{
    MessageBoxWithPath(mfInformation | mfOKButton, "Data saved to file: %s", path);
}
