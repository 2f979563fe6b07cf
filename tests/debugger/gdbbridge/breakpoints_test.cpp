#include "tests/debugger/gdbbridge/recording_hooks.h"
#include "tests/harness/fixtures.h"

#include <iterator>
#include <string>
#include <vector>


using namespace pelix::test;

namespace {


BreakpointRecord record(const char *file, const char *function, int line, const char *condition = nullptr, int count = 0)
{
    return {bfEnabled, -1, 0, const_cast<char *>(file), const_cast<char *>(condition), const_cast<char *>(function), count, line};
}

} // namespace

class Breakpoints : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        useProgram("bridge_stepper");
    }
};

TEST_F(Breakpoints, ConditionAndIgnoreCountDecideWhereTheProgramStops)
{
    BreakpointRecord onAdd = record(nullptr, "add", 0, "b == 3");
    ModifyBreakpoint(&onAdd, -1);   // flags come from the fields
    EXPECT_EQ(GetBreakpoint(0)->flags, bfEnabled | bfFunction | bfCondition);
    RunOrContinue();
    // add(0, 4) is passed over; add(4, 3) stops.
    EXPECT_EQ(hooks.lastStopLine, 21);
    EXPECT_STREQ(EvaluateExpression("a"), "4");
    // The function breakpoint learnt its file and line.
    ASSERT_NE(GetBreakpoint(0)->fileName, nullptr);
    EXPECT_TRUE(std::string(GetBreakpoint(0)->fileName).ends_with("stepper.c"));
    EXPECT_EQ(GetBreakpoint(0)->line, 21);
    EXPECT_NE(GetBreakpoint(0)->address, 0u);
    KillProgram();

    BreakpointRecord *entry = GetBreakpoint(0);
    std::free(entry->condition);
    entry->condition = nullptr;
    entry->count = 1;
    ModifyBreakpoint(entry, 0);
    EXPECT_EQ(GetBreakpoint(0)->flags, bfEnabled | bfFunction | bfIgnoreCount);
    hooks.clear();
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 21);
    EXPECT_STREQ(EvaluateExpression("a"), "4");   // the first hit was ignored
}

TEST_F(Breakpoints, DisabledEnabledAndDeletedEntries)
{
    AddLineBreakpoint("stepper.c", 30);
    AddLineBreakpoint("src/stepper.c", 31);
    AddLineBreakpoint("stepper.c", 33);
    DisableBreakpoint(0);
    EXPECT_EQ(GetBreakpoint(0)->flags & bfEnabled, 0);
    RunOrContinue();   // a session sets all three; the disabled one is skipped
    EXPECT_EQ(hooks.lastStopLine, 31);
    std::string table = gdbBreakpointTable();
    EXPECT_NE(table.find("keep n"), std::string::npos) << table;

    EXPECT_EQ(FindBreakpoint("stepper.c", 31), 1);
    EXPECT_EQ(FindBreakpoint("src/stepper.c", 31), 1);
    EXPECT_EQ(FindBreakpoint("stepper.c", 32), -1);

    DeleteBreakpoint(1);
    EXPECT_EQ(GetBreakpointCount(), 2);
    EXPECT_EQ(GetBreakpoint(1)->line, 33);
    EnableBreakpoint(0);
    EXPECT_NE(GetBreakpoint(0)->flags & bfEnabled, 0);
    table = gdbBreakpointTable();
    EXPECT_EQ(table.find("keep n"), std::string::npos) << table;
    EXPECT_EQ(table.find(":31"), std::string::npos) << table;
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 33);

    // Indices outside the table are ignored.
    DeleteBreakpoint(7);
    EnableBreakpoint(-1);
    EXPECT_EQ(GetBreakpoint(5), nullptr);
    EXPECT_EQ(GetBreakpointCount(), 2);
}

