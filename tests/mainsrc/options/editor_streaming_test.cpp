// The editor, its indicator and its window written to an object stream and read back,
// and editor windows kept as closed-window images and reopened through the window list.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "debugsupport/closed_windows.h"
#include "debugsupport/window_list.h"
#include "debugsupport/window_list_dialog.h"
#include "mainsrc/options/editor_option_streams.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/view_test_app.h"
#include "tests/tvision/damaged_images.h"
#include "tvision/pstream.h"

using namespace editor_view_test;

namespace {

// Writes the object through opstream's pointer insertion, which records its registered class name
// with its fields, so the reader can build the right class. A failed write is reported to the
// test, but whatever bytes were written are still returned.
std::string imageOf(TStreamable *object)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    os << object;
    EXPECT_FALSE(os.fail());
    return buffer.str();
}

// Reads one view; null when the stream failed (what was built is destroyed).
TView *viewFromImage(const std::string &image)
{
    std::stringbuf buffer(image);
    ipstream is(&buffer);
    return readView(is);
}

// Counts the group's direct subviews whose dynamic type is T or derives from it; each match adds
// one because the bool from the comparison converts to 1.
template <class T> int subviewsOf(TGroup *group)
{
    int count = 0;
    group->forEach([&count](TView *p) { count += dynamic_cast<T *>(p) != nullptr; });
    return count;
}

class EditorStreaming : public EditorWindowTest {
protected:
    void SetUp() override
    {
        open("alpha\nbeta gamma\ndelta\n", TRect(2, 1, 42, 12));
        place(5, 1);
    }
    void TearDown() override
    {
        // Closed-window images are kept apart from any window, so they are cleared here and the
        // next test starts with none.
        ClearClosedWindows();
        EditorWindowTest::TearDown();
    }
};

// make builds a view the loop then owns; check compares the copy with the original while both
// still exist.
struct RoundTripCase {
    const char *name;
    std::function<TView *()> make;
    std::function<void(TView *original, TView *copy)> check;
};

TEST_F(EditorStreaming, EveryEditorClassComesBackWithItsFields)
{
    const RoundTripCase cases[] = {
        {"TSIndicator",
         [] {
             auto *indicator = new TSIndicator(TRect(1, 2, 15, 3));
             indicator->setValue(TPoint{4, 9}, true);
             return indicator;
         },
         [](TView *original, TView *copy) {
             auto *indicator = dynamic_cast<TSIndicator *>(copy);
             ASSERT_NE(indicator, nullptr);
             EXPECT_EQ(indicator->getBounds(), original->getBounds());
             EXPECT_EQ(indicator->location, (TPoint{4, 9}));
             EXPECT_EQ(indicator->editor, nullptr);
         }},
        {"TCEditor",
         [this] {
             // Built with no scroll bars or indicator, on the fixture's file, and with a cursor
             // and tab size that must survive the trip.
             auto *editor = new TCEditor(TRect(0, 0, 30, 8), nullptr, nullptr, nullptr, path.c_str(), false);
             editor->gotoPosition(3, 2, false);
             editor->TabSize = 3;
             return editor;
         },
         [](TView *original, TView *copy) {
             auto *editor = dynamic_cast<TCEditor *>(copy);
             ASSERT_NE(editor, nullptr);
             auto *source = static_cast<TCEditor *>(original);
             EXPECT_EQ(editor->getBounds(), original->getBounds());
             EXPECT_STREQ(editor->fileName, source->fileName);
             EXPECT_EQ(editor_test::text(*editor), editor_test::text(*source));
             EXPECT_EQ(editor->cursorX, 3);
             EXPECT_EQ(editor->cursorY, 2);
             EXPECT_EQ(editor->TabSize, 3u);
             // Outside a group there are no peers to refer to.
             EXPECT_EQ(editor->hScrollBar, nullptr);
             EXPECT_EQ(editor->indicator, nullptr);
         }},
        {"TCEditWindow",
         [this] {
             // The window is taken off the desktop before it is written and becomes the loop's
             // original, which the loop destroys.
             app->deskTop->remove(window);
             return window;
         },
         [](TView *original, TView *copy) {
             auto *window = dynamic_cast<TCEditWindow *>(copy);
             ASSERT_NE(window, nullptr);
             auto *source = static_cast<TCEditWindow *>(original);
             EXPECT_EQ(window->getBounds(), original->getBounds());
             EXPECT_EQ(window->number, source->number);
             EXPECT_STREQ(window->getTitle(100), source->getTitle(100));
             TCEditor *editor = window->editor;
             ASSERT_NE(editor, nullptr);
             // Reading the window inserts the new editor into the new window, not into the one
             // that was written.
             EXPECT_EQ(editor->owner, window);
             EXPECT_EQ(editor_test::text(*editor), editor_test::text(*source->editor));
             EXPECT_EQ(editor->cursorX, 5);
             EXPECT_EQ(editor->cursorY, 1);
             // Scroll bars and indicator are the window's own subviews again.
             ASSERT_NE(editor->indicator, nullptr);
             ASSERT_NE(editor->hScrollBar, nullptr);
             ASSERT_NE(editor->vScrollBar, nullptr);
             EXPECT_EQ(editor->indicator->owner, window);
             EXPECT_EQ(editor->hScrollBar->owner, window);
             EXPECT_EQ(editor->vScrollBar->owner, window);
             EXPECT_NE(editor->hScrollBar, editor->vScrollBar);
             EXPECT_EQ(editor->indicator->editor, editor);
             EXPECT_EQ(editor->indicator->getBounds(), source->editor->indicator->getBounds());
             // Exactly one indicator shows the read did not add a second one beside the editor's
             // own.
             EXPECT_EQ(subviewsOf<TSIndicator>(window), 1);
         }},
    };
    // Each case writes its view, reads a fresh view from the bytes and checks it; SCOPED_TRACE
    // tags any failure with the case name. The copy is destroyed before the original.
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.name);
        TView *original = c.make();
        TView *copy = viewFromImage(imageOf(original));
        ASSERT_NE(copy, nullptr);
        c.check(original, copy);
        TObject::destroy(copy);
        TObject::destroy(original);
    }
    // The loop destroyed the fixture's window as the last original, so the pointer is cleared.
    window = nullptr;
}

