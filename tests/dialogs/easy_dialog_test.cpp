// Dialogs laid out by the easy-dialog layout, on the in-memory screen.
#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"

#include <cstring>
#include <string>

#include "tests/tvision/test_app.h"
#include "tvision/button.h"
#include "tvision/cluster.h"
#include "tvision/dialog.h"
#include "tvision/history.h"
#include "tvision/input_line.h"
#include "tvision/keys.h"
#include "tvision/label.h"
#include "tvision/scroll_bar.h"

namespace {

using tvtest::AppTest;

// A layout object of a plain view of the given size.
TSView *box(int w, int h)
{
    // The layout object's width and height are set to match the view's own bounds, so the layout
    // places and sizes exactly this view.
    auto *object = new TSView;
    object->width = w;
    object->height = h;
    object->view = new TView(TRect(0, 0, w, h));
    return object;
}

// Reads the position that the layout assigned to an object while the dialog was built.
TPoint at(const TSView *object) { return {object->x, object->y}; }

// Tests that build through build() leave the destruction of the dialog and its views to TearDown.
class EasyDialogTest : public AppTest {
protected:
    // Builds and keeps the dialog until the test ends.
    TDialog *build(TSViewCol &layout)
    {
        dialog = layout.buildDialog();
        return dialog;
    }
    void TearDown() override
    {
        if (dialog)
            TObject::destroy(dialog);
        AppTest::TearDown();
    }
    TDialog *dialog = nullptr;
};

// The dialog grows to the far edge of its objects plus 2 columns, and to their bottom plus 1 row.
// For example, a 10 by 1 box at (2, 3) gives 2 + 10 + 2 = 14 by 3 + 1 + 1 = 5. With a single
// object, xCentered, xColumn2 and xRight all place it at column 2.
TEST_F(EasyDialogTest, TheDialogGrowsToWhatItsObjectsNeed)
{
    struct Case {
        const char *title;
        int x, y, w, h;
        TPoint size;
        TPoint placed;
    } const cases[] = {
        {"0123456789", 0, 0, 0, 0, {24, 2}, {0, 0}},  // nothing inserted
        {"ab", xCentered, yCentered, 20, 1, {24, 3}, {2, 1}},
        {"", 2, 3, 10, 1, {14, 5}, {2, 3}},
        {"", xColumn2, yRow1, 30, 4, {34, 6}, {2, 1}},
        {"", xRight, yRow2, 30, 1, {34, 4}, {2, 2}},
    };
    for (const Case &c : cases) {
        TSViewCol layout(c.title);
        TSView *object = nullptr;
        if (c.w) {
            object = box(c.w, c.h);
            layout.insert(c.x, c.y, object);
        }
        TDialog *d = layout.buildDialog();
        EXPECT_EQ(d->size, c.size) << c.title << " " << c.x << "," << c.y;
        if (object) {
            EXPECT_EQ(at(object), c.placed) << c.x << "," << c.y;
            EXPECT_EQ(object->view->owner, d);
            EXPECT_EQ(object->view->origin, c.placed);
        }
        TObject::destroy(d);
    }
}

// first covers columns 20 to 29 and rows 5 to 6. xRightOf with a spacing of 3 gives 20 + 10 + 3 =
// 33, and yBelow adds one free row, giving 5 + 2 + 1 = 8. xLeftOf and yAbove leave one free column
// or row, so `above` sits at 20 - 3 - 1 = 16, 5 - 1 - 1 = 3. The object named `below` is placed
// left of `above`, at 16 - 4 - 1 = 11. The dialog reaches 33 + 5 + 2 = 40 by 12 + 1 + 1 = 14.
TEST_F(EasyDialogTest, ObjectsPlaceThemselvesBesideAndUnderTheirReferences)
{
    TSViewCol layout("");
    TSView *first = box(10, 2);
    TSView *right = box(5, 1);
    TSView *below = box(4, 1);
    TSView *above = box(3, 1);
    TSView *left = box(2, 1);
    right->hzSpacing = 3;
    layout.insert(20, 5, first);
    layout.insert(xRightOf, yBelow, right, first, first);
    layout.insert(xLeftOf, yAbove, above, first, first);
    layout.insert(xLeftOf, 12, left, first);
    layout.insert(xLeftOf, yAbove, below, above, first);
    build(layout);
    EXPECT_EQ(at(right), (TPoint{33, 8}));
    EXPECT_EQ(at(above), (TPoint{16, 3}));
    EXPECT_EQ(at(left), (TPoint{17, 12}));
    EXPECT_EQ(at(below), (TPoint{11, 3}));
    EXPECT_EQ(dialog->size, (TPoint{40, 14}));
}

// The row goes on row 6, under the box that ends on row 5, and takes 2 rows, so the dialog is 6 +
// 2 + 1 = 9 high. It is centred in 34 columns, so it starts at column 9.
TEST_F(EasyDialogTest, TheOKCancelRowSitsCentredUnderEverythingElse)
{
    TSViewCol layout("Row");
    layout.insert(2, 1, box(30, 4));  // reaches row 5: H0 = 6
    InsertOKCancelRow(&layout, 1);
    auto *item = static_cast<TSViewItem *>(layout.at(1));
    EXPECT_EQ(item->object->width, 15);
    EXPECT_EQ(item->object->height, 2);
    build(layout);
    EXPECT_EQ(dialog->size.y, 9);
    EXPECT_EQ(at(item->object), (TPoint{(34 - 15) / 2, 6}));
    auto *ok = static_cast<TButton *>(item->object->view);
    // The Ok button's view starts one column left of the row object's position, at 8.
    EXPECT_EQ(ok->origin, (TPoint{(34 - 15) / 2 - 1, 6}));
    EXPECT_EQ(ok->size, (TPoint{6, 2}));
    EXPECT_EQ(ok->command, cmOK);
    EXPECT_TRUE(ok->flags & bfDefault);
    EXPECT_EQ(ok->growMode, gfGrowAll);
}

// The parts need 4 + 1 + 6 = 11 columns, so widening the group to 16 leaves 5 extra columns to
// share between its 2 resizable parts. The right part gets what is left, 16 - 1 - 7 = 8.
TEST_F(EasyDialogTest, AHorizontalGroupSharesExtraWidthByItsParts)
{
    TSHzGroup pair(box(4, 1), box(6, 1), 1);
    EXPECT_EQ(pair.resizableCount(), 2);
    pair.setWidth(16);
    EXPECT_EQ(pair.width, 16);
    EXPECT_EQ(pair.left->width, 7);  // 2.5 + 0.5 truncated
    EXPECT_EQ(pair.right->width, 8);
    pair.setWidth(3);  // never shrinks
    EXPECT_EQ(pair.width, 16);

    // A nested left part takes two shares of three.
    TSHzGroup nested(new TSHzGroup(box(1, 1), box(1, 1), 0), box(1, 1), 0);
    // The widths need 3 columns and 6 are extra, shared in thirds: the nested pair takes 2 + 4 = 6
    // and the single box takes 1 + 2 = 3.
    nested.setWidth(9);
    EXPECT_EQ(static_cast<TSHzGroup *>(nested.left)->width, 6);
    EXPECT_EQ(nested.right->width, 3);
}

TEST_F(EasyDialogTest, GroupBuildersNestAndCanEvenTheWidths)
{
    TSView *a = box(3, 1);
    TSView *b = box(8, 2);
    TSView *c = box(5, 1);
    // The 2 in the flags separates the parts by 2 rows, giving heights 1, 2 and 1 plus two gaps
    // and one more row. sameWidthParts widens every part to the widest, which is 8.
    TSView *group = BuildVeGroupSep(2 | sameWidthParts, a, b, c, nullptr);
    EXPECT_EQ(group->height, 1 + 2 + 2 + 2 + 1);
    EXPECT_EQ(group->width, 8);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(c->width, 8);
    delete group;

    // Parts of a horizontal group are one column apart, and the group is as tall as its tallest
    // part. Every part counts as resizable.
    TSView *row = BuildHzGroup(box(3, 1), box(4, 3), box(5, 2), nullptr);
    EXPECT_EQ(row->width, 3 + 1 + 4 + 1 + 5);
    EXPECT_EQ(row->height, 3);
    EXPECT_EQ(row->resizableCount(), 3);
    delete row;

    TSView *x = box(3, 1);
    TSView *y = box(9, 1);
    EXPECT_EQ(MaxWidth(x, y, nullptr), 9);
    SameWidth(x, y, nullptr);
    EXPECT_EQ(x->width, 9);
    delete x;
    delete y;
}

TEST_F(EasyDialogTest, LabelsSitOverOrBesideTheirControls)
{
    TSViewCol layout("");
    // The label takes a row above the input line and one column more than the line's 20.
    auto *over = new TSLabel("~N~ame", new TSInputLine(20));
    // The visible title is 4 columns, since the tildes are not counted, followed by the 2-column
    // gap and then the 6-wide control.
    auto *beside = new TSHzLabel("~S~ize", box(6, 3), 2);
    EXPECT_EQ(over->width, 21);
    EXPECT_EQ(over->height, 2);
    EXPECT_EQ(beside->width, 4 + 2 + 6);
    EXPECT_EQ(beside->height, 1);  // however tall its control
    layout.insert(3, 2, over);
    layout.insert(3, 5, beside);
    // Both labels' views start one column left of the layout position. The controls start at (3,
    // 3), under their label, and at 3 + 4 + 2 = 9, beside theirs.
    build(layout);
    EXPECT_EQ(over->view->origin, (TPoint{2, 2}));
    EXPECT_EQ(static_cast<TLabel *>(over->view)->link, over->object->view);
    EXPECT_EQ(over->object->view->origin, (TPoint{3, 3}));
    EXPECT_EQ(beside->view->origin, (TPoint{2, 5}));
    EXPECT_EQ(beside->object->view->origin, (TPoint{9, 5}));
    // The label keeps its 4 columns and the gap of 2, so the control gets 20 - 6 = 14.
    beside->setWidth(20);
    EXPECT_EQ(beside->object->width, 14);
}

TEST_F(EasyDialogTest, StretchedObjectsTakeTheDialogsInnerWidth)
{
    TSViewCol layout("A rather long dialog title");  // 40 wide at least
    TSView *coded = box(5, 1);
    TSView *placed = box(5, 1);
    coded->flags |= stretchToDialog;
    placed->flags |= stretchToDialog;
    layout.insert(xCentered, yRow1, coded);
    layout.insert(6, 3, placed);
    // A stretched object reaches 2 columns short of the right edge. The centred one starts at
    // column 2 and takes 40 - 4 = 36, while the one placed at column 6 takes 40 - 6 - 2 = 32.
    build(layout);
    EXPECT_EQ(dialog->size.x, 40);
    EXPECT_EQ(coded->width, 36);
    EXPECT_EQ(at(coded), (TPoint{2, 1}));
    EXPECT_EQ(placed->width, 32);
    EXPECT_EQ(placed->view->size.x, 32);
}

TEST_F(EasyDialogTest, ControlsKnowTheirSizes)
{
    struct Case {
        const char *what;
        TSView *object;
        TPoint size;
    };
    const Case cases[] = {
        {"text", new TSStaticText("one\n\x03" "centred\nab"), {7, 3}},
        {"wrapped", new TSStaticText("one two three four", 9), {9, 3}},
        {"line", new TSInputLine(10), {11, 1}},
        {"line of a width", new TSInputLine(10, 20), {20, 1}},
        {"line with history", new TSInputLine(10, 0, 7), {14, 1}},
        {"piped line", new TSInputLinePiped(10), {12, 1}},
        {"button", new TSButton("~O~pen", cmOK), {7, 2}},
        {"list", new TSListBox(20, 6, tsVScroll | tsHScroll), {20, 6}},
        {"radio buttons", new TSRadioButtons(newSItem("a", newSItem("bbb", newSItem("cc", nullptr))), -1, 2), {17, 2}},
        {"check boxes", new TSCheckBoxes(newSItem("~o~ne", newSItem("two", nullptr)), 12), {12, 2}},
        {"labelled buttons", BuildLabeledRadioButtons("~M~ode", "~f~ast", "slow", nullptr), {10, 3}},
    };
    for (const Case &c : cases) {
        // An input line of 10 characters is 11 wide; a history adds 3 columns and piping adds 1.
        // An explicit width of 20 overrides the computed width.
        EXPECT_EQ((TPoint{c.object->width, c.object->height}), c.size) << c.what;
        delete c.object;
    }
}

// The list's width and height include its scroll bars, and the last argument, 80, becomes the
// horizontal bar's maximum.
TEST_F(EasyDialogTest, AListLeavesRoomForItsScrollBarsAndAHistoryFollowsItsLine)
{
    TSViewCol layout("");
    auto *list = new TSListBox(20, 6, tsVScroll | tsHScroll, 1, 80);
    auto *line = new TSInputLine(10, 20, 7);
    layout.insert(2, 1, list);
    layout.insert(2, 8, line);
    build(layout);
    // The 20 by 6 area is split: the list gets 19 by 5, the vertical bar takes the last column and
    // the horizontal bar takes the last row.
    EXPECT_EQ(list->view->getBounds(), TRect(2, 1, 21, 6));
    EXPECT_EQ(list->vScrollBar->getBounds(), TRect(21, 1, 22, 6));
    EXPECT_EQ(list->hScrollBar->getBounds(), TRect(2, 6, 21, 7));
    EXPECT_EQ(list->hScrollBar->maxVal, 80);
    // The line's width of 20 includes its history, leaving 17 columns for the line and 3 for the
    // history at its right.
    EXPECT_EQ(line->view->getBounds(), TRect(2, 8, 19, 9));
    EXPECT_EQ(line->history->getBounds(), TRect(19, 8, 22, 9));
}

TEST_F(EasyDialogTest, RadioButtonsEnableTheViewsTheirChoiceNames)
{
    TSViewCol layout("");
    auto *choice = new TSRadioButtons(newSItem("none", newSItem("first", newSItem("both", nullptr))));
    TSView *views[] = {new TSInputLine(10), new TSInputLine(10)};
    const uint32_t masks[] = {0, 1, 3};
    layout.insert(2, 1, choice);
    layout.insert(2, 5, views[0]);
    layout.insert(2, 6, views[1]);
    // Each mask is indexed by the choice and has one bit per view: choice 0 enables none, choice 1
    // enables only the first view and choice 3 would enable both.
    choice->setEnableMasks(masks, views, 2);
    build(layout);
    auto disabled = [&] {
        return std::string(views[0]->view->getState(sfDisabled) ? "x" : "-") +
               (views[1]->view->getState(sfDisabled) ? "x" : "-");
    };
    // Before any data is set, the choice is 0 and both views are disabled.
    EXPECT_EQ(disabled(), "xx");
    uint32_t value = 2;
    choice->view->setData(&value);
    EXPECT_EQ(disabled(), "--");
    // Pressing choice 1 applies mask 1, enabling only the first view.
    static_cast<TCluster *>(choice->view)->press(1);
    EXPECT_EQ(disabled(), "-x");
}

TEST_F(EasyDialogTest, ExecRunsTheDialogWithItsData)
{
    struct Data {
        char name[11];
    };
    // Each call builds a fresh layout, types the text, ends with the given key and runs the dialog
    // modally with the caller's data.
    auto run = [&](const char *typed, ushort endKey, Data &data) {
        TSViewCol layout("Name");
        layout.insert(2, 1, new TSInputLine(11));
        InsertOKCancelRow(&layout, 1);
        screen->pushText(typed);
        screen->pushKey(endKey);
        return layout.exec(&data);
    };
    Data data{"old"};
    EXPECT_EQ(run("new", kbEnter, data), cmOK);
    EXPECT_STREQ(data.name, "new");  // the text was selected: typing replaced it
    // Esc ends the run with cmCancel, and the data keeps what the previous OK wrote.
    EXPECT_EQ(run("x", kbEsc, data), cmCancel);
    EXPECT_STREQ(data.name, "new");
}

} // namespace