TEST_F(Breakpoints, RefusedBreakpointsStayUnsetAndDisturbNothing)
{
    AddLineBreakpoint("stepper.c", 30);
    ASSERT_EQ(StartDebugSession(), 1);
    int good = GetBreakpoint(0)->number;
    ASSERT_GT(good, 0);

    // A place gdb does not know before the program runs may lie in a library it has not
    // loaded yet: the entry waits for them, untold, and is told in gdb's words if it is
    // still refused once they are loaded.
    struct Case {
        BreakpointRecord entry;
        BreakpointRefusal refusal;
        const char *toldOnceLoaded;
    } cases[] = {
        {record("nosuchfile.c", nullptr, 3), BreakpointRefusal::awaitingLibraries,
         "showMessage 14 line 3: No source file named nosuchfile.c."},
        {record("stepper.c", nullptr, 23), BreakpointRefusal::refused, nullptr},   // blank between functions
        {record("stepper.c", nullptr, 999), BreakpointRefusal::awaitingLibraries,
         "showMessage 14 line 999: No line 999 in file \"stepper.c\"."},
        {record(nullptr, "no_such_function", 0), BreakpointRefusal::awaitingLibraries,
         "showMessage 14 line 0: Function \"no_such_function\" not defined."},
        {record(nullptr, nullptr, 12), BreakpointRefusal::refused, nullptr},   // no file: never sent
    };
    std::vector<std::string> toldOnceLoaded;
    for (auto &c : cases) {
        hooks.clear();
        c.entry.flags |= c.entry.functionName ? bfFunction : bfFileLine;
        AddBreakpoint(&c.entry);
        int index = GetBreakpointCount() - 1;
        EXPECT_EQ(GetBreakpoint(index)->number, -1) << index;
        EXPECT_EQ(GetBreakpoint(index)->refusal, c.refusal) << index;
        EXPECT_EQ(hooks.named("showMessage").size(), c.toldOnceLoaded ? 0u : 1u) << index;
        EXPECT_EQ(hooks.named("showMessage 2").size(), c.toldOnceLoaded ? 0u : 1u) << index;
        EXPECT_EQ(GetBreakpoint(0)->number, good) << index;
        bool sendable = c.entry.fileName || c.entry.functionName;
        EXPECT_EQ(hooks.named("output:").empty(), !sendable) << index;   // nothing went to gdb
        if (c.toldOnceLoaded)
            toldOnceLoaded.push_back(c.toldOnceLoaded);
    }
    std::string table = gdbBreakpointTable();
    EXPECT_NE(table.find("stepper.c:30"), std::string::npos) << table;
    EXPECT_EQ(table.find("\n2 "), std::string::npos) << table;   // nothing else is held

    hooks.clear();
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 30);
    EXPECT_EQ(hooks.named("showMessage"), toldOnceLoaded);
    for (int i = 1; i < GetBreakpointCount(); ++i) {
        EXPECT_EQ(GetBreakpoint(i)->number, -1) << i;
        EXPECT_EQ(GetBreakpoint(i)->refusal, BreakpointRefusal::refused) << i;
    }
    table = gdbBreakpointTable();
    EXPECT_EQ(table.find("\n2 "), std::string::npos) << table;
    EXPECT_EQ(table.find("solib"), std::string::npos) << table;

    // A function's first line is a line with code, even though gdb puts the
    // breakpoint after the prologue.
    hooks.clear();
    int first = AddLineBreakpoint("stepper.c", 20);
    EXPECT_GT(GetBreakpoint(first)->number, 0);
    EXPECT_TRUE(hooks.named("showMessage").empty());
}

TEST_F(Breakpoints, EveryEntryIsSetAgainAtEachSessionStart)
{
    AddLineBreakpoint("stepper.c", 33);
    BreakpointRecord onLabel = record(nullptr, "label", 0);
    ModifyBreakpoint(&onLabel, -1);
    EXPECT_EQ(GetBreakpoint(0)->number, -1);   // no program loaded yet
    NextLine();
    EXPECT_GT(GetBreakpoint(0)->number, 0);
    EXPECT_GT(GetBreakpoint(1)->number, 0);
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 33);
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 16);   // in label
    RunOrContinue();   // exit
    EXPECT_EQ(hooks.named("programExited").size(), 1u);
    EXPECT_EQ(GetBreakpoint(0)->number, -1);
    EXPECT_EQ(GetBreakpoint(1)->number, -1);
    hooks.clear();
    RunOrContinue();   // a new run sets both again
    EXPECT_GT(GetBreakpoint(0)->number, 0);
    EXPECT_GT(GetBreakpoint(1)->number, 0);
    EXPECT_EQ(hooks.lastStopLine, 33);
}

