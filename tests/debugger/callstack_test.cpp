/*
 * Tests the call stack window: opening it with and without a running program, the text of each
 * frame row, how moving the highlight selects a frame and asks the application for its source, and
 * how a stop or a refresh changes which frame is selected. Frames beyond the window's height are
 * captured only when the user moves or scrolls toward them, which the ShortCallStack fixture sets
 * up with a two-row window. The tests drive everything through ViewsTest helpers (runTo, key,
 * pump, row, rowWith) and check the viewer's range and focused fields and the application's
 * recorded source requests.
 */
#include "debugger/views/call_stack_window.h"

#include "tests/debugger/views_test_app.h"
#include "tvision/scroll_bar.h"

namespace {

using viewtest::ViewsTest;

class CallStack : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // Resets the bounds kept between opens (see ReopeningUsesTheLastBounds), so the placement
        // a test sees does not depend on where an earlier test left the window.
        callStackBounds = TRect(-1, -1, -1, -1);
    }
    // The fixture keeps the window as a plain TWindow pointer; the cast reaches the viewer it
    // holds.
    TCallStackViewer *viewer() { return static_cast<TCallStackWindow *>(callStackWindow)->viewer; }
};

TEST_F(CallStack, WithoutARunningProgramTheWindowIsEmpty)
{
    OpenCallStackWindow();
    app->pump();
    ASSERT_NE(callStackWindow, nullptr);
    EXPECT_EQ(viewer()->range, 0);
    TRect desk = app->deskTop->getExtent();
    // With no remembered bounds the window spans the full desktop width and takes its bottom seven
    // rows.
    EXPECT_EQ(callStackWindow->getBounds(), TRect(desk.a.x, desk.b.y - 7, desk.b.x, desk.b.y));
    EXPECT_NE(row(17).find("Function call stack"), std::string::npos) << screenText();
    EXPECT_NE(row(18).find("<empty>"), std::string::npos) << screenText();
}

TEST_F(CallStack, FramesShowPositionFunctionAndArguments)
{
    runTo("twice");
    OpenCallStackWindow();
    app->pump();
    ASSERT_GE(viewer()->range, 2);
    EXPECT_NE(row(18).find("views_program.c:12: twice(value=3)"), std::string::npos) << screenText();
    EXPECT_NE(row(19).find("views_program.c:19: main()"), std::string::npos) << screenText();

    // After the next stop a refresh shows the new stack; a second open adds no window.
    continueTo(21);
    // The pointer is kept so the second open can be checked to bring back the same window rather
    // than make another.
    TWindow *window = callStackWindow;
    OpenCallStackWindow();
    app->pump();
    EXPECT_EQ(callStackWindow, window);
    EXPECT_NE(row(18).find("views_program.c:21: main()"), std::string::npos) << screenText();
}

TEST_F(CallStack, MovingTheHighlightSelectsTheFrameAndShowsItsSourceQuietly)
{
    runTo("twice");
    OpenCallStackWindow();
    app->pump();
    // Cleared so that only the requests caused by the key press below are counted.
    app->sourceRequests.clear();
    key(kbDown);
    EXPECT_STREQ(EvaluateExpression("total"), "0");   // main's local: frame 1 is selected
    ASSERT_EQ(app->sourceRequests.size(), 2u);
    EXPECT_TRUE(app->sourceRequests[0].starts_with("quiet ")) << app->sourceRequests[0];
    EXPECT_EQ(app->sourceRequests[1], "line 19");

    // A file the application cannot find: no line follows, and Enter asks openly.
    app->knownFile = "elsewhere.c";
    app->sourceRequests.clear();
    key(kbUp);
    ASSERT_EQ(app->sourceRequests.size(), 1u);
    EXPECT_TRUE(app->sourceRequests[0].starts_with("quiet "));
    app->sourceRequests.clear();
    key(kbEnter);
    ASSERT_EQ(app->sourceRequests.size(), 1u);
    EXPECT_TRUE(app->sourceRequests[0].starts_with("show ")) << app->sourceRequests[0];
    // Up brought the selection back to frame 0, where twice's argument value is 3.
    EXPECT_STREQ(EvaluateExpression("value"), "3");
}