// Writes the record an editor of version 0x420 wrote: a plain indicator, 16-bit
// options and tab size, no indent size, markers or syntax name.
class OldRecordEditor : public TCEditor {
public:
    // Gives TCEditor no indicator and keeps the plain TIndicator itself, so write can put it in
    // the record's indicator slot.
    OldRecordEditor(const TRect &bounds, TScrollBar *h, TScrollBar *v, TIndicator *plain, const char *file)
        : TCEditor(bounds, h, v, nullptr, file, false), plainOne(plain)
    {
    }
    static const char *const name;

protected:
    // Records are written under this class's own name; the registration below maps that name to
    // TCEditor::build, so reading one builds a plain TCEditor.
    const char *streamableName() const override { return name; }
    // After the TView part, writes the version 0x420 and then each field at the width that version
    // used; the test expects tab size 6 from a 16-bit word and wrap column 72 from a 32-bit long.
    void write(opstream &os) override
    {
        TView::write(os);
        os.writeLong(0x420);
        putPeerViewPtr(os, hScrollBar);
        putPeerViewPtr(os, vScrollBar);
        // The plain indicator fills the indicator slot as a peer reference, resolved against the
        // window when it is read.
        putPeerViewPtr(os, plainOne);
        os.writeLong(bufSize);
        os.writeLong(1);
        os.writeString(fileName);
        // Selection start and end, both zero; the cursor follows them.
        os.writeLong(0);
        os.writeLong(0);
        os.writeLong(2); // cursor column and line
        os.writeLong(1);
        os.writeByte(1);
        os.writeByte(0);
        // Options as a 16-bit word with no bit set, then the tab size 6, also as a word.
        os.writeWord(0);
        os.writeWord(6);
        os.writeLong(72); // wrap column
        os.writeByte(0xFF); // no syntax definition
        // Fourteen zero longs; the 0x400 record in the stream tests has the same stretch after its
        // definition number.
        for (int i = 0; i < 10 + 4; ++i)
            os.writeLong(0);
        os.writeByte(1);
        os.writeByte(0);
        os.writeByte(0);
    }

private:
    // Borrowed: the window holds the plain indicator as a subview.
    TIndicator *plainOne;
};

const char *const OldRecordEditor::name = "OldRecordEditor";
// It is read back as the editor it stands for.
const TStreamableClass registerOldRecordEditor(OldRecordEditor::name, &TCEditor::build);