TEST_F(Breakpoints, ARefusalIsToldOncePerEntryUntilTheEntryChanges)
{
    BreakpointRecord blank = record("stepper.c", nullptr, 23);
    blank.flags |= bfFileLine;
    AddBreakpoint(&blank);
    BreakpointRecord missing = record(nullptr, "no_such_function", 0);
    missing.flags |= bfFunction;
    AddBreakpoint(&missing);
    for (int session = 0; session < 3; ++session) {
        hooks.clear();
        RunOrContinue();   // to the end; the missing function is refused once libraries are loaded
        EXPECT_EQ(hooks.named("showMessage").size(), session == 0 ? 2u : 0u) << session;
    }
    // Edited, the entry is a new breakpoint and its refusal is told again.
    hooks.clear();
    GetBreakpoint(0)->line = 18;
    ModifyBreakpoint(GetBreakpoint(0), 0);
    EXPECT_EQ(hooks.named("showMessage 2"), std::vector<std::string>{"showMessage 2 line 18"});
    // The place it left is no longer remembered: a new breakpoint there is told again.
    hooks.clear();
    AddBreakpoint(&blank);
    EXPECT_EQ(hooks.named("showMessage 2"), std::vector<std::string>{"showMessage 2 line 23"});
    // Deleted and set again, too.
    hooks.clear();
    DeleteBreakpoint(1);
    AddBreakpoint(&missing);
    RunOrContinue();
    EXPECT_EQ(hooks.named("showMessage 14").size(), 1u);
}

// gdb puts a breakpoint asked for on a function's opening line on the function's first
// statement: the entry follows the line gdb chose, where the program stops, whether it
// was set at a session start or at once.
TEST_F(Breakpoints, AnEntryFollowsTheLineGdbPutsItOn)
{
    AddLineBreakpoint("stepper.c", 20);   // add's "{"
    EXPECT_EQ(GetBreakpoint(0)->line, 20) << "no program loaded: the line asked for";
    ASSERT_EQ(StartDebugSession(), 1);
    AddLineBreakpoint("stepper.c", 10);   // count's "{"
    EXPECT_EQ(GetBreakpoint(0)->line, 21);
    EXPECT_EQ(GetBreakpoint(1)->line, 11);
    EXPECT_EQ(FindBreakpoint("stepper.c", 21), 0);
    EXPECT_EQ(FindBreakpoint("stepper.c", 20), -1);
    EXPECT_TRUE(hooks.named("showMessage").empty());

    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 21);
    // gdb moved its breakpoints when the program was loaded into memory: the entry is
    // where the program stopped.
    EXPECT_EQ(GetBreakpoint(0)->address, GetStopAddress());
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 11);
    EXPECT_EQ(GetBreakpoint(1)->address, GetStopAddress());
    KillProgram();
    EXPECT_EQ(GetBreakpoint(0)->line, 21) << "the line stays gdb's when gdb no longer holds it";
}

// g++ gives the opening line of a member function defined in its class, or of a function
// template, no code of its own. A breakpoint there takes gdb's line, the function's first
// statement, as on a C function's opening line; lines between functions stay refused,
// though gdb would put them on the next function's first statement too.
TEST_F(BridgeTest, ABreakpointOnTheOpeningLineOfAnInClassMemberOrATemplateTakesGdbsLine)
{
    useProgram("cpp_names");
    struct Case {
        int asked, kept;   // kept 0: refused
    } cases[] = {
        {14, 15},   // Counter::bump's "{"
        {27, 28},   // make_map's "{"
        {26, 28},   // make_map's signature
        {21, 22},   // an inline function's "{", which has code
        {18, 0},    // the class's "};"
        {24, 0},    // the blank line before the template
    };
    // Set by a session start's batch, then one by one into a loaded program.
    for (bool atSessionStart : {true, false}) {
        SCOPED_TRACE(atSessionStart ? "session start" : "one by one");
        ResetProgram();
        while (GetBreakpointCount() > 0)
            DeleteBreakpoint(0);
        if (!atSessionStart) {
            ASSERT_EQ(StartDebugSession(), 1);
        }
        hooks.clear();
        for (const Case &c : cases)
            AddLineBreakpoint("names.h", c.asked);
        if (atSessionStart) {
            ASSERT_EQ(StartDebugSession(), 1);
        }
        std::vector<std::string> refused;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const BreakpointRecord &entry = *GetBreakpoint(int(i));
            EXPECT_EQ(entry.number > 0, cases[i].kept > 0) << cases[i].asked;
            EXPECT_EQ(entry.line, cases[i].kept ? cases[i].kept : cases[i].asked);
            if (!cases[i].kept)
                refused.push_back("showMessage 2 line " + std::to_string(cases[i].asked));
        }
        EXPECT_EQ(hooks.named("showMessage"), refused);
        RunOrContinue();
        EXPECT_TRUE(hooks.lastStopFile.ends_with("/names.h")) << hooks.lastStopFile;
        EXPECT_EQ(hooks.lastStopLine, 15);   // in bump
        RunOrContinue();
        EXPECT_EQ(hooks.lastStopLine, 28);   // in make_map
    }
}

