#pragma once
// Helpers of the editor dialog tests: the views of one kind in a built dialog, a
// fixture that destroys the dialog under test, and reading back written files.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tvision/test_app.h"

#include "tvision/button.h"
#include "tvision/dialog.h"
#include "tvision/group.h"

template <class T>
std::vector<T *> viewsOf(TGroup *group)
{
    std::vector<T *> found;
    group->forEach([&](TView *v) {
        if (auto *view = dynamic_cast<T *>(v))
            found.push_back(view);
    });
    std::reverse(found.begin(), found.end()); // forEach walks from the last inserted
    return found;
}

inline std::vector<std::string> buttonTitles(TGroup *group)
{
    std::vector<std::string> titles;
    for (TButton *button : viewsOf<TButton>(group))
        titles.push_back(button->title);
    return titles;
}

// An application on the in-memory screen; `dialog`, when set, is destroyed at the end.
class DialogTest : public tvtest::AppTest {
protected:
    void TearDown() override
    {
        if (dialog)
            TObject::destroy(dialog);
        AppTest::TearDown();
    }
    TDialog *dialog = nullptr;
};

// The whole file, or "<missing>".
inline std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
