// Loops that follow a held mouse button end at its release and at anything else that
// comes meanwhile, which then acts as if no button had been held; a wheel turn is
// never followed at all.
#include <algorithm>
#include <functional>
#include <tuple>

#include "test_app.h"
#include "tvision/button.h"
#include "tvision/check_boxes.h"
#include "tvision/dialog.h"
#include "tvision/input_line.h"
#include "tvision/list_box.h"
#include "tvision/scroll_bar.h"
#include "tvision/string_collection.h"
#include "tvision/util.h"

namespace tvtest {
namespace {

constexpr ushort cmButtonPressed = 150;
// An event class no part of the library knows yet.
constexpr ushort evNewKind = 0x0040;

// A dialog that notes every event of the class it watches for.
class WatchingDialog : public TDialog {
public:
    WatchingDialog(const TRect &r, ushort watched) : TWindowInit(&TDialog::initFrame), TDialog(r, "Form"), watched(watched) {}
    void handleEvent(TEvent &event) override
    {
        if (event.what == watched)
            ++seen;
        TDialog::handleEvent(event);
    }
    ushort watched;
    int seen = 0;
};

class MouseTrackingTest : public AppTest {
public:
    void open(ushort watched)
    {
        dialog = new WatchingDialog(TRect(0, 2, 40, 20), watched);
        dialog->flags |= wfGrow;
        checks = new TCheckBoxes(TRect(2, 2, 20, 4), newSItem("~L~ocal", newSItem("~W~ide", nullptr)));
        dialog->insert(checks);
        input = new TInputLine(TRect(2, 5, 20, 6), 40);
        dialog->insert(input);
        bar = new TScrollBar(TRect(20, 7, 21, 13));
        dialog->insert(bar);
        list = new TListBox(TRect(2, 7, 20, 13), 1, bar);
        dialog->insert(list);
        auto *items = new TStringCollection(10, 10);
        for (int i = 0; i < 30; ++i)
            items->insert(newStr(("item " + std::to_string(i)).c_str()));
        list->newList(items);
        dialog->insert(new TButton(TRect(2, 14, 14, 16), "~P~ress", cmButtonPressed, bfNormal));
        app->deskTop->insert(dialog);
        input->select();
        app->pump();
    }
protected:
    void TearDown() override
    {
        if (list)
            list->newList(nullptr);  // a list box gives its list up only to another
        AppTest::TearDown();
    }

public:
    bool dialogOpen() const { return app->deskTop->firstThat([&](TView *p) { return p == dialog; }) != nullptr; }
    bool pressed(ushort command) const
    {
        return std::find(app->commands.begin(), app->commands.end(), command) != app->commands.end();
    }

