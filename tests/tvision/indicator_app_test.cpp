// The line:column indicator drawn over a window's lower frame.
#include "test_app.h"
#include "tvision/indicator.h"

namespace tvtest {
namespace {

using IndicatorTest = AppTest;

TEST_F(IndicatorTest, ShowsLineAndColumnWithTheColonInColumnEightAndAModifiedMark)
{
    auto *indicator = new TIndicator(TRect(2, two->size.y - 1, 18, two->size.y));
    two->insert(indicator);
    indicator->setValue({4, 11}, false);
    TPoint at = indicator->makeGlobal({0, 0});
    EXPECT_EQ(row(at.y).substr(at.x, 12), std::string("\xCD\xCD\xCD\xCD\xCD 12:5 \xCD"));
    EXPECT_EQ(screen->attrAt(at.x, at.y), 0x1F);  // the active frame's colour

    indicator->setValue({119, 1233}, true);
    EXPECT_EQ(row(at.y).substr(at.x, 14), std::string("\x0F\xCD\xCD 1234:120 \xCD"));
}

} // namespace
} // namespace tvtest
