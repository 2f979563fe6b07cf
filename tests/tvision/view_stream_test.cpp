// Views written to an object stream and read back: the copy has the same geometry,
// subviews in the same order, the same data and links, and draws the same cells.
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>

#include "test_app.h"
#include "tests/harness/fixtures.h"
#include "tvision/group.h"
#include "tvision/indicator.h"
#include "tvision/pstream.h"
#include "tvision/scroll_bar.h"
#include "tvision/scroller.h"

namespace tvtest {
namespace {

constexpr ushort transientState = sfActive | sfSelected | sfFocused | sfExposed | sfDragging | sfModal;

std::string written(TView *view)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    os << static_cast<TStreamable *>(view);
    EXPECT_FALSE(os.fail());
    return buffer.str();
}

// Reads one object; a failed read destroys what was built and gives null.
TView *readBack(const std::string &bytes, bool *failed = nullptr)
{
    std::stringbuf buffer(bytes);
    ipstream is(&buffer);
    bool built = false;
    TStreamable *object = is.readObjectPointer(&built);
    auto *view = dynamic_cast<TView *>(object);
    if (failed)
        *failed = is.fail();
    if (is.fail() || !view) {
        if (built && view)
            TObject::destroy(view);
        else if (built)
            delete object;
        return nullptr;
    }
    return view;
}

// The place of a sibling in its owner, -1 for none.
int placeOf(TView *peer)
{
    return peer && peer->owner ? peer->owner->indexOf(peer) : -1;
}

std::string rectText(const TRect &r)
{
    return std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "-" + std::to_string(r.b.x) + "," + std::to_string(r.b.y);
}

// Class, geometry, flags and, for groups, the subviews in order, one line each.
std::string describe(TView *v, const std::string &indent = "")
{
    std::ostringstream out;
    out << indent << typeid(*v).name() << " " << rectText(v->getBounds()) << " cursor " << v->cursor.x << ","
        << v->cursor.y << std::hex << " grow " << int(v->growMode) << " drag " << int(v->dragMode) << " help "
        << v->helpCtx << " state " << (v->state & ~transientState) << " options " << v->options << " events "
        << v->eventMask << std::dec << "\n";
    if (auto *g = dynamic_cast<TGroup *>(v)) {
        out << indent << "current " << placeOf(g->current) << "\n";
        g->forEach([&](TView *p) { out << describe(p, indent + "  "); });
    }
    return out.str();
}

std::string dataOf(TView *v)
{
    std::string bytes(v->dataSize(), '\0');
    v->getData(bytes.data());
    return bytes;
}

// The links views keep to their siblings, by place.
std::vector<int> peerPlaces(TView *v)
{
    std::vector<int> places;
    if (auto *w = dynamic_cast<TWindow *>(v))
        places.push_back(placeOf(w->frame));
    if (auto *g = dynamic_cast<TGroup *>(v))
        g->forEach([&](TView *p) {
            auto sub = peerPlaces(p);
            places.insert(places.end(), sub.begin(), sub.end());
        });
    return places;
}

struct RoundTripCase {
    const char *what;
    std::function<TWindow *()> make;
};

void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.what; }

class ViewRoundTrip : public AppTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    std::string shownScreen() { return screen->screenText() + TestApp::attributes(*screen); }
};

TEST_P(ViewRoundTrip, TheCopyMatchesAndDrawsTheSame)
{
    TWindow *original = GetParam().make();
    app->deskTop->insert(original);
    app->pump();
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
    EXPECT_EQ(dataOf(copy), data);
    EXPECT_EQ(peerPlaces(copy), peers);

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
    s->setLimit(200, 1000);
    s->scrollTo(30, 400);
    auto *indicator = new TIndicator(TRect(2, 17, 14, 18));
    indicator->setValue({12, 345}, true);
    w->insert(indicator);
    return w;
}

