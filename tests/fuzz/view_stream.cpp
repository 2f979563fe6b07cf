// Object streams of views: the input is read as a view written by the library (a
// closed window's image), and a view read is shown on an in-memory screen, so that
// every field it took is drawn.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "dialogs/progress_bar.h"
#include "dialogs/scan_key.h"
#include "tvision/application.h"
#include "tvision/desktop.h"
#include "tvision/memory_screen.h"
#include "tvision/pstream.h"
#include "tvision/screen.h"

namespace {

// The toolkit's streamable views, besides the library's own: naming them links their
// registrations in.
[[gnu::used]] TStreamable *(*const toolkitViews[])() = {&TInputScanKey::build, &TProgressBar::build};

TApplication &application()
{
    static TMemoryScreen screen({80, 25});
    static TApplication *app = [] {
        TScreen::setBackend(&screen);
        return new TApplication;
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TApplication &app = application();
    std::stringbuf buffer(std::string(reinterpret_cast<const char *>(data), size));
    ipstream is(&buffer);
    TView *view = readView(is);
    if (view == nullptr)
        return 0;
    view->state &= ~sfVisible;
    app.deskTop->insert(view);
    view->show();
    TObject::destroy(view);
    return 0;
}
