// The toolkit's own views read from damaged images draw only what they hold.
#include "dialogs/progress_bar.h"
#include "dialogs/scan_key.h"

#include "tests/tvision/damaged_images.h"
#include "tests/tvision/test_app.h"

namespace {

using tvtest::AppTest;

TEST_F(AppTest, DamagedImagesOfTheToolkitsViewsReadOnlyWhatTheyCanDraw)
{
    auto *window = new TWindow(TRect(2, 2, 60, 10), "Views", 1);
    auto *bar = new TProgressBar(TRect(1, 1, 41, 2), 200, '\xB1');
    bar->update(120);
    window->insert(bar);
    window->insert(new TInputScanKey(TPoint{1, 3}));
    const std::string image = tvtest::imageOf(window);
    TObject::destroy(window);
    EXPECT_GT(tvtest::drawDamagedImages(image, app->deskTop), 0);
}

} // namespace
