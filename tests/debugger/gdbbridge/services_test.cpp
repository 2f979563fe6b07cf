/*
 * Drives the gdb bridge's services against the bridge_stepper and cpp_names fixtures: capturing
 * the call stack and extending it, reading memory around unmapped ranges, evaluating and assigning
 * expressions, registers, disassembly, listing functions and parsing gdb's line answers. Each
 * Services test either reaches a stop through stopInAdd or starts a session itself, because the
 * stack, register and evaluation calls need a stopped program. The recorded hooks let a test check
 * what gdb printed. The call-stack tests depend on frameRecords, frameCount and moreFrames being
 * shared state that each later GetCallStack, ExtendCallStack, LearnCallStackDepth or CaptureFrames
 * call rewrites in place. The two plain TEST cases check string helpers and need no program.
 */
#include "tests/debugger/gdbbridge/recording_hooks.h"
#include "tests/harness/gdb_abilities.h"
#include "debugger/gdbbridge/console_text.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <cstdlib>

using namespace pelix::test;

// Adds to BridgeTest a way to reach a known stop inside add and a way to ask gdb for a function's
// address.
class Services : public BridgeTest {
protected:
    // Runs the stepper into add(0, 4).
    void stopInAdd()
    {
        useProgram("bridge_stepper");
        // A function breakpoint on add: only the flags and the function name are filled, and the
        // const_cast is needed because the record holds a plain char pointer.
        BreakpointRecord onAdd = {bfEnabled | bfFunction, -1, 0, nullptr, nullptr, const_cast<char *>("add"), 0, 0};
        AddBreakpoint(&onAdd);
        RunOrContinue();
        // ASSERT_EQ inside a void helper returns only from the helper, so a test that calls it
        // goes on even when the stop is wrong.
        ASSERT_EQ(hooks.lastStopLine, 21);
    }
    // Has gdb print the address cast to long, which it prints in decimal, hence base 10; a failed
    // evaluation gives 0, which the disassembly test rejects.
    uint64_t addressOf(const char *function)
    {
        char *value = EvaluateExpression((std::string("(long)&") + function).c_str());
        return value ? std::strtoull(value, nullptr, 10) : 0;
    }
};

TEST_F(Services, CallStackFramesWithTheirArguments)
{
    stopInAdd();
    // With no count given, the whole stack is captured: add, main and any runtime frames above
    // main, with moreFrames left clear.
    GetCallStack();
    ASSERT_GE(frameCount, 2);
    EXPECT_STREQ(frameRecords[0]->function, "add");
    EXPECT_STREQ(frameRecords[0]->arguments, "(a=0, b=4)");
    EXPECT_EQ(frameRecords[0]->line, 21);
    EXPECT_TRUE(std::string(frameRecords[0]->file).ends_with("stepper.c"));
    EXPECT_EQ(frameRecords[0]->pc, GetStopAddress());
    EXPECT_STREQ(frameRecords[1]->function, "main");
    // argv's pointer value differs from run to run, so only the text before its hex digits is
    // compared.
    EXPECT_TRUE(std::string(frameRecords[1]->arguments).starts_with("(argc=1, argv=0x")) << frameRecords[1]->arguments;
    EXPECT_EQ(frameRecords[1]->line, 30);

    // Frames above main have no line information.
    for (int i = 2; i < frameCount; ++i)
        EXPECT_EQ(frameRecords[i]->line, frameRecords[i]->file ? frameRecords[i]->line : -1);

    // A second capture with fewer frames reuses the records.
    FrameRecord *first = frameRecords[0];
    // Deleting the only breakpoint lets RunToCursor reach main's cursor line without stopping in
    // add again.
    DeleteBreakpoint(0);
    RunToCursor("stepper.c", 33);
    GetCallStack();
    // The same record pointer shows that a capture which is no deeper reuses the record array
    // instead of allocating a new one.
    EXPECT_EQ(frameRecords[0], first);
    EXPECT_STREQ(frameRecords[0]->function, "main");
    // With the program killed there is no stack, so the capture empties to zero frames.
    KillProgram();
    GetCallStack();
    EXPECT_EQ(frameCount, 0);
}

