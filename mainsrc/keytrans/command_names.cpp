/*
 * Looks up editor command numbers and macro constant values by name, and editor command names by
 * number. Lookups by name binary-search tables kept in case-sensitive strcmp order, while the
 * reverse lookup scans the editor table linearly because that table is not ordered by value.
 * Editor commands are stored as offsets from cmcNoCommand, and EditorCommandName subtracts the
 * same base, so both directions agree. The host, debugger and help-context tables are empty spans,
 * so their lookups answer -1 for every name. EditorCommandNameList gives callers a fresh
 * collection over the editor table's own name strings.
 */
#include "mainsrc/keytrans/command_names.h"

#include <algorithm>
#include <cstring>

#include "mainsrc/view/editor_commands.h"

namespace {

// Keeps each command as its distance from cmcNoCommand, so the NoCommand entry holds 0 and every
// other value is relative to it.
constexpr int n(ushort command) { return command - cmcNoCommand; }

// Must stay in strcmp order, which puts uppercase before lowercase: SelRectToUpper precedes
// SelectOff because 'R' sorts before 'e'. An entry out of order can make lower_bound miss it and
// its neighbours, so a new name has to go where strcmp places it.
constexpr NamedValue editorCommandTable[] = {
    {"AltCase", n(cmcAltCase)},
    {"ArbitraryIndent", n(cmcArbitraryIndent)},
    {"BackSpace", n(cmcBackSpace)},
    {"BlockTrigger", n(cmcBlockTrigger)},
    {"CharLeft", n(cmcCharLeft)},
    {"CharRight", n(cmcCharRight)},
    {"ChooseMacro", n(cmcChooseMacro)},
    {"ChoosePMacrosList", n(cmcChoosePMacrosList)},
    {"Clear", n(cmcClear)},
    {"ColorsChanged", n(cmcColorsChanged)},
    {"CommentIndent", n(cmcCommentIndent)},
    {"CommentUnIndent", n(cmcCommentUnIndent)},
    {"CompactBuffer", n(cmcCompactBuffer)},
    {"CompactBufferNi", n(cmcCompactBufferNi)},
    {"Copy", n(cmcCopy)},
    {"CopyBlock", n(cmcCopyBlock)},
    {"CopyClipFile", n(cmcCopyClipFile)},
    {"CopyClipWin", n(cmcCopyClipWin)},
    {"CopyOSClip", n(cmcCopyOSClip)},
    {"Cut", n(cmcCut)},
    {"CutClipWin", n(cmcCutClipWin)},
    {"CutOSClip", n(cmcCutOSClip)},
    {"DelChar", n(cmcDelChar)},
    {"DelCharClear", n(cmcDelCharClear)},
    {"DelEnd", n(cmcDelEnd)},
    {"DelLine", n(cmcDelLine)},
    {"DelPrevWord", n(cmcDelPrevWord)},
    {"DelStart", n(cmcDelStart)},
    {"DelWord", n(cmcDelWord)},
    {"EndSelect", n(cmcEndSelect)},
    {"ExpandAllTabs", n(cmcExpandAllTabs)},
    {"ExpandAllTabsNi", n(cmcExpandAllTabsNi)},
    {"ExpandCode", n(cmcExpandCode)},
    {"Find", n(cmcFind)},
    {"FirstLineInScreen", n(cmcFirstLineInScreen)},
    {"ForceMatchPairHL", n(cmcForceMatchPairHL)},
    {"GenCodeForMacro", n(cmcGenCodeForMacro)},
    {"GoBeginBlock", n(cmcGoBeginBlock)},
    {"GoEndBlock", n(cmcGoEndBlock)},
    {"GoEndOfWord", n(cmcGoEndOfWord)},
    {"GotoEditorLine", n(cmcGotoEditorLine)},
    {"GotoMark0", n(cmcGotoMark0)},
    {"GotoMark1", n(cmcGotoMark1)},
    {"GotoMark2", n(cmcGotoMark2)},
    {"GotoMark3", n(cmcGotoMark3)},
    {"GotoMark4", n(cmcGotoMark4)},
    {"GotoMark5", n(cmcGotoMark5)},
    {"GotoMark6", n(cmcGotoMark6)},
    {"GotoMark7", n(cmcGotoMark7)},
    {"GotoMark8", n(cmcGotoMark8)},
    {"GotoMark9", n(cmcGotoMark9)},
    {"HideSelect", n(cmcHideSelect)},
    {"IndentBlk", n(cmcIndentBlk)},
    {"IndentBlkOne", n(cmcIndentBlkOne)},
    {"IndentMode", n(cmcIndentMode)},
    {"InsMode", n(cmcInsMode)},
    {"InsertKeyName", n(cmcInsertKeyName)},
    {"InsertNewLine", n(cmcInsertNewLine)},
    {"InsertText", n(cmcInsertText)},
    {"IntelIndentMode", n(cmcIntelIndentMode)},
    {"InvertCase", n(cmcInvertCase)},
    {"JumpLastCursorPos", n(cmcJumpLastCursorPos)},
    {"JumpToFunction", n(cmcJumpToFunction)},
    {"JumpToPrototype", n(cmcJumpToPrototype)},
    {"LastColInScreen", n(cmcLastColInScreen)},
    {"LastLineInScreen", n(cmcLastLineInScreen)},
    {"LastPosCur", n(cmcLastPosCur)},
    {"LineDown", n(cmcLineDown)},
    {"LineEnd", n(cmcLineEnd)},
    {"LineOrScrEnd", n(cmcLineOrScrEnd)},
    {"LineStart", n(cmcLineStart)},
    {"LineUp", n(cmcLineUp)},
    {"LoadFileUnderCur", n(cmcLoadFileUnderCur)},
    {"MarkLine", n(cmcMarkLine)},
    {"MarkWord", n(cmcMarkWord)},
    {"MouseToggle", n(cmcMouseToggle)},
    {"MoveBlock", n(cmcMoveBlock)},
    {"NewLine", n(cmcNewLine)},
    {"NoCommand", n(cmcNoCommand)},
    {"PageDown", n(cmcPageDown)},
    {"PageUp", n(cmcPageUp)},
    {"Paste", n(cmcPaste)},
    {"PasteClipFile", n(cmcPasteClipFile)},
    {"PasteClipWin", n(cmcPasteClipWin)},
    {"PasteEmacsMode", n(cmcPasteEmacsMode)},
    {"PasteOSClip", n(cmcPasteOSClip)},
    {"PlayMacro", n(cmcPlayMacro)},
    {"PopCursorPos", n(cmcPopCursorPos)},
    {"ProfileEditor", n(cmcProfileEditor)},
    {"PushCursorPos", n(cmcPushCursorPos)},
    {"PutMark0", n(cmcPutMark0)},
    {"PutMark1", n(cmcPutMark1)},
    {"PutMark2", n(cmcPutMark2)},
    {"PutMark3", n(cmcPutMark3)},
    {"PutMark4", n(cmcPutMark4)},
    {"PutMark5", n(cmcPutMark5)},
    {"PutMark6", n(cmcPutMark6)},
    {"PutMark7", n(cmcPutMark7)},
    {"PutMark8", n(cmcPutMark8)},
    {"PutMark9", n(cmcPutMark9)},
    {"QuickTrigger", n(cmcQuickTrigger)},
    {"QuotedPrintDecode", n(cmcQuotedPrintDecode)},
    {"ReadBlock", n(cmcReadBlock)},
    {"RecordMacro", n(cmcRecordMacro)},
    {"Redo", n(cmcRedo)},
    {"RepeatMacro", n(cmcRepeatMacro)},
    {"Replace", n(cmcReplace)},
    {"ReplaceSelect", n(cmcReplaceSelect)},
    {"RunEnter_sLisp", n(cmcRunEnter_sLisp)},
    {"RunSel_sLisp", n(cmcRunSel_sLisp)},
    {"Save", n(cmcSave)},
    {"SaveAs", n(cmcSaveAs)},
    {"SaveAsConvertEOL", n(cmcSaveAsConvertEOL)},
    {"SaveAsDOS", n(cmcSaveAsDOS)},
    {"SaveAsNoConvertEOL", n(cmcSaveAsNoConvertEOL)},
    {"SaveAsUNIX", n(cmcSaveAsUNIX)},
    {"SaveSameTime", n(cmcSaveSameTime)},
    {"ScrollDown", n(cmcScrollDown)},
    {"ScrollUp", n(cmcScrollUp)},
    {"SearchAgain", n(cmcSearchAgain)},
    {"SearchClCor", n(cmcSearchClCor)},
    {"SearchClPar", n(cmcSearchClPar)},
    {"SearchComplement", n(cmcSearchComplement)},
    {"SearchEnd", n(cmcSearchEnd)},
    {"SearchOpCor", n(cmcSearchOpCor)},
    {"SearchOpPar", n(cmcSearchOpPar)},
    {"SearchStart", n(cmcSearchStart)},
    {"SelLength", n(cmcSelLength)},
    {"SelRectCopy", n(cmcSelRectCopy)},
    {"SelRectCut", n(cmcSelRectCut)},
    {"SelRectDel", n(cmcSelRectDel)},
    {"SelRectEnd", n(cmcSelRectEnd)},
    {"SelRectHide", n(cmcSelRectHide)},
    {"SelRectMove", n(cmcSelRectMove)},
    {"SelRectPaste", n(cmcSelRectPaste)},
    {"SelRectStart", n(cmcSelRectStart)},
    {"SelRectToLower", n(cmcSelRectToLower)},
    {"SelRectToUpper", n(cmcSelRectToUpper)},
    {"SelectOff", n(cmcSelectOff)},
    {"SelectOn", n(cmcSelectOn)},
    {"SetGlobalOptions", n(cmcSetGlobalOptions)},
    {"SetLocalOptions", n(cmcSetLocalOptions)},
    {"SmartIndent", n(cmcSmartIndent)},
    {"SmartUnIndent", n(cmcSmartUnIndent)},
    {"StartSelect", n(cmcStartSelect)},
    {"StopMacro", n(cmcStopMacro)},
    {"TextEnd", n(cmcTextEnd)},
    {"TextStart", n(cmcTextStart)},
    {"ToLower", n(cmcToLower)},
    {"ToUpper", n(cmcToUpper)},
    {"ToggleCharCase", n(cmcToggleCharCase)},
    {"ToggleMoveOnPaste", n(cmcToggleMoveOnPaste)},
    {"UnIndentBlk", n(cmcUnIndentBlk)},
    {"UnIndentBlkOne", n(cmcUnIndentBlkOne)},
    {"Undo", n(cmcUndo)},
    {"UpdateCodePage", n(cmcUpdateCodePage)},
    {"UpdateTitle", n(cmcUpdateTitle)},
    {"WhichFunctionIs", n(cmcWhichFunctionIs)},
    {"WordLeft", n(cmcWordLeft)},
    {"WordRight", n(cmcWordRight)},
    {"WrapOff", n(cmcWrapOff)},
    {"WrapOn", n(cmcWrapOn)},
    {"WrapToggle", n(cmcWrapToggle)},
    {"WriteBlock", n(cmcWriteBlock)},
};

// Also kept in strcmp order for the binary search. Several names share a value (CaseSensitive and
// ComInside are both 1, WEFull and MBWarning both 0), so this table is looked up by name only.
// Negative values and the top-bit PerlRegEx flag, stored as a negative int, are why
// MacroConstantValue reports success separately.
constexpr NamedValue macroConstantTable[] = {
    {"BasicRegEx", 0},
    {"CaseSensitive", 1},
    {"ComInside", 1},
    {"DoReplace", 0x400},
    {"EndCom", 0x20},
    {"EndCom2", 0x400},
    {"ExtCom", 0x40},
    {"ExtCom2", 0x800},
    {"ExtOneLineCom", 0x8000},
    {"ExtPrepro", 8},
    {"ExtString", 0x2000},
    {"ExtString2", 0x20000},
    {"ExtString3", 0x80000},
    {"ExtendedRegEx", 0x40000000},
    {"FromBeggining", 0x8000000},
    {"FromCursor", 0},
    {"InfCPU", 3},
    {"InfCompiler", 4},
    {"InfCompilerFlavor", 5},
    {"InfOS", 1},
    {"InfOSFlavor", 2},
    {"InfTVDriver", 0},
    {"InsideCom", 2},
    {"InsideCom2", 0x100},
    {"MBCancelButton", 0x800},
    {"MBConfirmation", 3},
    {"MBError", 1},
    {"MBInformation", 2},
    {"MBNoButton", 0x200},
    {"MBOKButton", 0x400},
    {"MBOKCancel", 0xc00},
    {"MBWarning", 0},
    {"MBYesButton", 0x100},
    {"MBYesNoCancel", 0xb00},
    {"NoOptimizeRegEx", 0x10000000},
    {"NormalText", 0},
    {"OnlySelection", 0x4000000},
    {"OptimizeRegEx", 0},
    {"PerlRegEx", static_cast<int>(0x80000000u)},
    {"Prepro", 4},
    {"PromptOnReplace", 0x40},
    {"RegularEx", 4},
    {"ReplaceAll", 0x80},
    {"RunNoRedirect", 2},
    {"RunStopDebug", 4},
    {"RunUserScreen", 1},
    {"SearchInComm", 8},
    {"SearchOutComm", 0x10},
    {"ShowFuncName", 0x20},
    {"StartCom", 0x10},
    {"StartCom2", 0x200},
    {"StartInCom", 0x80},
    {"StartInCom2", 0x1000},
    {"StartString", 0x4000},
    {"StartString2", 0x10000},
    {"StartString3", 0x40000},
    {"TagsText", 0x20000000},
    {"WEDisk", 3},
    {"WEExtension", 4},
    {"WEFull", 0},
    {"WEFullNoExt", 1},
    {"WENameNoExt", 5},
    {"WEPath", 2},
    {"WholeWordsOnly", 2},
    {"WinASCII", -8},
    {"WinCalendar", -9},
    {"WinClipboard", -3},
    {"WinDebugger", -11},
    {"WinHelp", -4},
    {"WinMP3", -7},
    {"WinMan", -10},
    {"WinMessage", -6},
    {"WinPrj", -5},
    {"WinWatches", -12},
};

// Strict less-than for lower_bound, with the table entry on the left and the searched name on the
// right; it is case-sensitive, so "copy" finds nothing.
bool byName(const NamedValue &entry, const char *name) { return std::strcmp(entry.name, name) < 0; }

const NamedValue *findByName(std::span<const NamedValue> table, const char *name)
{
    // Finds the first entry not less than name; a name missing from the table lands on its
    // successor or on the end, and the exact compare below rejects both. Looking up "Cop" stops at
    // "Copy" and yields null.
    auto found = std::lower_bound(table.begin(), table.end(), name, byName);
    if (found == table.end() || std::strcmp(found->name, name) != 0)
        return nullptr;
    return &*found;
}

// Answers -1 for a name not in the table, which is every name when the table is empty.
int valueByName(std::span<const NamedValue> table, const char *name)
{
    const NamedValue *entry = findByName(table, name);
    return entry ? entry->value : -1;
}

}  // namespace

