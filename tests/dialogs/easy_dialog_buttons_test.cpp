// Buttons of the easy-dialog layout that call a function when pressed, and buttons
// that show the caller's title in place, run modally on the in-memory screen.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/easy_dialog.h"
#include "dialogs/easy_dialog_controls.h"
#include "tests/tvision/test_app.h"
#include "tvision/button_ref.h"
#include "tvision/dialog.h"
#include "tvision/keys.h"

namespace {

using tvtest::AppTest;
using tvtest::alt;

enum : ushort { cmCount = 300, cmDone = 301, cmShow = 302 };

struct Presses {
    std::vector<unsigned> commands;
};

int countPress(unsigned command, void *data)
{
    static_cast<Presses *>(data)->commands.push_back(command);
    return btcbGoOn;
}

int endPress(unsigned command, void *data)
{
    static_cast<Presses *>(data)->commands.push_back(command);
    return btcbEndModal;
}

class CallbackButtonTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        TSViewCol layout("Buttons");
        auto *countObject = new TSButton("~C~ount", cmCount, bfNormal, countPress, &presses);
        auto *doneObject = new TSButton("~D~one", cmDone, bfDefault, endPress, &presses);
        count = static_cast<TButton *>(countObject->view);
        done = static_cast<TButton *>(doneObject->view);
        layout.insert(xCentered, yRow1,
                      BuildHzGroup(countObject, doneObject, new TSButton("Cancel", cmCancel), nullptr));
        dialog = layout.buildDialog();  // the layout objects go with the layout
        dialog->options |= ofCentered;
    }
    void TearDown() override
    {
        TObject::destroy(dialog);
        AppTest::TearDown();
    }
    ushort run() { return app->deskTop->execView(dialog); }
    // A point on the title row of a button, in screen coordinates.
    TPoint onButton(TButton *button)
    {
        app->deskTop->insert(dialog);
        TPoint where = button->makeGlobal({3, 0});
        app->deskTop->remove(dialog);
        return where;
    }

    Presses presses;
    TButton *count = nullptr;
    TButton *done = nullptr;
    TDialog *dialog = nullptr;
};

TEST_F(CallbackButtonTest, ACallbackThatGoesOnKeepsTheDialogOpen)
{
    screen->pushKey(alt(kbC));             // hot key
    screen->pushClick(onButton(count));    // mouse
    screen->pushKey(kbSpace, ' ');         // the focused button: Count, the first one
    EXPECT_EQ(run(), cmCancel);            // ended by Esc once the keys ran out
    EXPECT_EQ(presses.commands, (std::vector<unsigned>{cmCount, cmCount, cmCount}));
    ASSERT_EQ(app->dryScreens.size(), 1u);
}

TEST_F(CallbackButtonTest, ACallbackThatEndsTheDialogEndsItWithTheCommand)
{
    struct Case {
        const char *how;
        std::vector<ushort> keys;
        bool click;
    } const cases[] = {
        {"hot key", {alt(kbD)}, false},
        {"Tab to it, then Enter", {kbTab, kbEnter}, false},
        {"click", {}, true},
    };
    for (const Case &c : cases) {
        presses.commands.clear();
        app->dryScreens.clear();
        for (ushort code : c.keys)
            screen->pushKey(code, code == kbEnter ? '\r' : 0);
        if (c.click)
            screen->pushClick(onButton(done));
        EXPECT_EQ(run(), cmDone) << c.how;
        EXPECT_EQ(presses.commands, std::vector<unsigned>{cmDone}) << c.how;
        EXPECT_TRUE(app->dryScreens.empty()) << c.how;
    }
}

TEST_F(CallbackButtonTest, WithoutACallbackTheButtonSendsItsCommandAgain)
{
    done->setCallBack(nullptr);
    screen->pushKey(alt(kbD));
    screen->pushKey(kbEsc, 27);
    EXPECT_EQ(run(), cmCancel);  // cmDone went to the dialog, which does not end on it
    EXPECT_TRUE(presses.commands.empty());
}

TEST_F(AppTest, AButtonRefShowsTheCallersTitleAsItIsNow)
{
    char title[] = "~S~tart";
    TSViewCol layout("Run");
    auto *object = new TSButtonRef(title, cmShow);
    layout.insert(xCentered, yRow1, object);
    TDialog *dialog = layout.buildDialog(app->deskTop);
    auto *button = static_cast<TButtonRef *>(object->view);
    EXPECT_EQ(object->width, 8);
    EXPECT_EQ(button->title, title);  // not a copy
    app->pump();
    TPoint where = button->makeGlobal({0, 0});
    EXPECT_NE(screen->rowText(where.y).find("Start"), std::string::npos);

    std::memcpy(title, "~S~top ", sizeof title);
    button->drawView();
    EXPECT_NE(screen->rowText(where.y).find("Stop"), std::string::npos);
    TObject::destroy(dialog);  // leaves the caller's text alone
    EXPECT_STREQ(title, "~S~top ");
}

}  // namespace
