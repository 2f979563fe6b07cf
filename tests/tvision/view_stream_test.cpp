// Views written to an object stream and read back: the copy has the same geometry,
// subviews in the same order, the same data and links, and draws the same cells.
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "damaged_images.h"
#include "test_app.h"
#include "tests/harness/fixtures.h"
#include "tvision/background.h"
#include "tvision/button.h"
#include "tvision/check_boxes.h"
#include "tvision/dialog.h"
#include "tvision/file_dialog.h"
#include "tvision/file_viewer.h"
#include "tvision/group.h"
#include "tvision/history.h"
#include "tvision/indicator.h"
#include "tvision/input_line.h"
#include "tvision/label.h"
#include "tvision/list_box.h"
#include "tvision/menu_box.h"
#include "tvision/pstream.h"
#include "tvision/radio_buttons.h"
#include "tvision/scroll_bar.h"
#include "tvision/scroller.h"
#include "tvision/static_text.h"
#include "tvision/string_collection.h"
#include "tvision/validator.h"

namespace tvtest {
namespace {

// State bits that depend on focus, exposure, dragging and modality at the moment of the call;
// describe masks them out so that the original, described while on the desktop, and the copy,
// described after its own insertion, compare on the rest of their state.
constexpr ushort transientState = sfActive | sfSelected | sfFocused | sfExposed | sfDragging | sfModal;

std::string written(TView *view)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    // The cast makes the pointer form of operator<< write the object, so its class name and fields
    // go out as one record. A failed write marks the test failed but still returns whatever bytes
    // reached the buffer.
    os << static_cast<TStreamable *>(view);
    EXPECT_FALSE(os.fail());
    return buffer.str();
}

// Reads one view; a failed read destroys what was built and gives null.
TView *readBack(const std::string &bytes, bool *failed = nullptr)
{
    std::stringbuf buffer(bytes);
    ipstream is(&buffer);
    TView *view = readView(is);
    // Callers that pass no flag only look at the pointer.
    if (failed)
        *failed = is.fail();
    return view;
}

// The place of a sibling in its owner, -1 for none.
int placeOf(TView *peer)
{
    // A view that was never inserted also gives -1, so a link to a loose view compares the same as
    // no link at all.
    return peer && peer->owner ? peer->owner->indexOf(peer) : -1;
}

std::string rectText(const TRect &r)
{
    // TRect(2, 3, 10, 4) gives "2,3-10,4".
    return std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "-" + std::to_string(r.b.x) + "," + std::to_string(r.b.y);
}

// Class, geometry, flags and, for groups, the subviews in order, one line each.
std::string describe(TView *v, const std::string &indent = "")
{
    std::ostringstream out;
    // typeid on the dereferenced pointer names the dynamic class, so a copy read back as a base
    // class shows up as a different line. From "grow" to the end of the line the numbers print in
    // hex, and std::dec restores decimal before the next line.
    out << indent << typeid(*v).name() << " " << rectText(v->getBounds()) << " cursor " << v->cursor.x << ","
        << v->cursor.y << std::hex << " grow " << int(v->growMode) << " drag " << int(v->dragMode) << " help "
        << v->helpCtx << " state " << (v->state & ~transientState) << " options " << v->options << " events "
        << v->eventMask << std::dec << "\n";
    if (auto *g = dynamic_cast<TGroup *>(v)) {
        // The current subview is recorded by its place, so the copy must restore the focus to the
        // same index, not merely to some view.
        out << indent << "current " << placeOf(g->current) << "\n";
        // Each subview prints two spaces deeper, in the order forEach visits them, so a change in
        // subview order changes the text.
        g->forEach([&](TView *p) { out << describe(p, indent + "  "); });
    }
    return out.str();
}

std::string dataOf(TView *v)
{
    // The string is sized by dataSize and filled by getData, so a view with no data gives an empty
    // string. A group returns the records of its subviews one after another, as GroupData shows
    // below.
    std::string bytes(v->dataSize(), '\0');
    v->getData(bytes.data());
    return bytes;
}

// The links views keep to their siblings, by place.
std::vector<int> peerPlaces(TView *v)
{
    // The order is fixed by type: a window's frame comes first, then a group's subviews in turn.
    // Comparing the two vectors checks that each link points at the same place, not at the same
    // object, which the copy cannot share.
    std::vector<int> places;
    if (auto *w = dynamic_cast<TWindow *>(v))
        places.push_back(placeOf(w->frame));
    if (auto *d = dynamic_cast<TDeskTop *>(v))
        places.push_back(placeOf(d->background));
    if (auto *l = dynamic_cast<TLabel *>(v))
        places.push_back(placeOf(l->link));
    if (auto *h = dynamic_cast<THistory *>(v))
        places.push_back(placeOf(h->link));
    if (auto *l = dynamic_cast<TListViewer *>(v)) {
        places.push_back(placeOf(l->hScrollBar));
        places.push_back(placeOf(l->vScrollBar));
    }
    if (auto *g = dynamic_cast<TGroup *>(v))
        g->forEach([&](TView *p) {
            auto sub = peerPlaces(p);
            places.insert(places.end(), sub.begin(), sub.end());
        });
    return places;
}

// The lists shown by list boxes and the menus of menu boxes; the boxes do not own them.
std::vector<TCollection *> shownLists;
// The menus are held here so that TearDown frees them after the app, and with it every menu box
// using them, is gone.
std::vector<std::unique_ptr<TMenu>> boxMenus;

TCollection *listOf(std::initializer_list<const char *> items)
{
    // newStr copies each item, and recording the list in shownLists is what lets TearDown destroy
    // it later.
    auto *list = new TStringCollection(10, 10);
    for (const char *item : items)
        list->insert(newStr(item));
    shownLists.push_back(list);
    return list;
}

// A list box comes back without its list: it is given the original's again.
void giveListsBack(TView *original, TView *copy)
{
    if (dynamic_cast<TListBox *>(original)) {
        std::string record = dataOf(original);
        copy->setData(record.data());
    }
    auto *ga = dynamic_cast<TGroup *>(original);
    auto *gb = dynamic_cast<TGroup *>(copy);
    if (ga && gb)
        for (short i = 0; ga->at(i) && gb->at(i); ++i)
            giveListsBack(ga->at(i), gb->at(i));
}

struct RoundTripCase {
    const char *what;
    // Called again for each use, so every run builds a fresh window.
    std::function<TWindow *()> make;
};

// gtest calls this to print a parameter, so a failure names the case instead of dumping its bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.what; }

// Frees the lists of the list boxes when the test is over.
class StreamTest : public AppTest {
protected:
    void TearDown() override
    {
        // The app goes first, so no view still shows a list or menu when they are freed below.
        AppTest::TearDown();
        for (TCollection *list : shownLists)
            TObject::destroy(list);
        shownLists.clear();
        boxMenus.clear();
    }
};

class ViewRoundTrip : public StreamTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    // Attributes are included, so the copy must match the colours as well as the characters.
    std::string shownScreen() { return screen->screenText() + TestApp::attributes(*screen); }
};

