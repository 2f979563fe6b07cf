#pragma once
// Looking into built dialogs: their views of one kind in insertion order.
#include <algorithm>
#include <string>
#include <vector>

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
