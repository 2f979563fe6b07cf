#pragma once
// An editor window on the in-memory screen, inside the library's test application
// with an application palette that reaches the editor's colour entries.
#include <memory>
#include <string>

#include "mainsrc/view/edit_window.h"
#include "mainsrc/view/editor_colors.h"
#include "tests/harness/fixtures.h"
#include "tests/tvision/test_app.h"
#include "tvision/scroll_bar.h"

namespace editor_view_test {

// Application entries 64 to 0x7C hold their own number as attribute, so every
// editor colour class shows as a distinct attribute.
class EditorTestApp : public tvtest::TestApp {
public:
    EditorTestApp() : TProgInit(&TestApp::initStatusLine, &TestApp::initMenuBar, &TApplication::initDeskTop) {}

    TPalette &getPalette() const override
    {
        static TPalette palette = [this] {
            TPalette &base = TestApp::getPalette();
            std::string entries;
            for (int i = 1; i <= base.size(); ++i)
                entries += char(base[i]);
            for (int i = base.size() + 1; i <= 0x7C; ++i)
                entries += char(i);
            return TPalette(entries);
        }();
        return palette;
    }
};

class EditorWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (app)
            TObject::destroy(app);
        TScreen::setBackend(nullptr);
    }

    // A window of the given bounds (desktop co-ordinates) over a file holding text.
    // The file's name has no extension of a known language: no highlighting.
    void open(const std::string &text, TRect bounds = TRect(0, 0, 20, 6), bool readOnly = false,
              TPoint screenSize = TPoint{80, 25})
    {
        screen = std::make_unique<TMemoryScreen>(screenSize);
        TScreen::setBackend(screen.get());
        app = new EditorTestApp;
        editorColorMapLoaded = false;
        path = dir.write("fixture.txt", text);
        window = new TCEditWindow(bounds, path.c_str(), 1, readOnly);
        editor = window->editor;
        app->deskTop->insert(window);
        app->pump();
    }

    void key(ushort code, uchar ch = 0)
    {
        screen->pushKey(code, ch);
        app->pump();
    }
    // Puts the cursor somewhere without a command, with the view following it.
    void place(int x, int y, int deltaY = -1)
    {
        ++editor->lockCount;
        editor->gotoPosition(x, y, false);
        if (deltaY >= 0)
            editor->delta.y = deltaY;
        editor->trackCursor(false);
        editor->update(updateWholeView);
        editor->unlock();
    }
    // Screen position of the editor's cell (x, y).
    TPoint at(int x, int y) const { return editor->makeGlobal(TPoint{x, y}); }
    TPoint cursor() const { return TPoint{editor->cursorX, editor->cursorY}; }
    std::string indicatorText() const
    {
        TPoint where = editor->indicator->makeGlobal(TPoint{0, 0});
        return screen->rowText(where.y).substr(size_t(where.x), size_t(editor->indicator->size.x));
    }
    bool isOnDesktop() const
    {
        return app->deskTop->firstThat([this](TView *p) { return p == window; }) != nullptr;
    }
    uchar attrOf(int colorClass) { return uchar(editor->getColor(ushort(colorClass))); }
    uchar shownAttr(int x, int y) const
    {
        TPoint p = at(x, y);
        return screen->attrAt(p.x, p.y);
    }
    // The editor's row y as shown.
    std::string shownRow(int y) const
    {
        TPoint p = at(0, y);
        return screen->rowText(p.y).substr(size_t(p.x), size_t(editor->size.x));
    }

    pelix::test::TempDir dir;
    std::string path;
    std::unique_ptr<TMemoryScreen> screen;
    EditorTestApp *app = nullptr;
    TCEditWindow *window = nullptr;
    TCEditor *editor = nullptr;
};

} // namespace editor_view_test