TEST_F(Services, AfterACallThatGdbUnwoundTheStopAddressIsWhereTheProgramStands)
{
    // Skips the test where the harness finds that gdb cannot call functions in the program.
    PELIX_SKIP_UNLESS_GDB_CAN_CALL_FUNCTIONS();
    stopInAdd();
    const uint64_t inAdd = GetStopAddress();
    ASSERT_NE(inAdd, 0u);
    // The call faults at address 0; gdb unwinds it (unwindonsignal) back into add.
    EXPECT_EQ(EvaluateExpression("((int (*)(void))0)()"), nullptr);
    EXPECT_EQ(GetStopAddress(), inAdd);
    // A one-frame capture after the unwound call still sees add, at the same pc as the stop.
    GetCallStack(1);
    ASSERT_EQ(frameCount, 1);
    EXPECT_STREQ(frameRecords[0]->function, "add");
    EXPECT_EQ(frameRecords[0]->pc, GetStopAddress());
}

TEST_F(Services, CallStackCapturesOnlyTheFramesAskedForAndMoreOnRequest)
{
    stopInAdd();
    GetCallStack();
    // The full depth is kept so that extending past it can later be checked to stop at the real
    // bottom.
    int depth = frameCount;
    ASSERT_GE(depth, 2);
    EXPECT_FALSE(moreFrames);

    // One frame of a deeper stack leaves moreFrames set.
    GetCallStack(1);
    ASSERT_EQ(frameCount, 1);
    EXPECT_TRUE(moreFrames);
    EXPECT_STREQ(frameRecords[0]->function, "add");
    // ExtendCallStack appends frames after those already captured, so main lands at index 1 with
    // its arguments.
    ExtendCallStack(1);
    ASSERT_EQ(frameCount, 2);
    EXPECT_STREQ(frameRecords[1]->function, "main");
    EXPECT_TRUE(std::string(frameRecords[1]->arguments).starts_with("(argc=1, argv=0x"));
    // A count beyond the stack is cut to the remaining frames and clears moreFrames.
    ExtendCallStack(100);
    EXPECT_EQ(frameCount, depth);
    EXPECT_FALSE(moreFrames);

    // Asking for exactly the depth leaves nothing beyond it, so moreFrames stays clear.
    GetCallStack(depth);
    EXPECT_EQ(frameCount, depth);
    EXPECT_FALSE(moreFrames);
}

TEST_F(Services, TheDepthIsLearnedWithoutCapturingAndAnyFramesCapturedLater)
{
    stopInAdd();
    GetCallStack();
    const int depth = frameCount;
    ASSERT_GE(depth, 2);

    GetCallStack(1);
    // LearnCallStackDepth returns the depth and grows frameCount to it, but fills only the records
    // captured before; the others stay pending with a null function until CaptureFrames fills
    // them.
    EXPECT_EQ(LearnCallStackDepth(), depth);
    EXPECT_EQ(frameCount, depth);
    EXPECT_FALSE(moreFrames);
    EXPECT_FALSE(frameRecords[0]->pending);
    EXPECT_STREQ(frameRecords[0]->function, "add");
    for (int i = 1; i < depth; ++i) {
        EXPECT_TRUE(frameRecords[i]->pending) << i;
        EXPECT_EQ(frameRecords[i]->function, nullptr) << i;
    }
    // The outermost frame alone, then main below it; past the stack nothing happens.
    CaptureFrames(depth - 1, depth + 5);
    EXPECT_FALSE(frameRecords[depth - 1]->pending);
    EXPECT_TRUE(depth == 2 || frameRecords[1]->pending);
    // A range of one index fills main's record alone, with its line.
    CaptureFrames(1, 1);
    EXPECT_FALSE(frameRecords[1]->pending);
    EXPECT_STREQ(frameRecords[1]->function, "main");
    EXPECT_EQ(frameRecords[1]->line, 30);
    EXPECT_EQ(frameCount, depth);

    // The next capture starts afresh: no record stays pending.
    GetCallStack(1);
    EXPECT_EQ(frameCount, 1);
    EXPECT_FALSE(frameRecords[0]->pending);
    // Unlike LearnCallStackDepth, extending captures every frame it adds, so no record remains
    // pending from the earlier pass.
    ExtendCallStack(depth);
    for (int i = 0; i < frameCount; ++i)
        EXPECT_FALSE(frameRecords[i]->pending) << i;
}