TEST_P(ViewRoundTrip, TheCopyMatchesAndDrawsTheSame)
{
    TWindow *original = GetParam().make();
    app->deskTop->insert(original);
    app->pump();
    // The screen is captured before the original is written and destroyed; the copy must later
    // draw exactly this.
    std::string shown = shownScreen();
    std::string bytes = written(original);
    std::string data = dataOf(original);
    std::vector<int> peers = peerPlaces(original);
    std::string tree = describe(original);

    auto *copy = dynamic_cast<TWindow *>(readBack(bytes));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->title, original->title);
    EXPECT_EQ(copy->number, original->number);
    EXPECT_EQ(copy->flags, original->flags);
    EXPECT_EQ(copy->palette, original->palette);
    EXPECT_EQ(copy->zoomRect, original->zoomRect);
    // The data is compared only after the lists are handed over; before that the copy's list boxes
    // hold none.
    giveListsBack(original, copy);
    EXPECT_EQ(dataOf(copy), data);
    EXPECT_EQ(peerPlaces(copy), peers);

    // The original leaves the desktop before the copy goes in, so the copy takes the same place
    // and draws onto the same screen.
    TObject::destroy(original);
    app->deskTop->insert(copy);
    app->pump();
    EXPECT_EQ(describe(copy), tree);
    EXPECT_EQ(shownScreen(), shown);
    // What the copy writes reads back as the same once more.
    EXPECT_EQ(written(copy), bytes);
}