TEST_F(EditorStreaming, AnOldRecordsPlainIndicatorBecomesTheEditorsOwn)
{
    // Turn the window into one an old version wrote: a plain indicator beside the editor.
    TCEditor *modern = window->editor;
    // The indicator's bounds are kept before it is destroyed, to compare with the indicator the
    // read builds.
    TRect indicatorBounds = modern->indicator->getBounds();
    auto *plain = new TIndicator(indicatorBounds);
    // The plain indicator takes the old indicator's place among the window's subviews before the
    // old one is destroyed.
    window->insertBefore(plain, modern->indicator);
    TObject::destroy(modern->indicator);
    // The replacement editor shares the window's scroll bars and refers to the plain indicator;
    // the window's editor pointer is moved to it once the modern editor is gone.
    auto *old = new OldRecordEditor(modern->getBounds(), modern->hScrollBar, modern->vScrollBar, plain, path.c_str());
    window->insert(old);
    TObject::destroy(modern);
    window->editor = old;
    app->deskTop->remove(window);

    // The image is read through the registration, so the old record becomes a TCEditor that must
    // replace the plain indicator with its own.
    auto *copy = dynamic_cast<TCEditWindow *>(viewFromImage(imageOf(window)));
    ASSERT_NE(copy, nullptr);
    TCEditor *editor = copy->editor;
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->indicator, nullptr);
    EXPECT_EQ(editor->indicator->owner, copy);
    EXPECT_EQ(editor->indicator->editor, editor);
    EXPECT_EQ(editor->indicator->getBounds(), indicatorBounds);
    EXPECT_EQ(subviewsOf<TIndicator>(copy), 1) << "the plain indicator is gone";
    // No indent size was in the record, so 4 is supplied on reading; tab size 6 and wrap column 72
    // come from the record.
    EXPECT_EQ(editor->IndentSize, 4u);
    EXPECT_EQ(editor->TabSize, 6u);
    EXPECT_EQ(editor->WrapCol, 72u);
    EXPECT_EQ(editor->cursorX, 2);
    EXPECT_EQ(editor->cursorY, 1);
    TObject::destroy(copy);
    // The window was never put back on the desktop, so the test destroys it itself.
    TObject::destroy(window);
    window = nullptr;
}

TEST_F(EditorStreaming, ADamagedWindowImageFailsCleanly)
{
    // Every prefix of the image, down to empty, must read as null, with whatever the read built
    // destroyed again.
    const std::string image = imageOf(window);
    // Cut anywhere: nothing comes back and nothing is left behind.
    for (size_t cut = 0; cut < image.size(); ++cut)
        EXPECT_EQ(viewFromImage(image.substr(0, cut)), nullptr) << "cut at " << cut;
    // Any byte changed: the read may succeed or fail, but safely.
    for (size_t i = 0; i < image.size(); ++i) {
        std::string damaged = image;
        // XOR with 0xA5 changes the byte whatever its value, so each position is tried with a
        // different byte.
        damaged[i] = char(damaged[i] ^ 0xA5);
        // A read that succeeds yields a view the test owns and must destroy.
        if (TView *view = viewFromImage(damaged))
            TObject::destroy(view);
    }
}

TEST_F(EditorStreaming, ADamagedWindowImageReadsOnlyWhatItCanDraw)
{
    EXPECT_GT(tvtest::drawDamagedImages(imageOf(window), app->deskTop), 0);
}

// Windows opened here go through InsertWindow, so they are numbered and can be closed into images
// and reopened.
class ClosedEditWindows : public EditorStreaming {
protected:
    TCEditWindow *openRecorded(const std::string &name, const std::string &text)
    {
        std::string file = dir.write(name, text);
        auto *w = new TCEditWindow(TRect(4, 2, 50, 14), file.c_str(), 0, false);
        InsertWindow(w, nullptr, 0, 1, 1, 0);
        app->pump();
        return w;
    }
    // closedWindows may be null, which counts as no closed window.
    int closedCount() const { return closedWindows ? closedWindows->getCount() : 0; }
};