// A condition gdb cannot read: the user is told gdb's reason, and gdb holds no breakpoint
// that would stop as if it had no condition; told once, as other refusals are. A symbol
// gdb does not know may come with the program's libraries: that refusal waits for them.
TEST_F(Breakpoints, ABreakpointWhoseConditionGdbRefusesIsNotSetAndGdbsReasonIsTold)
{
    struct Case {
        const char *condition;
        const char *reason;
        bool toldOnceLoaded;
    } cases[] = {
        {"b == == 3", "A syntax error in expression, near `== 3'.", false},
        {"nOut == 0", "No symbol \"nOut\" in current context.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        while (GetBreakpointCount() > 0)
            DeleteBreakpoint(0);
        hooks.clear();
        BreakpointRecord onAdd = record(nullptr, "add", 0, c.condition);
        ModifyBreakpoint(&onAdd, -1);   // set with the session start's batch
        ASSERT_EQ(StartDebugSession(), 1);
        BreakpointRecord onLine = record("stepper.c", nullptr, 21, c.condition);
        ModifyBreakpoint(&onLine, -1);   // set at once
        const std::string told = std::string("showMessage 12 line 21: ") + c.reason;
        const std::vector<std::string> toldTwice = {told, told};
        EXPECT_EQ(hooks.named("showMessage"), c.toldOnceLoaded ? std::vector<std::string>{} : toldTwice);
        EXPECT_EQ(GetBreakpoint(0)->number, -1);
        EXPECT_EQ(GetBreakpoint(1)->number, -1);
        EXPECT_EQ(GetBreakpoint(1)->refusal,
                  c.toldOnceLoaded ? BreakpointRefusal::awaitingLibraries : BreakpointRefusal::refused);
        EXPECT_STREQ(GetBreakpoint(1)->condition, c.condition);
        std::string table = gdbBreakpointTable();
        EXPECT_NE(table.find("No breakpoints"), std::string::npos) << table;

        hooks.clear();
        RunOrContinue();
        EXPECT_EQ(hooks.named("programExited").size(), 1u) << "stopped at line " << hooks.lastStopLine;
        EXPECT_EQ(hooks.named("showMessage"), c.toldOnceLoaded ? toldTwice : std::vector<std::string>{});
        EXPECT_EQ(GetBreakpoint(1)->refusal, BreakpointRefusal::refused);
    }
}

// PELIX's own housekeeping sends gdb nothing it must refuse: Go to cursor's temporary
// breakpoint is gone once the program stopped at it, and a breakpoint deleted in gdb's
// own command line no longer belongs to its entry.
TEST_F(Breakpoints, HousekeepingSendsNothingGdbRefuses)
{
    const auto refusals = [&] {
        std::vector<std::string> found;
        for (const std::string &event : hooks.named("output:"))
            if (event.find("No breakpoint number") != std::string::npos)
                found.push_back(event);
        return found;
    };
    RunToCursor("stepper.c", 30);
    EXPECT_EQ(hooks.lastStopLine, 30);
    RunToCursor("stepper.c", 31);
    EXPECT_EQ(hooks.lastStopLine, 31);
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());

    // Stopped by a breakpoint before the cursor's line: the temporary one is deleted.
    AddLineBreakpoint("stepper.c", 21);
    RunToCursor("stepper.c", 33);
    EXPECT_EQ(hooks.lastStopLine, 21);
    std::string table = gdbBreakpointTable();
    EXPECT_EQ(table.find(" del "), std::string::npos) << table;

    ExecuteGdbCommand(("delete " + std::to_string(GetBreakpoint(0)->number)).c_str(), 0);
    EXPECT_EQ(GetBreakpoint(0)->number, -1);
    hooks.clear();
    DeleteBreakpoint(0);
    EXPECT_TRUE(hooks.named("output:").empty()) << testing::PrintToString(hooks.events);
    KillProgram();
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());
}

// Every line of the fixture in turn, many times over: lines with code, blank lines, lines
// past the end; now and then a function with a condition, or a disabled entry with an
// ignore count.
std::vector<BreakpointRecord> manyBreakpoints(int count)
{
    std::vector<BreakpointRecord> records;
    for (int i = 0; i < count; ++i) {
        int line = 1 + i % 40;
        BreakpointRecord entry = record("stepper.c", nullptr, line);
        if (line == 25)
            entry = record("stepper.c", "add", 0, "b == 3");
        if (line == 12)
            entry = record(nullptr, nullptr, line);   // no file: never sent, refused all the same
        if (line == 34) {
            entry.flags = 0;   // disabled
            entry.count = 2;
        }
        records.push_back(entry);
    }
    return records;
}