TWindow *plainWindow()
{
    // A window number and a non-default palette are set so that round-trip checks of those fields
    // compare real values.
    auto *w = new TWindow(TRect(5, 3, 45, 15), "Plain", 3);
    w->flags = wfMove | wfClose;
    w->palette = wpCyanWindow;
    return w;
}

TWindow *scrollingWindow()
{
    auto *w = new TWindow(TRect(2, 2, 60, 20), "Scrolling", 4);
    TScrollBar *h = w->standardScrollBar(sbHorizontal);
    TScrollBar *v = w->standardScrollBar(sbVertical | sbHandleKeyboard);
    auto *s = new TScroller(TRect(1, 1, 57, 17), h, v);
    w->insert(s);
    // Non-default limits and offset, so the scroll bars carry values of their own: 30 across and
    // 400 down.
    s->setLimit(200, 1000);
    s->scrollTo(30, 400);
    auto *indicator = new TIndicator(TRect(2, 17, 14, 18));
    // A position of 12,345 with the modified flag set gives the indicator non-default contents to
    // carry.
    indicator->setValue({12, 345}, true);
    w->insert(indicator);
    return w;
}

TWindow *nestedGroups()
{
    // No title and no number, so EXPECT_STREQ on the title compares two null pointers.
    auto *w = new TWindow(TRect(10, 4, 50, 18), nullptr, wnNoNumber);
    auto *g = new TGroup(TRect(2, 2, 30, 10));
    auto *inner = new TScrollBar(TRect(0, 0, 1, 8));
    // The negative numbers check that signed parameters survive the round trip.
    inner->setParams(-5, -10, 10, 3, 1);
    g->insert(inner);
    auto *view = new TView(TRect(2, 1, 20, 5));
    view->options |= ofSelectable;
    // A help context other than the default, so describe's "help" field compares a real value.
    view->helpCtx = 77;
    g->insert(view);
    w->insert(g);
    return w;
}

TDialog *controls()
{
    auto *d = new TDialog(TRect(5, 2, 70, 22), "Controls");
    auto *name = new TInputLine(TRect(12, 2, 40, 3), 30, new TFilterValidator("abcdefghij"));
    // The buffer is 30 bytes, the same as the line's length limit, since setData reads a record of
    // that size.
    char nameText[30] = "beach";
    name->setData(nameText);
    name->selectAll(true);
    d->insert(name);
    d->insert(new TLabel(TRect(2, 2, 11, 3), "~N~ame", name));
    d->insert(new THistory(TRect(40, 2, 43, 3), name, 12));
    // The upper bound, 5000000000, is larger than 4294967296, so it does not fit in 32 bits and
    // tests how the validator stores its range.
    auto *count = new TInputLine(TRect(12, 4, 22, 5), 6, new TRangeValidator(-50, 5000000000LL));
    char countText[6] = "42";
    count->setData(countText);
    d->insert(count);
    d->insert(new TStaticText(TRect(2, 6, 30, 8), "\x03" "Centred text that wraps over two lines"));
    auto *radio = new TRadioButtons(TRect(2, 9, 20, 12), newSItem("~O~ne", newSItem("~T~wo", newSItem("T~h~ree", nullptr))));
    // A value of 1 selects the second button, counting from 0. The value 3 used below sets bits 0
    // and 1, so both boxes are checked.
    uint32_t two = 1;
    radio->setData(&two);
    d->insert(radio);
    auto *boxes = new TCheckBoxes(TRect(22, 9, 40, 11), newSItem("~A~", newSItem("~B~", nullptr)));
    uint32_t both = 3;
    boxes->setData(&both);
    boxes->setButtonState(2, false);
    d->insert(boxes);
    auto *wide = new TRadioButtons32(TRect(42, 9, 60, 11), newSItem("~X~", newSItem("~Y~", nullptr)));
    wide->setData(&two);
    d->insert(wide);
    auto *wideBoxes = new TCheckBoxes32(TRect(42, 12, 60, 13), newSItem("~Z~", nullptr));
    // Bit 31 and bit 0 are both set, so all 32 bits of the value must survive even though the
    // cluster has only one item.
    uint32_t high = 0x80000001u;
    wideBoxes->setData(&high);
    d->insert(wideBoxes);
    d->insert(new TButton(TRect(20, 16, 30, 18), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(32, 16, 44, 18), "Cancel", cmCancel, bfNormal));
    // Moves the focus off the first selectable view, so the copy has to restore a current view
    // that is not the default one.
    d->selectNext(false);
    return d;
}

