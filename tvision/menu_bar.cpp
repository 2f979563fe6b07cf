/*
 * Draws a one-row menu bar and places its titles side by side. Both draw and getItemRect start x
 * at column 1 and advance it by cstrlen of the name plus two, skipping separators, so the
 * rectangles that mouse tracking uses match what is drawn.
 */
#include "tvision/menu_bar.h"

TMenuBar::TMenuBar(const TRect &bounds, TMenu *aMenu) : TMenuView(bounds)
{
    menu = aMenu;
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

// The TMenu made here is deleted by the destructor.
TMenuBar::TMenuBar(const TRect &bounds, TSubMenu &aMenu) : TMenuBar(bounds, new TMenu(aMenu)) {}

TMenuBar::~TMenuBar()
{
    // ~TMenuView deletes the menu when ownsMenu is set, so the bar's menu is deleted exactly once
    // either way.
    if (!ownsMenu)
        delete menu;
}

void TMenuBar::draw()
{
    TItemColors colors(*this);
    TDrawBuffer b;
    b.moveChar(0, ' ', uchar(colors.normal), ushort(size.x));
    if (menu) {
        int x = 1;
        for (TMenuItem *p = menu->items; p; p = p->next) {
            if (p->name == nullptr)
                continue;
            int l = cstrlen(p->name);
            // A title that would reach the right edge is not drawn, but x still moves past it.
            if (x + l < size.x) {
                ushort color = colors.of(p->disabled, p == current);
                b.moveChar(ushort(x), ' ', uchar(color), 1);
                b.moveCStr(ushort(x + 1), p->name, color);
                b.moveChar(ushort(x + l + 1), ' ', uchar(color), 1);
            }
            x += l + 2;
        }
    }
    writeBuf(0, 0, size.x, 1, b);
}

TRect TMenuBar::getItemRect(TMenuItem *item)
{
    TRect r(1, 0, 1, 1);
    for (TMenuItem *p = menu->items; p; p = p->next) {
        r.a.x = r.b.x;
        if (p->name)
            r.b.x += cstrlen(p->name) + 2;
        if (p == item)
            return r;
    }
    return TRect(0, 0, 0, 0);
}

// ----- streaming -----

const char *const TMenuBar::name = "TMenuBar";

TStreamable *TMenuBar::build() { return new TMenuBar(streamableInit); }

TMenuBar::TMenuBar(StreamableInit) : TMenuView(streamableInit) {}