    WatchingDialog *dialog = nullptr;
    TCheckBoxes *checks = nullptr;
    TInputLine *input = nullptr;
    TScrollBar *bar = nullptr;
    TListBox *list = nullptr;
};

// A loop that follows the mouse: where its press begins (in the dialog's co-ordinates,
// or on the screen), where the mouse then moves, and whether the press has acted.
struct TrackingLoop {
    const char *name;
    TPoint press;
    TPoint moveTo;
    bool onScreen;
    std::function<bool(MouseTrackingTest &)> acted;
};

// What comes while the button is held.
struct Interruption {
    const char *name;
    TEvent event;
};

void PrintTo(const TrackingLoop &loop, std::ostream *os) { *os << loop.name; }
void PrintTo(const Interruption &interruption, std::ostream *os) { *os << interruption.name; }

TEvent commandEvent(ushort command)
{
    TEvent event;
    event.what = evCommand;
    event.message.command = command;
    return event;
}

TEvent newKindEvent()
{
    TEvent event;
    event.what = evNewKind;
    return event;
}

class TrackingEnds : public MouseTrackingTest,
                     public testing::WithParamInterface<std::tuple<TrackingLoop, Interruption>> {};

TEST_P(TrackingEnds, OnAnyEventButTheMousesMotionAndWhatCameComesNext)
{
    const auto &[loop, interruption] = GetParam();
    open(interruption.event.what);
    TPoint from = loop.onScreen ? loop.press : dialog->makeGlobal(loop.press);
    TPoint to = loop.onScreen ? loop.moveTo : dialog->makeGlobal(loop.moveTo);
    screen->pushMouse(evMouseDown, from, mbLeftButton);
    screen->pushMouse(evMouseMove, to, mbLeftButton);
    screen->pushEvent(interruption.event);
    screen->pushMouse(evMouseUp, to, 0);  // the release that comes late is nobody's
    app->pump();

    EXPECT_TRUE(app->dryScreens.empty()) << "the loop waited on";
    EXPECT_EQ(dialog->seen, 1) << "what came was lost or taken twice";
    if (loop.acted)
        EXPECT_FALSE(loop.acted(*this)) << "the press acted without its release";
}

const TrackingLoop trackingLoops[] = {
    {"Button", {4, 14}, {5, 14}, false, [](MouseTrackingTest &t) { return t.pressed(cmButtonPressed); }},
    {"CheckBoxes", {4, 2}, {5, 2}, false,
     [](MouseTrackingTest &t) { return t.checks->value != 0; }},
    {"InputLineSelection", {4, 5}, {12, 5}, false, nullptr},
    {"ListBox", {4, 8}, {4, 11}, false, nullptr},
    {"ScrollBarIndicator", {20, 8}, {20, 11}, false,
     [](MouseTrackingTest &t) { return t.bar->value != 0; }},
    {"ScrollBarArrow", {20, 12}, {20, 12}, false, nullptr},
    {"WindowMove", {10, 0}, {12, 1}, false, nullptr},
    {"WindowResize", {39, 17}, {35, 15}, false, nullptr},
    {"CloseIcon", {3, 0}, {3, 0}, false, [](MouseTrackingTest &t) { return !t.dialogOpen(); }},
    {"StatusLineItem", {3, 24}, {4, 24}, true, [](MouseTrackingTest &t) { return t.pressed(cmTestSave); }},
};

const Interruption interruptions[] = {
    {"Key", keyDownEvent(kbF9)},
    {"Command", commandEvent(cmTestOpen)},
    {"EventOfANewKind", newKindEvent()},
};

INSTANTIATE_TEST_SUITE_P(
    Loops, TrackingEnds, testing::Combine(testing::ValuesIn(trackingLoops), testing::ValuesIn(interruptions)),
    [](const testing::TestParamInfo<std::tuple<TrackingLoop, Interruption>> &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_F(MouseTrackingTest, AReleaseStillActs)
{
    open(evNothing);
    screen->pushClick(dialog->makeGlobal({4, 14}));
    screen->pushClick(dialog->makeGlobal({4, 2}));
    app->pump();
    EXPECT_TRUE(pressed(cmButtonPressed));
    EXPECT_EQ(checks->value, 1u);
}

TEST_F(MouseTrackingTest, AClickElsewhereEndsATrackingAndActsItself)
{
    open(evNothing);
    screen->pushMouse(evMouseDown, dialog->makeGlobal({4, 14}), mbLeftButton);
    screen->pushClick(dialog->makeGlobal({4, 2}));
    app->pump();
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_FALSE(pressed(cmButtonPressed));
    EXPECT_EQ(checks->value, 1u);
}

// The wheel over a control presses nothing, and the next key acts.
TEST_F(MouseTrackingTest, TheWheelPressesNothing)
{
    open(evKeyDown);
    for (TPoint where : {TPoint{4, 14}, TPoint{4, 2}, TPoint{4, 5}, TPoint{3, 0}, TPoint{10, 0}, TPoint{39, 17}})
        for (uchar wheel : {mbButton4, mbButton5})
            screen->pushMouse(evMouseDown, dialog->makeGlobal(where), wheel);
    screen->pushMouse(evMouseDown, {3, 24}, mbButton5);
    screen->pushKey(kbF9);
    app->pump();
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(dialog->seen, 1);
    EXPECT_TRUE(app->commands.empty());
    EXPECT_EQ(checks->value, 0u);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(dialog->getBounds(), TRect(0, 2, 40, 20));
}

// Over a list the wheel moves the focus as the scroll bar's arrows do, with or without
// a scroll bar.
TEST_F(MouseTrackingTest, TheWheelScrollsAList)
{
    open(evNothing);
    TPoint over = list->makeGlobal({3, 2});
    for (int i = 0; i < 3; ++i)
        screen->pushMouse(evMouseDown, over, mbButton5);
    screen->pushMouse(evMouseDown, over, mbButton4);
    app->pump();
    EXPECT_EQ(list->focused, 2);
    EXPECT_EQ(bar->value, 2);

    list->vScrollBar = nullptr;
    screen->pushMouse(evMouseDown, over, mbButton5);
    app->pump();
    EXPECT_EQ(list->focused, 3);
    for (int i = 0; i < 5; ++i)
        screen->pushMouse(evMouseDown, over, mbButton4);
    app->pump();
    EXPECT_EQ(list->focused, 0);
    EXPECT_TRUE(app->dryScreens.empty());
    list->vScrollBar = bar;
}

// A window moved with the keys stops where it is when anything but a key comes, and
// that comes next.
TEST_F(MouseTrackingTest, AMoveWithTheKeysEndsOnAnythingButAKey)
{
    open(evNewKind);
    screen->pushKey(ctrl(kbF5));
    screen->pushKey(kbRight);
    screen->pushEvent(newKindEvent());
    app->pump();
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(dialog->getBounds(), TRect(1, 2, 41, 20));
    EXPECT_FALSE(dialog->getState(sfDragging));
    EXPECT_EQ(dialog->seen, 1);
}

} // namespace
} // namespace tvtest