const std::span<const NamedValue> editorCommandNames(editorCommandTable);
const std::span<const NamedValue> macroConstantNames(macroConstantTable);
// Default-constructed spans hold no entries, so HostCommandNumber, DebuggerCommandNumber and
// HelpContextNumber return -1 for any name.
const std::span<const NamedValue> hostCommandNames;
const std::span<const NamedValue> debuggerCommandNames;
const std::span<const NamedValue> helpContextNames;

// Returns the offset from cmcNoCommand stored in the table, not the command code itself; add
// cmcNoCommand to get the code.
int EditorCommandNumber(const char *name) { return valueByName(editorCommandNames, name); }

const char *EditorCommandName(unsigned command)
{
    // Only the low 16 bits count, then the same base as n() is removed; for example cmcNoCommand,
    // with or without any bits set above bit 15, gives 0 and the name NoCommand.
    const int number = static_cast<int>(command & 0xFFFF) - cmcNoCommand;
    // A linear scan, since the table is ordered by name rather than by value; if two names shared
    // a number, the one earlier in name order would be returned.
    for (const NamedValue &entry : editorCommandNames)
        if (entry.value == number)
            return entry.name;
    // The literal "Unknown" is not a table entry; TComSeqCol::getText compares against this exact
    // text to show an empty line.
    return "Unknown";
}

int HostCommandNumber(const char *name) { return valueByName(hostCommandNames, name); }

int DebuggerCommandNumber(const char *name) { return valueByName(debuggerCommandNames, name); }

int HelpContextNumber(const char *name) { return valueByName(helpContextNames, name); }

// Writes value only on a match and then returns 1; on 0 the value is left untouched, so whatever
// the caller put there before survives a failed lookup.
int MacroConstantValue(const char *name, int &value)
{
    const NamedValue *entry = findByName(macroConstantNames, name);
    if (!entry)
        return 0;
    value = entry->value;
    return 1;
}

TNoCaseNoOwnerStringCollection *EditorCommandNameList()
{
    // The limit is the table size and the delta is 1, so the collection is sized up front to hold
    // the whole table.
    auto *list = new TNoCaseNoOwnerStringCollection(static_cast<ccIndex>(editorCommandNames.size()), 1);
    // Inserts pointers to the table's constant names, not copies, so the strings outlive the list
    // and must never be written through it; the caller owns the list allocated with new.
    for (const NamedValue &entry : editorCommandNames)
        list->insert(const_cast<char *>(entry.name));
    return list;
}
