/*
 * Builds the editor's built-in key-binding table entirely at compile time and hands it to the
 * translator. Fourteen three-command lists wrap each selecting motion between select-on and
 * select-off. The Ctrl+K, Ctrl+Q and root nodes are filled from literal entries, sorted by key
 * code, and laid out in one DefaultKeyTable with the lists before the nodes. Prefix and list
 * entries store byte offsets counted from the root node, so the block refers only to itself.
 * static_asserts check key order and node layout, and the finished table is copied into a writable
 * object whose root editorKeyBindings starts from in static mode.
 */
#include "mainsrc/keytrans/default_key_table.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/key_translate.h"
#include "tvision/keys.h"

namespace {

// The helpers OR modifier flag bits into a key code, so ctrl(kbK) is Ctrl+K as the key field of an
// entry holds it.
constexpr uint16_t shift(uint16_t key) { return key | kbShiftCode; }
constexpr uint16_t ctrl(uint16_t key) { return key | kbCtrlCode; }
constexpr uint16_t shiftCtrl(uint16_t key) { return key | kbShiftCode | kbCtrlCode; }

// The motions of the selecting command lists, in table order.
enum SelectMotion {
    selLineStart, selLineUp, selPageUp, selCharLeft, selCharRight, selLineEnd, selLineDown,
    selPageDown, selWordLeft, selWordRight, selFirstLineInScreen, selTextStart,
    // selectMotionCount must stay at most 14, the size of DefaultKeyTable::selectLists, or
    // makeDefaultKeyTable's copy loop stops the constant evaluation.
    selLastLineInScreen, selTextEnd, selectMotionCount
};

// Indexed by SelectMotion, so its order must match the enum; makeSelectLists takes entry i for
// list i.
constexpr ushort selectMotionCommands[selectMotionCount] = {
    cmcLineStart, cmcLineUp, cmcPageUp, cmcCharLeft, cmcCharRight, cmcLineEnd, cmcLineDown,
    cmcPageDown, cmcWordLeft, cmcWordRight, cmcFirstLineInScreen, cmcTextStart,
    cmcLastLineInScreen, cmcTextEnd,
};

// Offsets count from the root node; the lists and child nodes lie before it.
constexpr uint32_t offsetFromRoot(size_t offset)
{
    // Subtracting as int32 turns targets before the root into negative offsets stored as two's
    // complement, which the static mode reads as signed. With 14 lists of 8 bytes, ctrlK of 496
    // bytes and ctrlQ of 408 bytes laid out back to back, root lies at 1016, so the first list
    // (offset 0) becomes -1016.
    return static_cast<uint32_t>(static_cast<int32_t>(offset) -
                                 static_cast<int32_t>(offsetof(DefaultKeyTable, root)));
}

// A key that runs one command; its data word is the command number itself, not an offset.
constexpr KeyBindEntry command(uint16_t key, ushort cmc) { return {key, bindCommand, cmc}; }

constexpr KeyBindEntry select(uint16_t key, SelectMotion motion)
{
    // Keys with the same motion share one list; for example, Shift+Left and Shift+Ctrl+S both use
    // selCharLeft. Each list is 8 bytes (a u16 count and three u16 commands), so motion m lies 8·m
    // bytes into selectLists.
    return {key, bindCommandList,
            offsetFromRoot(offsetof(DefaultKeyTable, selectLists) +
                           motion * sizeof(KeyBindListOf<3>))};
}

constexpr KeyBindEntry prefix(uint16_t key, size_t childOffset)
{
    // childOffset is the child's position inside DefaultKeyTable, taken with offsetof at the call
    // sites.
    return {key, bindPrefix, offsetFromRoot(childOffset)};
}

// A node's entries sorted by key code, as the translator's binary search needs them.
template <size_t N>
constexpr KeyBindNodeOf<N> sortedNode(std::array<KeyBindEntry, N> entries)
{
    // Ties cannot survive, because keysAscending rejects equal neighbours, so the sort need not be
    // stable.
    std::sort(entries.begin(), entries.end(),
              [](const KeyBindEntry &a, const KeyBindEntry &b) { return a.key < b.key; });
    // The count is N and the total starts at 0; the translator fills the totals in later, which is
    // why the table stays writable.
    KeyBindNodeOf<N> node{{N, 0}, {}};
    for (size_t i = 0; i < N; ++i)
        node.entries[i] = entries[i];
    return node;
}

template <size_t N>
constexpr bool keysAscending(const KeyBindNodeOf<N> &node)
{
    // Strict order: a key bound twice compares equal to its neighbour after sorting and fails,
    // which is how the static_assert below catches it.
    for (size_t i = 1; i < N; ++i)
        if (node.entries[i - 1].key >= node.entries[i].key)
            return false;
    return true;
}

constexpr std::array<KeyBindListOf<3>, selectMotionCount> makeSelectLists()
{
    std::array<KeyBindListOf<3>, selectMotionCount> lists{};
    for (int i = 0; i < selectMotionCount; ++i)
        lists[i] = {3, {cmcSelectOn, selectMotionCommands[i], cmcSelectOff}};
    return lists;
}

// Each letter bound alone and with Ctrl to the same command.
template <size_t N>
constexpr void addLetterTwins(KeyBindEntry *&out, const std::array<KeyBindEntry, N> &letters)
{
    // Two entries per letter; `out` advances through the reference so the next helper writes on
    // from here.
    for (const KeyBindEntry &entry : letters) {
        *out++ = entry;
        *out++ = command(ctrl(entry.key), static_cast<ushort>(entry.data));
    }
}

// The ten digits alone and with Ctrl, bound to `firstCommand` + digit.
constexpr void addDigitTwins(KeyBindEntry *&out, ushort firstCommand)
{
    // Relies on kb0 to kb9 being consecutive codes; digit 3 binds kb0 + 3 and Ctrl+(kb0 + 3) to
    // firstCommand + 3.
    for (uint16_t digit = 0; digit < 10; ++digit) {
        *out++ = command(kb0 + digit, firstCommand + digit);
        *out++ = command(ctrl(kb0 + digit), firstCommand + digit);
    }
}

constexpr KeyBindNodeOf<61> makeCtrlK()
{
    // 61 is 14 letters twice, plus 10 digits twice, plus 13 single entries, and it must match what
    // is written. Writing past the end stops the constant evaluation. Entries left unwritten stay
    // key 0, and two of them fail keysAscending.
    std::array<KeyBindEntry, 61> entries{};
    KeyBindEntry *out = entries.data();
    addLetterTwins(out, std::array{
        command(kbB, cmcStartSelect), command(kbC, cmcCopyBlock), command(kbH, cmcHideSelect),
        command(kbI, cmcIndentBlkOne), command(kbK, cmcEndSelect), command(kbL, cmcMarkLine),
        command(kbM, cmcToUpper), command(kbO, cmcToLower), command(kbR, cmcReadBlock),
        command(kbT, cmcMarkWord), command(kbU, cmcUnIndentBlkOne), command(kbV, cmcMoveBlock),
        command(kbW, cmcWriteBlock), command(kbY, cmcCut),
    });
    addDigitTwins(out, cmcPutMark0);
    // Shift+M and Shift+V both give cmcSelRectMove; this Ctrl+Tab belongs to the Ctrl+K node and
    // is separate from the root's Ctrl+Tab.
    for (KeyBindEntry entry : {
             command(kbTab, cmcIndentBlk), command(ctrl(kbTab), cmcIndentBlk),
             command(shift(kbTab), cmcUnIndentBlk),
             command(shift(kbA), cmcToggleMoveOnPaste), command(shift(kbB), cmcSelRectStart),
             command(shift(kbC), cmcSelRectCopy), command(shift(kbH), cmcSelRectHide),
             command(shift(kbK), cmcSelRectEnd), command(shift(kbL), cmcSelRectDel),
             command(shift(kbM), cmcSelRectMove), command(shift(kbP), cmcSelRectPaste),
             command(shift(kbT), cmcSelRectCut), command(shift(kbV), cmcSelRectMove),
         })
        *out++ = entry;
    return sortedNode(entries);
}

constexpr KeyBindNodeOf<50> makeCtrlQ()
{
    // 50 is 14 letters twice, plus 10 digits twice, plus P and Esc, which get no Ctrl twin; the
    // same size rule as in makeCtrlK holds.
    std::array<KeyBindEntry, 50> entries{};
    KeyBindEntry *out = entries.data();
    addLetterTwins(out, std::array{
        command(kbA, cmcReplace), command(kbB, cmcGoBeginBlock), command(kbC, cmcTextEnd),
        command(kbD, cmcLineEnd), command(kbE, cmcFirstLineInScreen), command(kbF, cmcFind),
        command(kbH, cmcDelStart), command(kbK, cmcGoEndBlock), command(kbL, cmcSelLength),
        command(kbM, cmcChooseMacro), command(kbR, cmcTextStart), command(kbS, cmcLineStart),
        command(kbX, cmcLastLineInScreen), command(kbY, cmcDelEnd),
    });
    addDigitTwins(out, cmcGotoMark0);
    *out++ = command(kbP, cmcJumpLastCursorPos);
    *out++ = command(kbEsc, cmcSearchComplement);
    return sortedNode(entries);
}

constexpr KeyBindNodeOf<88> makeRoot()
{
    // 88 is the 78 listed entries plus Ctrl+0 to Ctrl+9.
    std::array<KeyBindEntry, 88> entries{};
    KeyBindEntry *out = entries.data();
    // Ctrl+K and Ctrl+Q are the only prefix entries here; every other entry binds a command or a
    // shared selecting list.
    for (KeyBindEntry entry : {
             // Navigation.
             command(kbHome, cmcLineStart), command(kbEnd, cmcLineEnd),
             command(kbUp, cmcLineUp), command(kbDown, cmcLineDown),
             command(kbPgUp, cmcPageUp), command(kbPgDn, cmcPageDown),
             command(kbLeft, cmcCharLeft), command(kbRight, cmcCharRight),
             command(ctrl(kbHome), cmcFirstLineInScreen), command(ctrl(kbEnd), cmcLastLineInScreen),
             command(ctrl(kbPgUp), cmcTextStart), command(ctrl(kbPgDn), cmcTextEnd),
             command(ctrl(kbLeft), cmcWordLeft), command(ctrl(kbRight), cmcWordRight),
             // Other plain keys.
             command(kbEsc, cmcHideSelect), command(kbBackSpace, cmcBackSpace),
             command(kbEnter, cmcNewLine), command(kbInsert, cmcInsMode),
             command(kbDelete, cmcDelCharClear), command(kbMacro, cmcExpandCode),
             // Shift.
             command(shift(kbBackSpace), cmcBackSpace), command(shift(kbEnter), cmcNewLine),
             select(shift(kbHome), selLineStart), select(shift(kbUp), selLineUp),
             select(shift(kbPgUp), selPageUp), select(shift(kbLeft), selCharLeft),
             select(shift(kbRight), selCharRight), select(shift(kbEnd), selLineEnd),
             select(shift(kbDown), selLineDown), select(shift(kbPgDn), selPageDown),
             // Ctrl and a letter.
             command(ctrl(kbA), cmcWordLeft), command(ctrl(kbC), cmcPageDown),
             command(ctrl(kbD), cmcCharRight), command(ctrl(kbE), cmcLineUp),
             command(ctrl(kbF), cmcWordRight), command(ctrl(kbG), cmcDelChar),
             command(ctrl(kbH), cmcBackSpace), command(ctrl(kbJ), cmcGotoEditorLine),
             prefix(ctrl(kbK), offsetof(DefaultKeyTable, ctrlK)),
             command(ctrl(kbL), cmcSearchAgain), command(ctrl(kbM), cmcNewLine),
             command(ctrl(kbN), cmcInsertNewLine), command(ctrl(kbO), cmcIndentMode),
             command(ctrl(kbP), cmcIntelIndentMode),
             prefix(ctrl(kbQ), offsetof(DefaultKeyTable, ctrlQ)),
             command(ctrl(kbR), cmcPageUp), command(ctrl(kbS), cmcCharLeft),
             command(ctrl(kbT), cmcDelWord), command(ctrl(kbU), cmcUndo),
             command(ctrl(kbV), cmcInsMode), command(ctrl(kbX), cmcLineDown),
             command(ctrl(kbY), cmcDelLine),
             // Other Ctrl keys.
             command(ctrl(kbOpenBrace), cmcSearchStart), command(ctrl(kbCloseBrace), cmcSearchEnd),
             command(ctrl(kbBackSpace), cmcDelPrevWord), command(ctrl(kbTab), cmcSmartIndent),
             command(ctrl(kbEnter), cmcLoadFileUnderCur), command(ctrl(kbSpace), cmcExpandCode),
             command(ctrl(kbInsert), cmcCopy), command(ctrl(kbDelete), cmcClear),
             // Shift+Ctrl.
             select(shiftCtrl(kbA), selWordLeft), select(shiftCtrl(kbC), selPageDown),
             select(shiftCtrl(kbD), selCharRight), select(shiftCtrl(kbE), selLineUp),
             select(shiftCtrl(kbF), selWordRight), select(shiftCtrl(kbR), selPageUp),
             select(shiftCtrl(kbS), selCharLeft), select(shiftCtrl(kbX), selLineDown),
             command(shiftCtrl(kb0), cmcSearchClPar), command(shiftCtrl(kb9), cmcSearchOpPar),
             command(shiftCtrl(kbTab), cmcSmartUnIndent),
             select(shiftCtrl(kbHome), selFirstLineInScreen), select(shiftCtrl(kbPgUp), selTextStart),
             select(shiftCtrl(kbLeft), selWordLeft), select(shiftCtrl(kbRight), selWordRight),
             select(shiftCtrl(kbEnd), selLastLineInScreen), select(shiftCtrl(kbPgDn), selTextEnd),
             command(shiftCtrl(kbInsert), cmcReplaceSelect),
         })
        *out++ = entry;
    // In the root, Ctrl+digit runs the same goto-mark commands as Ctrl+Q followed by that digit.
    for (uint16_t digit = 0; digit < 10; ++digit)
        *out++ = command(ctrl(kb0 + digit), cmcGotoMark0 + digit);
    return sortedNode(entries);
}

constexpr DefaultKeyTable makeDefaultKeyTable()
{
    // Value-initialised so that no byte is left indeterminate in a constant expression.
    DefaultKeyTable table{};
    const auto lists = makeSelectLists();
    for (int i = 0; i < selectMotionCount; ++i)
        table.selectLists[i] = lists[i];
    // The order of these stores does not matter, since every offset comes from offsetof and not
    // from the build order.
    table.ctrlK = makeCtrlK();
    table.ctrlQ = makeCtrlQ();
    table.root = makeRoot();
    return table;
}

// Built once at compile time so the static_asserts below can check the finished nodes.
constexpr DefaultKeyTable builtTable = makeDefaultKeyTable();
static_assert(keysAscending(builtTable.ctrlK) && keysAscending(builtTable.ctrlQ) &&
                  keysAscending(builtTable.root),
              "every key is bound at most once per node");
// The nodes' entries must follow their headers directly.
static_assert(offsetof(DefaultKeyTable, ctrlK.entries) == offsetof(DefaultKeyTable, ctrlK) + 8);
// KeyBindNode::entries() finds the entries at header + 1, eight bytes on, so any padding there
// would misplace every entry.
static_assert(offsetof(DefaultKeyTable, root.entries) == offsetof(DefaultKeyTable, root) + 8);

}  // namespace

// constinit fills the copy before any dynamic initialisation; the object stays non-const because
// the translator writes node totals into it.
constinit DefaultKeyTable defaultKeyTable = builtTable;

// kbtStatic makes the translator read prefix and list data as signed offsets from this root.
// defaultKeyTable is constant-initialised, so it is filled before this constructor runs.
TKeyTranslate editorKeyBindings(defaultKeyTable.rootNode(), kbtStatic);