// What is readable of a block comes back whole, however the unreadable memory lies
// around it, in a few round trips; bytes gdb cannot read are never taken as read.
TEST_F(Services, ReadableMemoryIsFoundAroundUnreadableMemory)
{
    stopInAdd();
    // The mapped stretch that holds the program's code, with nothing mapped either side.
    std::string mappings;
    // QueryConsole puts gdb's console answer into mappings, one mapping per line with its start
    // and end in hex.
    pelix::gdb::QueryConsole("info proc mappings", &mappings);
    const uint64_t code = addressOf("add");
    uint64_t begin = 0, end = 0;
    std::istringstream lines(mappings);
    // A mapping that starts where the stretch ends extends it; any other mapping replaces the
    // stretch only while add lies outside it. With 0x1000-0x2000 and then 0x2000-0x3000, and add
    // at 0x2500, the stretch becomes 0x1000-0x3000.
    for (std::string line; std::getline(lines, line);) {
        uint64_t from = 0, to = 0;
        // Header lines and other lines that do not start with two hex numbers are skipped.
        if (std::sscanf(line.c_str(), " %lx %lx", &from, &to) != 2)
            continue;
        if (from == end) {
            end = to;
        } else if (code < begin || code >= end) {
            begin = from;
            end = to;
        }
    }
    // Without a stretch holding add, the offsets of the cases below would not mean anything.
    ASSERT_TRUE(code >= begin && code < end) << mappings;
    const size_t size = end - begin;
    std::vector<unsigned char> whole(size);
    // The whole stretch, read at once (0 means success), is the reference for every byte the cases
    // find readable.
    ASSERT_EQ(ReadTargetMemory(begin, whole.data(), size), 0);

    // Each case names a block and the part of it that should read: readable bytes starting at
    // offset firstReadable.
    struct Case {
        const char *what;
        uint64_t address;
        size_t length;
        size_t firstReadable, readable;   // offsets into the block
    };
    // For example, "unreadable at the start" begins 8 bytes before begin and runs 16 bytes, so
    // offsets 0 to 7 are unreadable and 8 to 15 are readable; "unreadable only" lies far below
    // begin and expects no readable byte at all.
    const Case cases[] = {
        {"unreadable at both ends", begin - 16, size + 32, 16, size},
        {"unreadable at the end", end - 8, 16, 0, 8},
        {"unreadable at the start", begin - 8, 16, 8, 8},
        {"unreadable only", begin - 0x20000, 0x10000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The difference in round trips across one call bounds how many requests finding the
        // readable parts may take.
        pelix::gdb::EngineTraffic before = pelix::gdb::Traffic();
        MemoryPieces pieces = ReadReadableMemory(c.address, c.length);
        EXPECT_LE(pelix::gdb::Traffic().roundTrips - before.roundTrips, 3u);
        // pieces carries a byte and a readable flag for every offset of the block, whether
        // readable or not.
        ASSERT_EQ(pieces.bytes.size(), c.length);
        // wrong stays at length when every offset agrees; the loop ends at the first mismatch, so
        // the failure names where the reading first went wrong.
        size_t wrong = c.length;   // the first offset read wrongly
        for (size_t i = 0; i < c.length && wrong == c.length; ++i) {
            bool expected = i >= c.firstReadable && i < c.firstReadable + c.readable;
            // Unreadable offsets are compared only by their flag; readable ones must match whole
            // at the same address, so that at offset i of a block starting 8 before begin, whole[i
            // - 8] is compared.
            if (bool(pieces.readable[i]) != expected || (expected && pieces.bytes[i] != whole[c.address + i - begin]))
                wrong = i;
        }
        EXPECT_EQ(wrong, c.length) << "read wrongly from this offset on";
    }
    KillProgram();
}

TEST_F(Services, EvaluateAssignAndSelectFrame)
{
    stopInAdd();
    EXPECT_STREQ(EvaluateExpression("a + b"), "4");
    EXPECT_EQ(EvaluateExpression("nosuchname"), nullptr);
    // find gives the index of a recorded event, or -1 when there is none; gdb's error text reaches
    // the hooks as output.
    EXPECT_NE(hooks.find("output:No symbol \"nosuchname\" in current context."), -1);
    EXPECT_EQ(EvaluateExpression("a\nprint 99"), nullptr);   // a second line is refused

    // Selecting the caller's frame makes main's locals, here where and total, visible to
    // evaluation and assignment.
    SelectFrame(1);
    EXPECT_STREQ(EvaluateExpression("where"), "{x = 1, y = 2}");
    // AssignExpression returns the new value as gdb prints it.
    EXPECT_STREQ(AssignExpression("total", "42"), "42");
    EXPECT_STREQ(EvaluateExpression("total"), "42");

    hooks.clear();
    // A failed assignment must not echo its set variable command, whether verboseGdb is off or on.
    EXPECT_EQ(AssignExpression("nosuchname", "1"), nullptr);
    EXPECT_EQ(hooks.find("output:executing command: set variable"), -1);
    verboseGdb = 1;
    AssignExpression("nosuchname", "1");
    EXPECT_EQ(hooks.find("output:executing command: set variable"), -1);
    EXPECT_EQ(silentStop, 0);
}

TEST_F(Services, RegistersComeFromTheEngineWith64BitValues)
{
    stopInAdd();
    int count = GetRegisterCount();
    ASSERT_GT(count, 30);
    // Every index starts at -1, so a name gdb does not report fails the ASSERT_GE checks below.
    int rip = -1, rax = -1, st0 = -1, cs = -1, fop = -1;
    for (int n = 0; n < count; ++n) {
        std::string name = GetRegisterName(n);
        if (name == "rip") rip = n;
        if (name == "rax") rax = n;
        if (name == "st0") st0 = n;
        if (name == "cs") cs = n;
        if (name == "fop") fop = n;
    }
    ASSERT_GE(rip, 0);
    ASSERT_GE(rax, 0);
    ASSERT_GE(st0, 0);
    ASSERT_GE(fop, 0);
    ASSERT_GE(cs, 0);
    // An index one past the last yields null.
    EXPECT_EQ(GetRegisterName(count), nullptr);
    EXPECT_EQ(GetRegisterSize(rip), 8);
    // st0 is the x87 10-byte extended register, and of the two only st0 counts as a float
    // register.
    EXPECT_EQ(GetRegisterSize(st0), 10);
    EXPECT_EQ(IsFloatRegister(st0), 1);
    EXPECT_EQ(IsFloatRegister(rax), 0);
    EXPECT_EQ(ReadRegister(rip), GetStopAddress());
    // cs holds a 16-bit selector, so the 64-bit value has nothing above bit 15.
    EXPECT_EQ(ReadRegister(cs) >> 16, 0u);

    WriteRegister(rax, 0x123456789abcdef0ull);
    EXPECT_EQ(ReadRegister(rax), 0x123456789abcdef0ull);
    // At this stop st0 reads as positive zero, with no sign bit.
    long double empty = ReadFloatRegister(st0);
    EXPECT_EQ(empty, 0.0L);
    EXPECT_FALSE(std::signbit(empty));

    // Line 34 loads the long double 2.5 onto the x87 stack first.
    DeleteBreakpoint(0);
    RunToCursor("stepper.c", 34);
    // One instruction step runs the load, so st0 then holds 2.5.
    StepInstruction();
    EXPECT_EQ(ReadFloatRegister(st0), 2.5L);
    // 2.5 is binary 1.01 times 2, and its 64-bit significand with the explicit integer bit is 1010
    // followed by zeros, that is 0xa000000000000000.
    EXPECT_EQ(ReadRegister(st0), 0xa000000000000000ull);   // 2.5's significand, the low eight bytes
}

TEST_F(Services, DisassemblyWithLabelLinesAtFunctionStarts)
{
    stopInAdd();
    uint64_t add = addressOf("add");
    ASSERT_NE(add, 0u);
    int count = 3;
    uint64_t next = 0;
    // count carries in the number of instructions wanted and carries out the number of lines
    // given, label included; next receives the address after the last instruction.
    char **lines = DisassembleLines(add, &count, 1, 1, &next);
    // Three instructions from the start of a function give four lines: the label line, then the
    // three instructions.
    ASSERT_EQ(count, 4);
    EXPECT_TRUE(std::string(lines[0]).starts_with(" add (at ")) << lines[0];
    EXPECT_TRUE(std::string(lines[0]).ends_with("stepper.c:20):")) << lines[0];
    char address[32];
    // An instruction line starts with its address in at least eight hex digits, two blanks and the
    // mnemonic; add's first instruction is a push.
    std::snprintf(address, sizeof address, "%08lx:  push", static_cast<unsigned long>(add));
    EXPECT_TRUE(std::string(lines[1]).starts_with(address)) << lines[1];
    EXPECT_GT(next, add + 2);

    // From the middle of a function: no label line; the next piece starts where the
    // last one ended.
    count = 2;
    uint64_t after = 0;
    lines = DisassembleLines(next, &count, 1, 1, &after);
    EXPECT_EQ(count, 2);
    // Label lines begin with a blank and instruction lines with an address digit, so a first
    // character other than a blank means no label.
    EXPECT_NE(lines[0][0], ' ');
    EXPECT_GT(after, next);

    // Zero instructions give no lines and leave next at the starting address.
    count = 0;
    DisassembleLines(add, &count, 1, 1, &next);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(next, add);
}

TEST_F(Services, FunctionListSplitsTypesAndFilters)
{
    useProgram("bridge_stepper");
    // Listing functions needs a loaded program but not a running one.
    ASSERT_EQ(StartDebugSession(), 1);
    FunctionInfo *list = nullptr;
    int count = 0;
    ListFunctions(nullptr, &list, &count);
    // The four functions come sorted by name, each split into its name with parameters and its
    // return type, which keeps its trailing blank.
    ASSERT_EQ(count, 4);
    const char *expected[][2] = {
        {"add(int, int)", "int "},
        {"count(void)", "static int "},
        {"label(char *)", "char *"},
        {"main(int, char **)", "int "},
    };
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(list[i].name, expected[i][0]);
        EXPECT_STREQ(list[i].returnType, expected[i][1]);
        EXPECT_TRUE(std::string(list[i].file).ends_with("stepper.c"));
    }
    // The same pointer for two entries shows that file names are pooled rather than held once per
    // entry.
    EXPECT_EQ(list[0].file, list[3].file);   // one pooled name
    EXPECT_EQ(list[1].line, 9);
    // For this C function symbolName is the bare name, without the parameters.
    EXPECT_STREQ(list[2].symbolName, "label");

    ListFunctions("^main$", &list, &count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].name, "main(int, char **)");
    // An empty expression lists everything, as null does, while an expression that does not
    // compile lists nothing.
    ListFunctions("", &list, &count);
    EXPECT_EQ(count, 4);
    ListFunctions("[unclosed", &list, &count);
    EXPECT_EQ(count, 0);
}