// What the table holds of each entry after it was set.
std::vector<std::string> tableSummary()
{
    std::vector<std::string> rows;
    for (int i = 0; i < GetBreakpointCount(); ++i) {
        const BreakpointRecord &entry = *GetBreakpoint(i);
        rows.push_back(std::to_string(entry.flags) + " " + (entry.number > 0 ? "set" : "unset") + " " +
                       (entry.fileName ? entry.fileName : "") + ":" + std::to_string(entry.line) + " " +
                       std::to_string(entry.address));
    }
    return rows;
}

TEST_F(Breakpoints, ManyBreakpointsAreSetInFewRoundTripsAsOneByOne)
{
    constexpr int count = 1100;   // more than two batches
    ASSERT_EQ(StartDebugSession(), 1);
    hooks.clear();
    for (BreakpointRecord entry : manyBreakpoints(count))
        ModifyBreakpoint(&entry, -1);
    const std::vector<std::string> oneByOne = tableSummary();
    const std::vector<std::string> refusedOneByOne = hooks.named("showMessage 2");
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(0);

    hooks.clear();
    std::vector<std::pair<int, int>> progress;
    const unsigned long tripsBefore = pelix::gdb::Traffic().roundTrips;
    AddBreakpoints(manyBreakpoints(count), [&](int done, int total) {
        progress.emplace_back(done, total);
        return true;
    });
    const unsigned long trips = pelix::gdb::Traffic().roundTrips - tripsBefore;
    EXPECT_EQ(tableSummary(), oneByOne);
    EXPECT_EQ(hooks.named("showMessage 2"), refusedOneByOne);
    // Lines 1-8, 13, 18 and 23 lie outside any function and have no code, and the entry
    // without a file: each told once (a function's head line and a blank line in a function
    // are set where gdb puts them). Lines 37-40 lie past the file's end: gdb says so once
    // the program has loaded its libraries.
    EXPECT_EQ(refusedOneByOne.size(), 12u) << testing::PrintToString(refusedOneByOne);
    EXPECT_EQ(GetBreakpoint(36)->refusal, BreakpointRefusal::awaitingLibraries);
    EXPECT_LT(trips, unsigned(count / 20)) << trips;
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(count, count));

    std::string table = gdbBreakpointTable();
    EXPECT_NE(table.find("stop only if b == 3"), std::string::npos) << table;
    EXPECT_NE(table.find("ignore next 2 hits"), std::string::npos) << table;
}

// A setting stopped after its first batch leaves the other entries in the table, unset;
// the next session start sets them. Once PELIX ends, no batch is set at all.
TEST_F(Breakpoints, AStoppedSettingKeepsTheRestForTheNextSessionStart)
{
    constexpr int count = 600;
    ASSERT_EQ(StartDebugSession(), 1);
    int told = 0;
    AddBreakpoints(manyBreakpoints(count), [&](int done, int total) {
        EXPECT_EQ(total, count);
        EXPECT_LT(done, count);
        ++told;
        return false;
    });
    EXPECT_EQ(told, 1);
    ASSERT_EQ(GetBreakpointCount(), count);
    EXPECT_EQ(GetBreakpoint(count - 1)->number, -1);
    const auto held = [] {
        int n = 0;
        for (int i = 0; i < GetBreakpointCount(); ++i)
            n += GetBreakpoint(i)->number > 0;
        return n;
    };
    const int setBefore = held();
    EXPECT_GT(setBefore, 0);

    SetAllBreakpoints();
    const int setAll = held();
    EXPECT_GT(setAll, setBefore);
    EXPECT_GT(GetBreakpoint(count - 1 - 15)->number, 0);   // line 25 of the fixture: add

    pelix::gdb::SetEngineEnding();
    AddBreakpoints(manyBreakpoints(40));
    pelix::gdb::SetEngineEnding(false);
    EXPECT_EQ(held(), setAll);
    EXPECT_EQ(GetBreakpointCount(), count + 40);
}