TWindow *lists()
{
    auto *w = new TWindow(TRect(1, 1, 70, 20), "Lists", 5);
    auto *bar = new TScrollBar(TRect(30, 1, 31, 8));
    w->insert(bar);
    auto *box = new TListBox(TRect(1, 1, 30, 8), 2, bar);
    box->newList(listOf({"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa",
                         "lambda", "mu", "nu", "xi", "omicron", "pi"}));
    // Focuses item 5, "zeta", in a two-column list, so the focus and the scroll position are not
    // at their starting values.
    box->focusItemNum(5);
    w->insert(box);
    auto *sorted = new TSortedListBox(TRect(32, 1, 50, 8), 1, nullptr);
    sorted->newList(listOf({"one", "three", "two"}));
    w->insert(sorted);
    auto *across = new TScrollBar(TRect(1, 12, 30, 13));
    w->insert(across);
    // A list viewer with no list and only a horizontal bar, so the null vertical bar link appears
    // in peerPlaces as -1.
    auto *empty = new TListViewer(TRect(1, 10, 30, 12), 1, across, nullptr);
    w->insert(empty);
    w->insert(new TLabel(TRect(32, 10, 40, 11), "~S~orted", sorted));
    return w;
}

TWindow *fileViewer()
{
    // The temporary directory goes away when this function returns, after the viewer has been
    // built from the file and given one more line.
    pelix::test::TempDir dir;
    std::string file = dir.write("shown.txt", "first line\n\tsecond\nthird line is the longest one here\n");
    auto *w = new TWindow(TRect(3, 3, 50, 15), "Viewer", 6);
    TScrollBar *h = w->standardScrollBar(sbHorizontal);
    TScrollBar *v = w->standardScrollBar(sbVertical);
    auto *viewer = new TFileViewer(TRect(1, 1, 46, 11), h, v, file.c_str());
    viewer->appendLine("appended after loading");
    // Scrolled to 2,1, so the copy must draw from the same offset.
    viewer->scrollTo(2, 1);
    w->insert(viewer);
    return w;
}

TWindow *fileDialog()
{
    // Static, so the directory outlives every call and every draw of the dialog; each call writes
    // the three files again.
    static pelix::test::TempDir dir;
    dir.write("main.c", "int main(void) { return 0; }\n");
    dir.write("util.c", "\n");
    dir.write("notes.txt", "\n");
    auto *d = new TFileDialog("*.c", "Open a file", "~N~ame", fdOpenButton | fdClearButton, 10);
    char path[fdMaxPath];
    std::snprintf(path, sizeof path, "%s/*.c", dir.path().c_str());
    d->setData(path);
    return d;
}