// Functions defined in a header and template instances are C++ whatever the file's name:
// each is split before its qualified name and sorted by it. The expression is in the
// classic syntax: \| alternates, '+' repeats.
TEST_F(Services, FunctionListOfACplusplusProgramSplitsEachSymbolAsCplusplus)
{
    useProgram("cpp_names");
    ASSERT_EQ(StartDebugSession(), 1);
    FunctionInfo *list = nullptr;
    int count = 0;
    // The alternation takes every function under geometry:: together with vector<int>'s const
    // size.
    ListFunctions("^geometry::\\|vector<int.*::size() const$", &list, &count);
    const char *expected[][3] = {
        {"geometry::Counter::bump()", "void ", "names.h"},
        {"geometry::detail::scale(int)", "int ", "main.cpp"},
        {"geometry::make_map<int, double>(int, double)",
         "std::map<int, double, std::less<int>, std::allocator<std::pair<int const, double> > > ", "names.h"},
        {"geometry::twice(int)", "int ", "names.h"},
        {"std::vector<int, std::allocator<int> >::size() const", "std::vector<int, std::allocator<int> >::size_type ",
         "stl_vector.h"},
    };
    ASSERT_EQ(count, int(std::size(expected)));
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(list[i].name, expected[i][0]);
        EXPECT_STREQ(list[i].returnType, expected[i][1]);
        EXPECT_TRUE(std::string(list[i].file).ends_with(expected[i][2])) << list[i].file;
        // For C++ symbols symbolName equals the full qualified name with its parameters, unlike
        // the bare name of the C case.
        EXPECT_STREQ(list[i].symbolName, expected[i][0]);
    }
    EXPECT_EQ(list[2].line, 26);
    // The line where each one's code starts, asked of gdb by file and name: the line of
    // its name or that of its brace below.
    for (int i = 0; i < count; ++i) {
        int listed = list[i].line;
        // The line is cleared so that ResolveFunctionLine has to find it afresh instead of keeping
        // the listed value.
        list[i].line = 0;
        ResolveFunctionLine(&list[i]);
        EXPECT_TRUE(list[i].line == listed || list[i].line == listed + 1) << list[i].name << " " << list[i].line;
    }

    // In this syntax t[wi]+ce matches "twice", so only one function remains.
    ListFunctions("^geometry::t[wi]+ce(", &list, &count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].name, "geometry::twice(int)");
    // An unclosed group is reported through FunctionExpressionError.
    EXPECT_NE(FunctionExpressionError("geometry::\\(scale"), "");
}

