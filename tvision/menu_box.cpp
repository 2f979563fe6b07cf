/*
 * Sizes, draws and locates the items of a framed vertical menu. boxRect gives one row per item
 * plus two frame rows and the width of the widest entry, then fits the box into the bounds. draw
 * writes a frame row, one row per item, then a closing frame row, and getItemRect maps an item to
 * its row.
 */
#include "tvision/menu_box.h"
#include <algorithm>
#include <cstring>

const char *TMenuBox::frameChars = " \xDA\xC4\xBF  \xC0\xC4\xD9  \xB3 \xB3  \xC3\xC4\xB4 ";

namespace {
TRect boxRect(const TRect &bounds, TMenu *aMenu)
{
    // Each entry needs cstrlen(name) + 6 columns, plus 3 for a submenu or the key text plus 2. For
    // a name of 4 with key text "F3": 4 + 6 + 2 + 2 = 14.
    int w = 10, h = 2;
    if (aMenu) {
        for (TMenuItem *p = aMenu->items; p; p = p->next) {
            if (p->name) {
                int l = cstrlen(p->name) + 6;
                if (p->command == 0)
                    l += 3;
                else if (p->param)
                    l += cstrlen(p->param) + 2;
                w = std::max(l, w);
            }
            ++h;
        }
    }
    TRect r = bounds;
    // If the box would pass the far edge, it is anchored to that edge and grows back toward the
    // origin. For bounds x 70..80 and w 14, a.x becomes 66.
    if (r.a.x + w < r.b.x)
        r.b.x = r.a.x + w;
    else
        r.a.x = r.b.x - w;
    if (r.a.y + h < r.b.y)
        r.b.y = r.a.y + h;
    else
        r.a.y = r.b.y - h;
    return r;
}
} // namespace

TMenuBox::TMenuBox(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu)
    : TMenuView(boxRect(bounds, aMenu), aMenu, aParentMenu)
{
    state |= sfShadow;
    options |= ofPreProcess;
}

void TMenuBox::frameLine(TDrawBuffer &b, int n, ushort normal, ushort color)
{
    // Each frame row in frameChars is five characters: two at the left, one repeated across the
    // middle, and two at the right. n is the row's offset.
    b.moveBuf(0, frameChars + n, uchar(normal), 2);
    b.moveChar(2, frameChars[n + 2], uchar(color), ushort(std::max(size.x - 4, 0)));
    // A box under two columns wide gets no right edge.
    if (size.x >= 2)
        b.moveBuf(ushort(size.x - 2), frameChars + n + 3, uchar(normal), 2);
}

void TMenuBox::draw()
{
    TItemColors colors(*this);
    ushort cNormal = colors.normal;
    TDrawBuffer b;
    int y = 0;
    frameLine(b, 0, cNormal, cNormal);
    writeBuf(0, y++, size.x, 1, b);
    if (menu) {
        for (TMenuItem *p = menu->items; p; p = p->next) {
            if (p->name == nullptr) {
                frameLine(b, 15, cNormal, cNormal);
            } else {
                ushort color = colors.of(p->disabled, p == current);
                frameLine(b, 10, cNormal, color);
                b.moveCStr(3, p->name, color);
                // Key text ends three columns before the right edge: in a box 20 wide, "F3" starts
                // at 20 - 3 - 2 = 15.
                if (p->command == 0)
                    b.putChar(ushort(size.x - 4), 16);
                else if (p->param)
                    b.moveStr(ushort(size.x - 3 - int(std::strlen(p->param))), p->param, uchar(color));
            }
            writeBuf(0, y++, size.x, 1, b);
        }
    }
    frameLine(b, 5, cNormal, cNormal);
    writeBuf(0, y, size.x, 1, b);
}

TRect TMenuBox::getItemRect(TMenuItem *item)
{
    int y = 1;
    // Rows count from 1, below the top frame, and separators take a row too. An item not in the
    // list gets the row past the last one.
    for (TMenuItem *p = menu->items; p && p != item; p = p->next)
        ++y;
    return TRect(2, y, size.x - 2, y + 1);
}

// ----- streaming -----

const char *const TMenuBox::name = "TMenuBox";

TStreamable *TMenuBox::build() { return new TMenuBox(streamableInit); }

TMenuBox::TMenuBox(StreamableInit) : TMenuView(streamableInit) {}