// The program's parts, shown in a window so that they can be drawn.
TWindow *programParts()
{
    auto *w = new TWindow(TRect(0, 0, 78, 22), "Parts", 7);
    auto *desk = new TDeskTop(TRect(1, 2, 40, 12));
    // Set to the non-default value so that the copy has to carry it.
    desk->tileColumnsFirst = true;
    desk->insert(new TWindow(TRect(2, 1, 20, 6), "Inner", 1));
    w->insert(desk);
    w->insert(new TMenuBar(TRect(1, 1, 77, 2), *new TSubMenu("~F~ile", alt(kbF)) +
                                                 *new TMenuItem("~O~pen", cmTestOpen, kbF3, hcNoContext, "F3") +
                                                 newLine() + *new TMenuItem("E~x~it", cmQuit, alt(kbX), 5, "Alt+X") +
                                                 *new TSubMenu("~W~indow", alt(kbW), 9) +
                                                 *new TMenuItem("~Z~oom", cmZoom, kbF5, hcNoContext, "F5")));
    auto *menu = new TMenu(*new TMenuItem("~A~ction", cmTestSave, kbF2, hcNoContext, "F2",
                                          new TMenuItem("~M~ore", ushort(0), new TMenu(*new TMenuItem("~D~eep", cmTestOther, ushort(0))))));
    // Kept by boxMenus, because the menu box that shows it does not free it.
    boxMenus.emplace_back(menu);
    w->insert(new TMenuBox(TRect(42, 3, 60, 6), menu, nullptr));
    // Two status definitions, one covering help contexts 0 to 0xFFFF and one covering 100 to 200,
    // plus an item with no text that only binds a key.
    w->insert(new TStatusLine(TRect(1, 20, 77, 21), *new TStatusDef(0, 0xFFFF) +
                                                        *new TStatusItem("~F2~ Save", kbF2, cmTestSave) +
                                                        *new TStatusItem(nullptr, kbF10, cmMenu) +
                                                    *new TStatusDef(100, 200) + *new TStatusItem("~F3~ Other", kbF3, cmTestOther)));
    w->insert(new TBackground(TRect(42, 10, 60, 14), '#'));
    return w;
}

// Windows that together hold every view of the library.
const RoundTripCase everyViewWindows[] = {
    {"plain", plainWindow}, {"scrolling", scrollingWindow}, {"nested", nestedGroups},
    {"controls", controls}, {"lists", lists}, {"fileViewer", fileViewer},
    {"programParts", programParts}, {"fileDialog", fileDialog},
};

// Each test is named by its case's "what", so a failure names the window.
INSTANTIATE_TEST_SUITE_P(Classes, ViewRoundTrip,
                         ::testing::ValuesIn(everyViewWindows),
                         [](const auto &info) { return std::string(info.param.what); });

// Each image damaged field by field reads as a failure or as a view that draws within
// what it holds.
class DamagedImage : public StreamTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(DamagedImage, ReadsOnlyWhatItCanDraw)
{
    TWindow *original = GetParam().make();
    std::string image = imageOf(original);
    // Only the image is kept; the window is gone before any damaged version is read and drawn on
    // the desktop.
    TObject::destroy(original);
    EXPECT_GT(drawDamagedImages(image, app->deskTop), 0);
}

INSTANTIATE_TEST_SUITE_P(Classes, DamagedImage,
                         ::testing::ValuesIn(everyViewWindows),
                         [](const auto &info) { return std::string(info.param.what); });

// A scroll bar written after the scroller that names it, or before, is attached again.
TEST_F(StreamTest, ScrollBarsComeBackAttachedWhicheverIsWrittenFirst)
{
    auto *w = new TWindow(TRect(0, 0, 40, 12), "Peers", 1);
    auto *before = new TScrollBar(TRect(1, 10, 38, 11));
    w->insert(before);
    auto *after = new TScrollBar(TRect(38, 1, 39, 11));
    w->insert(after);
    // In front of the vertical bar, so written before it.
    w->insert(new TScroller(TRect(1, 1, 38, 10), before, after));
    std::string bytes = written(w);
    TObject::destroy(w);
    // Proves that the scroller's record precedes the last scroll bar's record, so a link to a bar
    // not yet read has to be resolved later.
    ASSERT_LT(bytes.find("TScroller"), bytes.rfind("TScrollBar"));

    auto *copy = dynamic_cast<TWindow *>(readBack(bytes));
    ASSERT_NE(copy, nullptr);
    auto *scroller = dynamic_cast<TScroller *>(copy->first());
    auto *vertical = dynamic_cast<TScrollBar *>(copy->at(1));
    auto *horizontal = dynamic_cast<TScrollBar *>(copy->at(2));
    ASSERT_TRUE(scroller && vertical && horizontal);
    // The limits of 100 leave room for 7 and 9. Moving the scroller must move both bars, which
    // works only if the links were restored.
    scroller->setLimit(100, 100);
    scroller->scrollTo(7, 9);
    EXPECT_EQ(horizontal->value, 7);
    EXPECT_EQ(vertical->value, 9);
    TObject::destroy(copy);
}

