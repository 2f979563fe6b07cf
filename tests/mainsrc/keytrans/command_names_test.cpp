/*
 * Checks the editor command name table and its lookups. Every name maps to a number relative to
 * 600, the number of NoCommand, and the numbers cover a fixed range plus two trigger codes.
 * Reverse lookups answer "Unknown" outside that range, and macro constants resolve only by exact
 * name. The case-insensitive name list borrows the table's own texts. EditorCommandNumber answers
 * an offset, so the tests add 600 before comparing with full command numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <strings.h>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/command_names.h"

namespace {

// True when each name is strictly greater than the one before it in strcmp byte order, so a
// duplicate name or an out-of-order pair fails; an empty or one-entry table counts as sorted.
bool sortedByName(std::span<const NamedValue> table)
{
    for (size_t i = 1; i < table.size(); ++i)
        if (std::strcmp(table[i - 1].name, table[i].name) >= 0)
            return false;
    return true;
}

TEST(CommandNames, EveryEditorCommandHasANameThatLooksUpItsNumber)
{
    ASSERT_TRUE(sortedByName(editorCommandNames));
    // The 157 numbers from 600 to 757 without 752, plus the two triggers, make 159 distinct
    // values, so 164 entries include five names that share a number with another, such as the
    // SaveAs aliases of 693.
    EXPECT_EQ(editorCommandNames.size(), 164u);
    std::set<int> numbers;
    for (const NamedValue &entry : editorCommandNames) {
        EXPECT_EQ(EditorCommandNumber(entry.name), entry.value) << entry.name;
        // Adding cmcNoCommand turns the table's offsets back into full command numbers, and the
        // set folds shared numbers together.
        numbers.insert(entry.value + cmcNoCommand);
    }
    // 600 to 757 except 752, and the two trigger codes.
    std::set<int> expected{cmcQuickTrigger, cmcBlockTrigger};
    for (int command = 600; command <= 757; ++command)
        if (command != 752)
            expected.insert(command);
    EXPECT_EQ(numbers, expected);
}

TEST(CommandNames, NumbersOfNamedCommands)
{
    struct Case {
        const char *name;
        int command;
    };
    // Aliases share a number: the three names mapped to 693 all answer the same offset, while
    // SaveAs is a separate command.
    const Case cases[] = {
        {"NoCommand", 600}, {"ToLower", 601}, {"LineUp", 656}, {"TextEnd", 661},
        {"SelRectStart", 695}, {"SelRectEnd", 696}, {"SelRectCopy", 697}, {"SelRectPaste", 698},
        {"SelRectDel", 699}, {"SelRectMove", 700}, {"SelRectCut", 701}, {"SelRectHide", 702},
        {"SaveAsConvertEOL", 693}, {"SaveAsDOS", 693}, {"SaveAsUNIX", 693}, {"SaveAs", 715},
        {"SaveAsNoConvertEOL", 755}, {"CopyOSClip", 710}, {"PasteOSClip", 711}, {"CutOSClip", 737},
        {"RunSel_sLisp", 748}, {"CompactBufferNi", 757}, {"QuickTrigger", 854}, {"BlockTrigger", 855},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EditorCommandNumber(c.name) + 600, c.command) << c.name;
    // The raw answer is the offset, not the full number: 656 - 600 = 56.
    EXPECT_EQ(EditorCommandNumber("LineUp"), 56);
}

TEST(CommandNames, UnknownNamesAndNumbers)
{
    // Lookup takes the exact, case-sensitive name without the cmc prefix; wrong case, a prefixed
    // name and the empty string all answer -1.
    EXPECT_EQ(EditorCommandNumber("lineup"), -1);
    EXPECT_EQ(EditorCommandNumber("cmcLineUp"), -1);
    EXPECT_EQ(EditorCommandNumber(""), -1);
    EXPECT_STREQ(EditorCommandName(656), "LineUp");
    // Reverse lookup is expected to give the same name for a number 65536 above 656.
    EXPECT_STREQ(EditorCommandName(600 + 65536 + 56), "LineUp");
    // 599 is below the range, 752 is the gap inside it and 758 is past its end, so each answers
    // Unknown; the trigger codes above the range still have names.
    EXPECT_STREQ(EditorCommandName(599), "Unknown");
    EXPECT_STREQ(EditorCommandName(752), "Unknown");
    EXPECT_STREQ(EditorCommandName(758), "Unknown");
    EXPECT_STREQ(EditorCommandName(cmcBlockTrigger), "BlockTrigger");
    // The host, debugger and help-context lookups also answer -1 for a name they do not hold.
    EXPECT_EQ(HostCommandNumber("Quit"), -1);
    EXPECT_EQ(DebuggerCommandNumber("Watches"), -1);
    EXPECT_EQ(HelpContextNumber("WatchList"), -1);
}

TEST(CommandNames, MacroConstants)
{
    // The constant table keeps the same strict byte order as the command table.
    ASSERT_TRUE(sortedByName(macroConstantNames));
    EXPECT_EQ(macroConstantNames.size(), 74u);
    struct Case {
        const char *name;
        int value;
    };
    const Case cases[] = {
        {"MBOKCancel", 0xC00}, {"BasicRegEx", 0}, {"PerlRegEx", INT_MIN},
        {"ExtendedRegEx", 0x40000000}, {"WinWatches", -12}, {"ExtString3", 0x80000},
    };
    for (const Case &c : cases) {
        // The sentinel 12345 shows the lookup writes the output only on a hit, which returns 1.
        int value = 12345;
        EXPECT_EQ(MacroConstantValue(c.name, value), 1) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    int value = 12345;
    // A miss, here only by letter case, returns 0 and leaves the output untouched.
    EXPECT_EQ(MacroConstantValue("mbokcancel", value), 0);
    EXPECT_EQ(value, 12345);
}

}  // namespace

namespace {

TEST(CommandNames, NameListIsSortedWithoutCaseAndDoesNotOwnTheNames)
{
    // The list is ordered with strcasecmp, which can differ from the strict byte order of the
    // table it is built from.
    TNoCaseNoOwnerStringCollection *list = EditorCommandNameList();
    ASSERT_EQ(list->getCount(), 164);
    for (ccIndex i = 1; i < list->getCount(); ++i)
        EXPECT_LT(strcasecmp(static_cast<char *>(list->at(i - 1)), static_cast<char *>(list->at(i))), 0);
    // Byte order puts "SelRectToLower" before "SelectOff"; without case it comes after.
    ccIndex selectOff = 0, selRectToLower = 0;
    // search compares without case, so any capitalisation finds the entry and reports its index.
    ASSERT_TRUE(list->search(const_cast<char *>("selectoff"), selectOff));
    ASSERT_TRUE(list->search(const_cast<char *>("SELRECTTOLOWER"), selRectToLower));
    EXPECT_LT(selectOff, selRectToLower);
    // The items are the table's own texts; destroying the list leaves them alone.
    EXPECT_EQ(list->at(selectOff), static_cast<const void *>(
        std::find_if(editorCommandNames.begin(), editorCommandNames.end(),
                     [](const NamedValue &e) { return std::strcmp(e.name, "SelectOff") == 0; })->name));
    TObject::destroy(list);
    // This lookup reads the same table text the list pointed at, so it depends on the destroyed
    // list having freed none of its items.
    EXPECT_EQ(EditorCommandNumber("SelectOff"), cmcSelectOff - 600);
}

}  // namespace
