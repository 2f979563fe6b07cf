/*
 * Declares the framed vertical menu used for drop-downs and submenus, along with its frame
 * characters and the per-item rectangles that TMenuView's mouse tracking uses.
 */
#pragma once
// A framed drop-down or pop-up menu.
#include "tvision/menu_view.h"

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu);

    void draw() override;
    TRect getItemRect(TMenuItem *item) override;

    static const char *frameChars;

private:
    void frameLine(TDrawBuffer &b, int n, ushort normal, ushort color);

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TMenuBox(StreamableInit);
    const char *streamableName() const override { return name; }
};
