/*
 * Checks how gdb machine-interface lines, parsed by ParseMiRecord, are read into GdbBreakpoint
 * values: by ReadGdbBreakpoint for a single bkpt tuple, and by ReadGdbBreakpointTable for the
 * reply to break-info. Each case states whether some location of the breakpoint is enabled,
 * whether its condition is invalid at some location, and which location placement picks, with that
 * location's line and address.
 */
#include "debugger/gdbbridge/breakpoint_record.h"

#include <gtest/gtest.h>

using namespace pelix::gdb;

namespace {

// The bkpt tuple of a recorded line of gdb's.
GdbBreakpoint read(const std::string &line)
{
    // Returns a default GdbBreakpoint when the line does not parse or has no bkpt result, so a bad
    // recorded line fails its expectations here instead of stopping the loop.
    auto record = ParseMiRecord(line);
    EXPECT_TRUE(record) << line;
    const MiValue *bkpt = record ? record->results.find("bkpt") : nullptr;
    EXPECT_TRUE(bkpt) << line;
    return bkpt ? ReadGdbBreakpoint(*bkpt) : GdbBreakpoint{};
}

} // namespace

// Lines gdb 13 wrote: whether gdb stops anywhere for the breakpoint, and where it shows.
TEST(BreakpointRecord, ReadsWhetherAndWhereGdbHoldsTheBreakpoint)
{
    // One recorded line and what should be read from it; line_ has a trailing underscore because
    // line is the recorded text.
    struct Case {
        const char *what;
        std::string line;
        bool holds;
        bool conditionInvalid;
        int line_;
        uint64_t address;
    } cases[] = {
        {"one place",
         R"(=breakpoint-created,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x0000000000001169",func="check",file="s.c",fullname="/tmp/s.c",line="12",thread-groups=["i1"],times="0",original-location="s.c:12"})",
         true, false, 12, 0x1169},
        {"disabled by the user: its place is still held",
         R"(=breakpoint-modified,bkpt={number="2",type="breakpoint",disp="keep",enabled="n",addr="0x0000000000001169",func="check",file="s.c",fullname="/tmp/s.c",line="12",thread-groups=["i1"],times="0",original-location="s.c:12"})",
         true, false, 12, 0x1169},
        {"the only place disabled by its condition",
         R"(=breakpoint-modified,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",cond="strstr(s, \"b\") != 0",times="0",original-location="s.c:12",locations=[{number="1.1",enabled="N",addr="0x0000555555555169",func="check",file="s.c",fullname="/tmp/s.c",line="12",thread-groups=["i1"]}]})",
         false, true, 12, 0x555555555169},
        {"one of two places disabled: the other shows",
         R"(=breakpoint-modified,bkpt={number="3",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",cond="x > 1",times="0",original-location="f",locations=[{number="3.1",enabled="N",addr="0x1000",func="f",file="a.c",fullname="/tmp/a.c",line="4",thread-groups=["i1"]},{number="3.2",enabled="y",addr="0x2000",func="f",file="b.c",fullname="/tmp/b.c",line="9",thread-groups=["i1"]}]})",
         true, true, 9, 0x2000},
        {"a place the user disabled in gdb",
         R"(=breakpoint-modified,bkpt={number="4",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",times="0",original-location="f",locations=[{number="4.1",enabled="n",addr="0x1000",func="f",file="a.c",fullname="/tmp/a.c",line="4",thread-groups=["i1"]}]})",
         false, false, 4, 0x1000},
        {"pending",
         R"(=breakpoint-created,bkpt={number="5",type="breakpoint",disp="keep",enabled="y",addr="<PENDING>",pending="lib.c:3",times="0",original-location="lib.c:3"})",
         false, false, 0, 0},
        {"the answer to -break-insert",
         R"(^done,bkpt={number="6",type="breakpoint",disp="keep",enabled="y",addr="0x0000000000001153",func="add",file="s.c",line="7",thread-groups=["i1"],times="0",original-location="s.c:4"})",
         true, false, 7, 0x1153},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const GdbBreakpoint breakpoint = read(c.line);
        // holdsEnabledLocation goes by locations, not by the breakpoint's own enabled flag: in the
        // second case the user disabled the breakpoint with enabled="n", and it still holds. A
        // location marked enabled="N" counts as disabled by its condition, while one marked "n"
        // was disabled by the user and leaves conditionInvalidSomewhere false.
        EXPECT_EQ(breakpoint.holdsEnabledLocation(), c.holds);
        EXPECT_EQ(breakpoint.conditionInvalidSomewhere(), c.conditionInvalid);
        const GdbBreakpointLocation *where = breakpoint.placement();
        EXPECT_EQ(where ? where->line : 0, c.line_);
        EXPECT_EQ(where ? where->address : 0, c.address);
    }
    const GdbBreakpoint disabled = read(cases[1].line);
    EXPECT_FALSE(disabled.enabled);
    const GdbBreakpoint conditioned = read(cases[2].line);
    EXPECT_EQ(conditioned.number, 1);
    EXPECT_EQ(conditioned.condition, "strstr(s, \"b\") != 0");
    EXPECT_EQ(conditioned.placement()->fileName, "/tmp/s.c");
    EXPECT_EQ(conditioned.placement()->function, "check");
    EXPECT_TRUE(read(cases[5].line).pending);
    EXPECT_EQ(read(cases[6].line).placement()->fileName, "s.c") << "the file's name when gdb gives no full name";
}

TEST(BreakpointRecord, ReadsTheTableOfBreakInfo)
{
    auto record = ParseMiRecord(
        R"(^done,BreakpointTable={nr_rows="2",nr_cols="6",hdr=[{width="7",alignment="-1",col_name="number",colhdr="Num"}],body=[bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",cond="strstr(s, \"b\") != 0",times="0",original-location="s.c:12",locations=[{number="1.1",enabled="N",addr="0x0000555555555169",func="check",file="s.c",fullname="/tmp/s.c",line="12",thread-groups=["i1"]}]},bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="0x0000555555555153",func="add",file="s.c",fullname="/tmp/s.c",line="7",thread-groups=["i1"],times="0",original-location="s.c:4"}]})");
    ASSERT_TRUE(record);
    // Each bkpt in the table's body becomes one GdbBreakpoint, in order; the hdr list of columns
    // yields no entry.
    const auto breakpoints = ReadGdbBreakpointTable(record->results);
    ASSERT_EQ(breakpoints.size(), 2u);
    EXPECT_EQ(breakpoints[0].number, 1);
    EXPECT_FALSE(breakpoints[0].holdsEnabledLocation());
    EXPECT_EQ(breakpoints[1].number, 2);
    EXPECT_TRUE(breakpoints[1].holdsEnabledLocation());
    // A bare ^done has no BreakpointTable result, and reading it gives an empty vector.
    EXPECT_TRUE(ReadGdbBreakpointTable(ParseMiRecord("^done")->results).empty());
}