// File names with characters that end, quote or escape a location in gdb's commands, each
// a real source file of a program built as users build it. Every breakpoint, run to a
// line and line check must reach the file it names.
class FileNamesGdbReadsBack : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        std::string main = "int main(void)\n{\n    int s = 0;\n";
        for (size_t i = 0; i < std::size(names); ++i) {
            std::string function = "f" + std::to_string(i);
            // Line 3 has code, line 6 (a comment) has none.
            dir.write(names[i], "int " + function + "(int x)\n{\n    int y = x + 1;\n    return y * 2;\n}\n"
                                                  "/* no code */\n");
            main = "int " + function + "(int);\n" + main + "    s += " + function + "(s);\n";
        }
        dir.write("main.c", main + "    return s == 0;\n}\n");
        std::string command = "cd '" + dir.path() + "' && gcc -g -O0 -o prog main.c";
        for (const char *name : names) {
            std::string quoted = "'./";
            for (const char *c = name; *c; ++c)
                quoted += *c == '\'' ? std::string("'\\''") : std::string(1, *c);
            command += " " + quoted + "'";
        }
        int status = 0;
        std::string compilerSaid = runCommand(command + " 2>&1", &status);
        ASSERT_EQ(status, 0) << compilerSaid;
        hooks.programName = dir.path() + "/prog";
    }

    TempDir dir;
    static constexpr const char *names[] = {
        "a b.c", "it's.c", "say\"hi.c", "back\\slash.c", "co:lon.c", "café.c", "x,y.c", "-dash.c",
        "tab\tx.c", "sp ace's.c", "both'\".c", "q'uote\"d.c", "paren(1.c", "a<b.c",
        "both' \" blank.c",   // no command line carries it
    };
};

TEST_F(FileNamesGdbReadsBack, BreakpointsRunsToALineAndLineChecks)
{
    for (const char *name : names)
        AddLineBreakpoint(name, 6);   // no code: refused, whichever way the name is written
    ASSERT_EQ(StartDebugSession(), 1);
    for (int i = 0; i < int(std::size(names)); ++i)
        EXPECT_EQ(GetBreakpoint(i)->number, -1) << names[i];
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(0);
    for (size_t i = 0; i < std::size(names); ++i) {
        AddLineBreakpoint(names[i], 3);
        EXPECT_NE(GetBreakpoint(int(i))->number, -1) << names[i];
        std::string function = "f" + std::to_string(i);
        BreakpointRecord onFunction = record(names[i], function.c_str(), 0);
        onFunction.flags |= bfFunction;
        AddBreakpoint(&onFunction);
        EXPECT_NE(GetBreakpoint(GetBreakpointCount() - 1)->number, -1) << names[i];
        EXPECT_EQ(GetBreakpoint(GetBreakpointCount() - 1)->line, 3) << names[i];
    }
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(0);
    // Go to cursor into each file in turn: main calls f0, f1, ... in the table's order.
    for (const char *name : names) {
        RunToCursor(name, 4);
        EXPECT_EQ(hooks.lastStopFile, std::string("./") + name);   // as the program was built
        EXPECT_EQ(hooks.lastStopLine, 4) << name;
    }
    KillProgram();
}

// Builds the program of the end-to-end fixture `program` in `dir` with its build script,
// and makes it the program to debug.
void buildAsUsersDo(const TempDir &dir, const std::string &program)
{
    int status = -1;
    std::string said = runCommand(sourceDir() + "/tests/e2e/fixtures/" + program + "/build.sh '" + dir.path() + "' 2>&1",
                                  &status);
    ASSERT_EQ(status, 0) << said;
    recording->programName = dir.path() + "/" + program;
}

// A program with a shared library of its own: util.c is built into libutil.so, which is
// loaded only once the program runs.
class LibraryBreakpoints : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        buildAsUsersDo(dir, "shared_lib");
    }
    void clearTable()
    {
        ResetProgram();
        while (GetBreakpointCount() > 0)
            DeleteBreakpoint(0);
        hooks.clear();
    }
    void expectTheFirstRunStopsInTheLibrary(bool beforeSession, const char *function);

    TempDir dir;
};