TEST_F(CallStack, AStopSelectsTheInnermostFrameAndNoRefreshSelectsAnother)
{
    fixture = "e2e_window_frames";
    runTo("leaf");   // main, outer, middle, leaf
    OpenCallStackWindow();
    app->pump();
    ASSERT_EQ(viewer()->range, 4) << screenText();
    key(kbDown);
    key(kbDown);
    key(kbDown);
    // Three steps from the innermost frame (0) reach index 3, the outermost, main.
    ASSERT_EQ(viewer()->focused, 3);
    EXPECT_NE(EvaluateExpression("total"), nullptr);   // main's frame is selected

    // The next stop in leaf has three frames: leaf is selected and highlighted.
    BreakpointRecord stop = {bfEnabled | bfFunction, -1, 0, nullptr, nullptr, const_cast<char *>("leaf"), 0, 0};
    AddBreakpoint(&stop);
    app->sourceRequests.clear();
    RunOrContinue();
    app->pump();
    EXPECT_EQ(viewer()->range, 3) << screenText();
    EXPECT_EQ(viewer()->focused, 0);
    EXPECT_STREQ(EvaluateExpression("x"), "11");
    // The stop moves the selection back to frame 0 without the window asking for any source.
    EXPECT_TRUE(app->sourceRequests.empty()) << app->sourceRequests.front();

    // A refresh without a stop keeps the frame the user chose.
    callStackWindow->select();
    key(kbDown);
    refreshViewsHook();
    app->pump();
    EXPECT_EQ(viewer()->focused, 1);
    EXPECT_NE(EvaluateExpression("o"), nullptr);   // outer's local
}

TEST_F(CallStack, ADeepStackIsCapturedAsFarAsTheWindowShowsAndMoreOnScrolling)
{
    fixture = "e2e_window_frames";
    runTo("leaf");
    OpenCallStackWindow();
    app->pump();
    TRect bounds = callStackWindow->getBounds();
    // Four rows less the window's top and bottom frame lines leave two rows of items.
    bounds.a.y = bounds.b.y - 4;   // two rows of frames
    callStackWindow->changeBounds(bounds);
    refreshViewsHook();
    app->pump();
    EXPECT_EQ(viewer()->range, 2);
    // The capture stopped at two frames, before the outermost, and this flag records that more
    // exist.
    EXPECT_TRUE(moreFrames);
    key(kbDown);
    key(kbDown);
    // Moving past the last captured item captures more, so focused 2 needs a range of at least 3.
    EXPECT_EQ(viewer()->focused, 2);
    EXPECT_GE(viewer()->range, 3);
    key(kbDown);
    EXPECT_EQ(viewer()->focused, 3);
    EXPECT_NE(rowWith("main(argc=1"), -1) << screenText();
}

// Four frames (leaf, middle, outer, main) in a window of two rows.
class ShortCallStack : public CallStack {
protected:
    void SetUp() override
    {
        CallStack::SetUp();
        fixture = "e2e_window_frames";
        runTo("leaf");
        OpenCallStackWindow();
        TRect bounds = callStackWindow->getBounds();
        bounds.a.y = bounds.b.y - 4;
        callStackWindow->changeBounds(bounds);
        refreshViewsHook();
        app->pump();
        ASSERT_EQ(viewer()->range, 2);
    }
    // The viewer's vertical scroll bar, whose value the scroll-bar tests move directly.
    TScrollBar *scrollBar() { return viewer()->vScrollBar; }
};

TEST_F(ShortCallStack, CtrlPgDnGoesToTheOutermostFrame)
{
    // Ctrl+PgDn captures the rest of the stack (range 2 to 4) and selects the last frame, index 3.
    key(kbCtrlCode | kbPgDn);
    EXPECT_EQ(viewer()->range, 4);
    EXPECT_EQ(viewer()->focused, 3);
    EXPECT_NE(rowWith("main(argc=1"), -1) << screenText();
    EXPECT_NE(EvaluateExpression("total"), nullptr);   // main's frame is selected
    key(kbUp);
    EXPECT_NE(rowWith("outer(x=1)"), -1) << screenText();
}

TEST_F(ShortCallStack, TheScrollBarReachesEveryFrame)
{
    // A click on the bar makes the viewer capture every frame first, so its maximum is range − 1 =
    // 3.
    message(callStackWindow, evBroadcast, cmScrollBarClicked, scrollBar());
    EXPECT_EQ(viewer()->range, 4);
    EXPECT_EQ(scrollBar()->maxVal, 3);
    scrollBar()->setValue(3);
    app->pump();
    EXPECT_EQ(viewer()->focused, 3);
    EXPECT_NE(rowWith("main(argc=1"), -1) << screenText();
    EXPECT_NE(rowWith("outer(x=1)"), -1) << screenText();
}

