#pragma once

#include "dialogs/item_stack.h"
#include "dialogs/sos_collections.h"

#include <string>
#include <vector>

// The language list as the host sets it up: an empty item stack, so the list
// holds the definitions' name strings themselves.
struct TestLanguageList {
    TItemStack stack;
    TNoCaseSOSStringCollection list{5, 5, &stack};

    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (ccIndex i = 0; i < list.getCount(); ++i)
            result.push_back(list.itemAddress(list.at(i)));
        return result;
    }
};