// A breakpoint in the library, set before the first run (from the session file, or into
// the loaded program), waits for the library untold; the first run stops there.
void LibraryBreakpoints::expectTheFirstRunStopsInTheLibrary(bool beforeSession, const char *function)
{
    if (!beforeSession) {
        ASSERT_EQ(StartDebugSession(), 1);
    }
    BreakpointRecord entry = record("util.c", function, function ? 0 : 4);
    ModifyBreakpoint(&entry, -1);
    if (beforeSession) {
        ASSERT_EQ(StartDebugSession(), 1);
    }
    EXPECT_EQ(GetBreakpoint(0)->number, -1);
    EXPECT_EQ(GetBreakpoint(0)->refusal, BreakpointRefusal::awaitingLibraries);
    EXPECT_TRUE(hooks.named("showMessage").empty());

    RunOrContinue();
    EXPECT_TRUE(hooks.lastStopFile.ends_with("util.c")) << hooks.lastStopFile;
    EXPECT_EQ(hooks.lastStopLine, 4);
    EXPECT_GT(GetBreakpoint(0)->number, 0);
    EXPECT_EQ(GetBreakpoint(0)->refusal, BreakpointRefusal::none);
    EXPECT_EQ(GetStopAddress(), GetBreakpoint(0)->address);
    RunOrContinue();
    EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 0"});
    EXPECT_TRUE(hooks.named("showMessage").empty());
    // gdb no longer stops where libraries are loaded.
    std::string settings;
    pelix::gdb::QueryConsole("show stop-on-solib-events", &settings);
    EXPECT_NE(settings.find(" is 0."), std::string::npos) << settings;
}

TEST_F(LibraryBreakpoints, ALineFromTheSessionFileStopsTheFirstRun) { expectTheFirstRunStopsInTheLibrary(true, nullptr); }
TEST_F(LibraryBreakpoints, ALineSetInTheLoadedProgramStopsTheFirstRun)
{
    expectTheFirstRunStopsInTheLibrary(false, nullptr);
}
TEST_F(LibraryBreakpoints, AFunctionOfTheLibrarysFileStopsTheFirstRun)
{
    expectTheFirstRunStopsInTheLibrary(true, "twice");
}

// Once the program has loaded its libraries, a place gdb still does not know is told, in
// gdb's words, once; the breakpoints it knows now stop the program as ever.
TEST_F(LibraryBreakpoints, APlaceStillUnknownOnceTheLibrariesAreLoadedIsToldInGdbsWords)
{
    AddLineBreakpoint("nosuch.c", 3);
    AddLineBreakpoint("util.c", 4);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        hooks.clear();
        RunOrContinue();
        EXPECT_EQ(hooks.lastStopLine, 4);
        if (run == 0)
            EXPECT_EQ(hooks.named("showMessage"),
                      std::vector<std::string>{"showMessage 14 line 3: No source file named nosuch.c."});
        else
            EXPECT_TRUE(hooks.named("showMessage").empty()) << "told once";
        EXPECT_EQ(GetBreakpoint(0)->refusal, BreakpointRefusal::refused);
        EXPECT_EQ(GetBreakpoint(0)->number, -1);
        KillProgram();
    }
    // Refused while the program has stopped (its libraries are loaded), an entry is told at once.
    NextLine();
    hooks.clear();
    AddLineBreakpoint("other.c", 5);
    EXPECT_EQ(hooks.named("showMessage"),
              std::vector<std::string>{"showMessage 14 line 5: No source file named other.c."});
}

// A program that loads no library: the entries waiting are tried at its first stop, or at
// its end.
TEST_F(LibraryBreakpoints, WithoutLibrariesTheFirstStopOrTheEndDecides)
{
    int status = -1;
    runCommand("cd '" + dir.path() + "' && gcc -g -O0 -static -o static main.c util.c", &status);
    ASSERT_EQ(status, 0);
    hooks.programName = dir.path() + "/static";
    AddLineBreakpoint("nosuch.c", 3);
    NextLine();   // the first stop, at main
    EXPECT_EQ(hooks.lastStopLine, 5);
    EXPECT_EQ(hooks.named("showMessage"),
              std::vector<std::string>{"showMessage 14 line 3: No source file named nosuch.c."});
    clearTable();
    AddLineBreakpoint("nosuch.c", 7);
    RunOrContinue();   // to the end
    EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 0"});
    EXPECT_EQ(hooks.named("showMessage"),
              std::vector<std::string>{"showMessage 14 line 7: No source file named nosuch.c."});
    EXPECT_EQ(GetBreakpoint(0)->refusal, BreakpointRefusal::refused);
}

// A program built from a/util.c and b/util.c: line 4 holds code in both.
class SameFileNames : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        buildAsUsersDo(dir, "same_names");
    }
    std::string source(const char *name) const { return dir.path() + "/" + name; }
    int exits() const { return int(hooks.named("programExited").size()); }

    TempDir dir;
};