TEST_F(ClosedEditWindows, AClosedEditorWindowIsKeptAndReopened)
{
    // The fixture's window is removed so numbering starts from the files opened here: first takes
    // 1 and notes takes 2.
    app->deskTop->remove(window);
    TObject::destroy(window);
    window = nullptr;
    TCEditWindow *first = openRecorded("first.txt", "one\n");
    TCEditWindow *notes = openRecorded("notes.txt", "line one\nline two\nline three\n");
    ASSERT_EQ(notes->number, 2);
    const std::string title = notes->getTitle(1000);
    notes->editor->gotoPosition(4, 2, false);

    // Alt+F3 closes it through the window list: an image is kept.
    notes->select();
    // With notes selected, Alt+F3 closes it; its image goes to closedWindows and one window stays
    // open.
    key(tvtest::alt(kbF3));
    ASSERT_EQ(closedCount(), 1);
    EXPECT_EQ(FindClosedWindow(title.c_str()), 0);
    EXPECT_EQ(openWindows->getCount(), 1);
    // The list shows open windows first and then closed ones: with one open window, item 1 is the
    // closed notes window, titled "Closed (" plus its title plus ")".
    TOpenWindowsList list(TRect(0, 0, 60, 5), 1, nullptr, openWindows, closedWindows);
    char entry[128];
    list.getText(entry, 1, sizeof entry - 1);
    EXPECT_EQ(std::string(entry), "Closed (" + title + ")");

    // A new window takes the freed number; the reopened one gets the next free one.
    TCEditWindow *other = openRecorded("other.txt", "x\n");
    // Closing notes freed number 2, so other takes it; 1 and 2 are held, so the reopened window
    // gets 3.
    EXPECT_EQ(other->number, 2);
    auto *reopened = dynamic_cast<TCEditWindow *>(ReopenWindow(0));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(closedCount(), 0);
    EXPECT_EQ(reopened->number, 3);
    EXPECT_STREQ(reopened->getTitle(1000), title.c_str());
    // The file was written with \n line ends; the reopened editor holds them as \r\n.
    EXPECT_EQ(editor_test::text(*reopened->editor), "line one\r\nline two\r\nline three\r\n");
    EXPECT_EQ(reopened->editor->cursorX, 4);
    EXPECT_EQ(reopened->editor->cursorY, 2);
    EXPECT_EQ(reopened->owner, app->deskTop);
    // Reopening registers the window again, with a reopenable record under its old title.
    WindowRecord *record = FindWindowRecord(reopened);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->reopenable, 1);
    EXPECT_STREQ(record->title, title.c_str());

    // It works as an editor window: selected, it shows its indicator and takes keys.
    reopened->select();
    app->pump();
    editor = reopened->editor;
    EXPECT_TRUE(editor->indicator->getState(sfVisible));
    key(kbUp);
    EXPECT_NE(indicatorText().find(" 2:5 "), std::string::npos) << indicatorText();

    // And the bookkeeping goes on: closed again it is kept again, destroyed it is forgotten.
    key(tvtest::alt(kbF3));
    EXPECT_EQ(closedCount(), 1);
    // Closing again drops the window's record and keeps a new image in its place.
    EXPECT_EQ(FindWindowRecord(reopened), nullptr);
    auto *again = ReopenWindow(0);
    ASSERT_NE(again, nullptr);
    TObject::destroy(again);
    // The destroyed window's pointer is only looked up by value: no record remains for it.
    EXPECT_EQ(FindWindowRecord(again), nullptr);
    EXPECT_EQ(closedCount(), 0);
    EXPECT_EQ(first->owner, app->deskTop);
}

TEST_F(ClosedEditWindows, ADamagedImageIsNotReopened)
{
    TCEditWindow *notes = openRecorded("notes.txt", "text\n");
    notes->select();
    key(tvtest::alt(kbF3));
    ASSERT_EQ(closedCount(), 1);
    // The record is reached in the collection so its stored size can be shortened in place,
    // leaving the image bytes as they were.
    auto *record = static_cast<ClosedWindowRecord *>(closedWindows->at(0));
    const uint32_t fullSize = record->imageSize;
    // Sizes from empty to one byte short: each reopen must fail and keep the record, so the full
    // size still reopens at the end.
    for (uint32_t cut : {0u, 1u, fullSize / 3, fullSize / 2, fullSize - 1}) {
        record->imageSize = cut;
        EXPECT_EQ(ReopenWindow(0), nullptr) << "cut at " << cut;
        EXPECT_EQ(closedCount(), 1);
    }
    record->imageSize = fullSize;
    EXPECT_NE(ReopenWindow(0), nullptr);
}

} // namespace
