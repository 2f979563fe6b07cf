/*
 * Declares the one-row menu bar: it draws titles side by side, gives each title's rectangle to
 * mouse tracking, and can be rebuilt from a stream.
 */
#pragma once
// The one-line menu at the top of the application.
#include "tvision/menu_view.h"

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect &bounds, TMenu *aMenu);
    TMenuBar(const TRect &bounds, TSubMenu &aMenu);
    ~TMenuBar() override;

    void draw() override;
    TRect getItemRect(TMenuItem *item) override;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TMenuBar(StreamableInit);
    const char *streamableName() const override { return name; }
};