TWindow *nestedGroups()
{
    auto *w = new TWindow(TRect(10, 4, 50, 18), nullptr, wnNoNumber);
    auto *g = new TGroup(TRect(2, 2, 30, 10));
    auto *inner = new TScrollBar(TRect(0, 0, 1, 8));
    inner->setParams(-5, -10, 10, 3, 1);
    g->insert(inner);
    auto *view = new TView(TRect(2, 1, 20, 5));
    view->options |= ofSelectable;
    view->helpCtx = 77;
    g->insert(view);
    w->insert(g);
    return w;
}

INSTANTIATE_TEST_SUITE_P(Classes, ViewRoundTrip,
                         ::testing::Values(RoundTripCase{"plain", plainWindow}, RoundTripCase{"scrolling", scrollingWindow},
                                           RoundTripCase{"nested", nestedGroups}),
                         [](const auto &info) { return std::string(info.param.what); });

// A scroll bar written after the scroller that names it, or before, is attached again.
TEST_F(AppTest, ScrollBarsComeBackAttachedWhicheverIsWrittenFirst)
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
    ASSERT_LT(bytes.find("TScroller"), bytes.rfind("TScrollBar"));

    auto *copy = dynamic_cast<TWindow *>(readBack(bytes));
    ASSERT_NE(copy, nullptr);
    auto *scroller = dynamic_cast<TScroller *>(copy->first());
    auto *vertical = dynamic_cast<TScrollBar *>(copy->at(1));
    auto *horizontal = dynamic_cast<TScrollBar *>(copy->at(2));
    ASSERT_TRUE(scroller && vertical && horizontal);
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
    w->insert(g);
    return w;
}

// A program that never names the classes reads them all: the registrations come with
// the library's views.
TEST(ViewStream, AProgramThatNamesNoClassReadsThemAll)
{
    TWindow *w = everyClass();
    std::string bytes = written(w);
    TObject::destroy(w);
    pelix::test::TempDir dir;
    std::string from = dir.write("from.stream", bytes);
    std::string to = dir.path() + "/to.stream";
    int status = -1;
    pelix::test::runCommand(std::string(VIEW_STREAM_COPY_PATH) + " " + from + " " + to, &status);
    ASSERT_EQ(status, 0);
    std::ifstream copied(to, std::ios::binary);
    std::string copy((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy, bytes);
}

// Every shorter piece of a good stream, and every stream with one byte changed, reads
// as a failure or as a whole view: nothing crashes or leaks.
TEST_F(AppTest, DamagedStreamsFailCleanly)
{
    TWindow *w = scrollingWindow();
    std::string bytes = written(w);
    TObject::destroy(w);
    for (size_t length = 0; length < bytes.size(); ++length) {
        bool failed = false;
        EXPECT_EQ(readBack(bytes.substr(0, length), &failed), nullptr);
        EXPECT_TRUE(failed) << length;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (uchar change : {uchar(0x01), uchar(0x80), uchar(0xFF)}) {
            std::string damaged = bytes;
            damaged[at] = char(damaged[at] ^ change);
            if (TView *v = readBack(damaged))
                TObject::destroy(v);
        }
    }
}

TEST_F(AppTest, AnUnknownClassIsNotRegistered)
{
    TWindow *w = plainWindow();
    std::string bytes = written(w);
    TObject::destroy(w);
    size_t at = bytes.find("TWindow");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    std::stringbuf buffer(bytes);
    ipstream is(&buffer);
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_TRUE(is.bad());
}

TEST_F(AppTest, AnOversizedViewIsTakenForDamage)
{
    auto *v = new TView(TRect(0, 0, 10, 10));
    v->size = {maxStreamedViewSize + 1, 1};
    std::string bytes = written(v);
    TObject::destroy(v);
    bool failed = false;
    EXPECT_EQ(readBack(bytes, &failed), nullptr);
    EXPECT_TRUE(failed);
}

} // namespace
} // namespace tvtest