// A window holding one of each streamable class.
TWindow *everyClass()
{
    TWindow *w = scrollingWindow();
    auto *g = new TGroup(TRect(30, 2, 50, 8));
    g->insert(new TView(TRect(0, 0, 5, 1)));
    g->insert(controls());
    g->insert(lists());
    g->insert(fileViewer());
    g->insert(programParts());
    g->insert(fileDialog());
    w->insert(g);
    return w;
}

// A program that never names the classes reads them all: the registrations come with
// the library's views.
TEST_F(StreamTest, AProgramThatNamesNoClassReadsThemAll)
{
    // One window holding all the factories' windows, so a single stream contains every class.
    TWindow *w = everyClass();
    // Written again from a copy, as list boxes come back without their lists.
    TView *copy = readBack(written(w));
    TObject::destroy(w);
    ASSERT_NE(copy, nullptr);
    // These bytes come from the copy, so what the external program writes back is compared with a
    // stream that itself survived a read.
    std::string bytes = written(copy);
    TObject::destroy(copy);
    pelix::test::TempDir dir;
    std::string from = dir.write("from.stream", bytes);
    std::string to = dir.path() + "/to.stream";
    int status = -1;
    // VIEW_STREAM_COPY_PATH is the path of a separate program given at build time; it reads from
    // the first file and writes to the second.
    pelix::test::runCommand(std::string(VIEW_STREAM_COPY_PATH) + " " + from + " " + to, &status);
    ASSERT_EQ(status, 0);
    std::ifstream copied(to, std::ios::binary);
    std::string copiedBytes((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copiedBytes, bytes);
}

// Every shorter piece of a good stream, and every stream with one byte changed, reads
// as a failure or as a whole view: nothing crashes or leaks.
TEST_F(StreamTest, DamagedStreamsFailCleanly)
{
    TWindow *w = everyClass();
    std::string bytes = written(w);
    TObject::destroy(w);
    // Every prefix, from empty up to one byte short, must give null and set the failed flag.
    for (size_t length = 0; length < bytes.size(); ++length) {
        bool failed = false;
        EXPECT_EQ(readBack(bytes.substr(0, length), &failed), nullptr);
        EXPECT_TRUE(failed) << length;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Flips the lowest bit, the highest bit, or every bit of each byte in turn, so the loop
        // reads three times as many streams as there are bytes.
        for (uchar change : {uchar(0x01), uchar(0x80), uchar(0xFF)}) {
            std::string damaged = bytes;
            damaged[at] = char(damaged[at] ^ change);
            // The result may be a valid view or null; a view is destroyed so that every read
            // leaves nothing behind.
            if (TView *v = readBack(damaged))
                TObject::destroy(v);
        }
    }
}

TEST_F(StreamTest, AnUnknownClassIsNotRegistered)
{
    TWindow *w = plainWindow();
    std::string bytes = written(w);
    TObject::destroy(w);
    size_t at = bytes.find("TWindow");
    ASSERT_NE(at, std::string::npos);
    // The name's first byte 'T' becomes 'X', so the record names "XWindow", which no class
    // registered.
    bytes[at] = 'X';
    std::stringbuf buffer(bytes);
    ipstream is(&buffer);
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_TRUE(is.bad());
}

TEST_F(StreamTest, AnOversizedViewIsTakenForDamage)
{
    auto *v = new TView(TRect(0, 0, 10, 10));
    // One unit over the limit across; writing it still succeeds, but the read must refuse it.
    v->size = {maxStreamedViewSize + 1, 1};
    std::string bytes = written(v);
    TObject::destroy(v);
    bool failed = false;
    EXPECT_EQ(readBack(bytes, &failed), nullptr);
    EXPECT_TRUE(failed);
}

} // namespace
} // namespace tvtest
