#pragma once
// A dialog with buttons that do not end it: each such command runs an action
// while the dialog stays open.
#include <functional>
#include <map>

#include "tvision/dialog.h"

class TActionDialog : public TDialog {
public:
    TActionDialog(const TRect &bounds, const char *aTitle)
        : TWindowInit(&TDialog::initFrame), TDialog(bounds, aTitle)
    {
    }

    void handleEvent(TEvent &event) override
    {
        TDialog::handleEvent(event);
        if (event.what != evCommand)
            return;
        auto action = actions.find(event.message.command);
        if (action == actions.end())
            return;
        clearEvent(event);
        action->second();
    }

    std::map<ushort, std::function<void()>> actions;
};