TEST_F(SameFileNames, ABreakpointAndGoToCursorStopOnlyInTheirOwnFile)
{
    AddLineBreakpoint(source("b/util.c").c_str(), 4);
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopFullName, source("b/util.c"));
    EXPECT_EQ(hooks.lastStopLine, 4);
    RunOrContinue();
    EXPECT_EQ(exits(), 1) << "a/util.c has a line 4 too";
    // The entry is the file's: a/util.c's line 4 is another place.
    EXPECT_EQ(FindBreakpoint(source("b/util.c").c_str(), 4), 0);
    EXPECT_EQ(FindBreakpoint(source("a/util.c").c_str(), 4), -1);
    EXPECT_EQ(FindBreakpoint("util.c", 4), 0) << "a name without a path is any file of that name";

    DeleteBreakpoint(0);
    RunToCursor(source("b/util.c").c_str(), 5);
    EXPECT_EQ(hooks.lastStopFullName, source("b/util.c"));
    EXPECT_EQ(hooks.lastStopLine, 5);
    KillProgram();
}

TEST_F(SameFileNames, ABareNameStillMeansEveryFileOfThatName)
{
    AddLineBreakpoint("util.c", 4);
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopFullName, source("a/util.c"));
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopFullName, source("b/util.c"));
    KillProgram();
}

TEST_F(SameFileNames, ASourceFoundElsewhereThanItWasBuiltIsSetByItsName)
{
    // The sources moved after the build; the user found them in another directory.
    int status = -1;
    runCommand("mkdir '" + dir.path() + "/moved' && cp '" + source("a/util.c") + "' '" + dir.path() + "/moved/'",
               &status);
    ASSERT_EQ(status, 0);
    AddLineBreakpoint(source("moved/util.c").c_str(), 3);
    ASSERT_EQ(StartDebugSession(), 1);
    EXPECT_GT(GetBreakpoint(0)->number, 0);
    EXPECT_TRUE(hooks.named("showMessage").empty());
    DeleteBreakpoint(0);
    RunToCursor(source("moved/util.c").c_str(), 4);
    EXPECT_EQ(hooks.lastStopLine, 4);
    KillProgram();
}

// A program built in a directory reached through a symbolic link: gcc records the
// link's path, which is the path its source windows are opened with; gdb names the
// file by its real path.
class LinkedBuildDirectory : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        dir.write("real/prog.c", "int helper(int v)\n{\n    return v + 1;\n}\n\nint main(void)\n"
                                 "{\n    return helper(1) == 0;\n}\n");
        int status = -1;
        runCommand("cd '" + dir.path() + "' && ln -s real link && cd link && gcc -g -O0 -o prog prog.c", &status);
        ASSERT_EQ(status, 0);
        hooks.programName = dir.path() + "/link/prog";
    }
    TempDir dir;
};

TEST_F(LinkedBuildDirectory, ABreakpointIsFoundByEveryPathOfItsFile)
{
    BreakpointRecord onHelper = record(nullptr, "helper", 0);
    ModifyBreakpoint(&onHelper, -1);
    ASSERT_EQ(StartDebugSession(), 1);
    ASSERT_GT(GetBreakpoint(0)->number, 0);
    ASSERT_EQ(GetBreakpoint(0)->line, 3);
    const std::string real = dir.path() + "/real/prog.c";
    ASSERT_EQ(GetBreakpoint(0)->fileName, real) << "gdb's name of the file";
    for (const std::string &name : {real, dir.path() + "/link/prog.c", dir.path() + "/link/./prog.c",
                                    dir.path() + "/real/../link/prog.c", std::string("prog.c")})
        EXPECT_EQ(FindBreakpoint(name.c_str(), 3), 0) << name;
    EXPECT_EQ(FindBreakpoint((dir.path() + "/link/prog.c").c_str(), 4), -1);
    dir.write("other/prog.c", "int other;\n");
    EXPECT_EQ(FindBreakpoint((dir.path() + "/other/prog.c").c_str(), 3), -1);
    KillProgram();
}

class BreakpointFiles : public BridgeTest {};

TEST_F(BreakpointFiles, AFileNotOnDiskIsOneFileWhateverDotsNameIt)
{
    AddLineBreakpoint("/nowhere/./lib//x.c", 7);
    const std::pair<const char *, int> cases[] = {
        {"/nowhere/lib/x.c", 0}, {"/nowhere/lib/../lib/x.c", 0}, {"x.c", 0},
        {"/nowhere/x.c", -1},    {"/nowhere/other/x.c", -1},
    };
    for (auto [name, index] : cases)
        EXPECT_EQ(FindBreakpoint(name, 7), index) << name;
    DeleteBreakpoint(0);
}