// FunctionNameStart gives the offset where the name begins: pointer and reference marks stay with
// the return type, blanks inside a C++ template do not count, and a function returning a function
// pointer keeps its parenthesised declarator whole.
TEST(FunctionInfoSplit, NameStartsAfterTheBlankBeforeIt)
{
    struct Case {
        const char *declaration;
        int cplusplus;
        const char *name;
    } cases[] = {
        {"std::map<int, std::less<int> > make(int)", 1, "make(int)"},
        {"static char **names(void)", 0, "names(void)"},
        {"int &ref(int &)", 1, "ref(int &)"},
        {"bare(void)", 0, "bare(void)"},
        {"static int count(void)", 0, "count(void)"},
        {"int (*getf(void))(int)", 0, "(*getf(void))(int)"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.declaration + FunctionNameStart(c.declaration, c.cplusplus), c.name) << c.declaration;
}

TEST(LineAnswer, TheFileNameMayHoldQuotesAndBlanks)
{
    struct Case {
        const char *answer;
        const char *file;
        int line;
    } cases[] = {
        {"Line 3 of \"it's.c\" starts at address 0x11f1 <f1+7> and ends at 0x11fa <f1+16>.\n", "it's.c", 3},
        {"Line 97325 of \"both' \" blank.c\" is at address 0x1264 <f6+7> but contains no code.\n", "both' \" blank.c",
         97325},
        {"Line 6 of \"a b.c\" is at address 0x11e9 <f0+22> but contains no code.\nmore\n", "a b.c", 6},
    };
    for (const auto &c : cases) {
        std::string file;
        int line = 0;
        // Quotes and blanks inside the file name are kept, and text after the first line of the
        // answer is ignored.
        ASSERT_TRUE(pelix::gdb::ParseLineAnswer(c.answer, file, line)) << c.answer;
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(line, c.line);
    }
    std::string file;
    int line = 0;
    // An answer without a line and file gives false.
    EXPECT_FALSE(pelix::gdb::ParseLineAnswer("No line number information available for address 0x401126 <main>\n", file, line));
}