TEST_F(ShortCallStack, TheScrollBarsStepsGoOnPastTheCapturedFrames)
{
    // As the mouse wheel and the arrows do: the value moves without a click on the bar.
    for (int step = 1; step <= 3; ++step) {
        scrollBar()->setValue(scrollBar()->value + 1);
        app->pump();
        EXPECT_EQ(viewer()->focused, step);
    }
    EXPECT_EQ(viewer()->range, 4);
    EXPECT_NE(rowWith("main(argc=1"), -1) << screenText();
}

TEST_F(ShortCallStack, ALargerWindowShowsEveryFrame)
{
    TRect bounds = callStackWindow->getBounds();
    // Eight rows less the two frame lines leave six item rows, more than the four frames.
    bounds.a.y = bounds.b.y - 8;
    callStackWindow->changeBounds(bounds);
    app->pump();
    EXPECT_EQ(viewer()->range, 4);
    for (const char *frame : {"leaf(x=1)", "middle(x=1)", "outer(x=1)", "main(argc=1"})
        EXPECT_NE(rowWith(frame), -1) << frame << "\n" << screenText();
    EXPECT_EQ(viewer()->focused, 0) << "no frame is selected by showing more";
}

TEST_F(CallStack, ChoosingAFrameShowsItsFileAndLine)
{
    runTo("twice");
    OpenCallStackWindow();
    app->pump();
    viewer()->focusItem(1);
    app->sourceRequests.clear();
    key(kbEnter);
    ASSERT_EQ(app->sourceRequests.size(), 2u);
    EXPECT_TRUE(app->sourceRequests[0].starts_with("show ")) << app->sourceRequests[0];
    EXPECT_EQ(app->sourceRequests[1], "line 19");
}

TEST_F(CallStack, FrameTexts)
{
    // Each record is file, function, arguments, line and address; the four cover a line, no line,
    // no file and neither file nor function.
    FrameRecord withLine = {const_cast<char *>("/src/dir/prog.c"), const_cast<char *>("f"), const_cast<char *>("(a=1)"), 7, 0x401000};
    FrameRecord noLine = {const_cast<char *>("lib/part.c"), const_cast<char *>("g"), nullptr, -1, 0x4011aa};
    FrameRecord noFile = {nullptr, const_cast<char *>("h"), const_cast<char *>("()"), -1, 0x7f00};
    FrameRecord bare = {nullptr, nullptr, nullptr, -1, 0x10};
    FrameRecord *records[] = {&withLine, &noLine, &noFile, &bare};
    // The viewer reads these globals, so the test swaps in its own table and restores the real one
    // at the end.
    FrameRecord **savedRecords = frameRecords;
    int savedCount = frameCount;
    frameRecords = records;
    frameCount = 4;

    // A viewer on its own, outside any window, formats the same table.
    TCallStackViewer viewer(TRect(0, 0, 40, 5), 1, nullptr);
    struct Case {
        int item;
        int maxLen;
        // Expected texts: the file loses its directory, a line of -1 is replaced by the address in
        // eight hex digits, no file leaves only the address, null arguments add nothing, maxLen 8
        // cuts "prog.c:7: f(a=1)" to "prog.c:7", and item 4, past the four records, gives an empty
        // string.
        const char *text;
    } cases[] = {
        {0, 100, "prog.c:7: f(a=1)"},
        {1, 100, "part.c:0x004011aa: g"},
        {2, 100, "0x00007f00: h()"},
        {3, 100, "0x00000010: "},
        {0, 8, "prog.c:7"},
        {4, 100, ""},
    };
    for (const Case &c : cases) {
        // Room for maxLen 100 characters plus the terminating zero.
        char text[101];
        viewer.getText(text, c.item, c.maxLen);
        EXPECT_STREQ(text, c.text) << c.item;
    }
    frameRecords = savedRecords;
    frameCount = savedCount;
}

TEST_F(CallStack, ReopeningUsesTheLastBounds)
{
    OpenCallStackWindow();
    TRect moved(3, 2, 60, 10);
    // Moves the window, closes it with cmClose (which clears the pointer), and reopens it to check
    // it comes back at the moved bounds.
    callStackWindow->locate(moved);
    message(callStackWindow, evCommand, cmClose, nullptr);
    app->pump();
    EXPECT_EQ(callStackWindow, nullptr);
    OpenCallStackWindow();
    EXPECT_EQ(callStackWindow->getBounds(), moved);
}

} // namespace
