/*
 * Sets and reads the attributes of single cells directly in an owner's cell buffer, without
 * redrawing. SetCellAttribute writes only a cell that lies inside the view, inside the owner's
 * clip and under no visible sibling in front. It then repeats the write one level up, in the
 * owner's coordinates, while the owner is not locked. The read functions copy attributes straight
 * from the owner's buffer and make no visibility checks.
 */
#include "dialogs/cell_colours.h"

#include "tvision/group.h"
#include "tvision/screen.h"

namespace {

// True when a visible subview in front of `view` covers the owner's cell (x, y),
// shadows included.
bool coveredInFront(const TView *view, int x, int y)
{
    const TGroup *owner = view->owner;
    // The owner's subviews from its first, the front-most, up to view are the ones in front of it;
    // a shadowed one also covers shadowSize more cells to the lower right.
    for (TView *s = owner->last->next; s != view; s = s->next) {
        if (!(s->state & sfVisible))
            continue;
        TRect r = s->getBounds();
        if (s->state & sfShadow) {
            r.b.x += shadowSize.x;
            r.b.y += shadowSize.y;
        }
        if (r.contains(TPoint{x, y}))
            return true;
    }
    return false;
}

uchar *ownerAttribute(const TView *view, int x, int y)
{
    const TGroup *owner = view->owner;
    // The buffer is row-major in owner coordinates: with origin (3, 2), owner width 80 and cell
    // (1, 0), the index is (0 + 2) * 80 + 1 + 3 = 163.
    TScreenCell *cell = owner->buffer + (y + view->origin.y) * owner->size.x + x + view->origin.x;
    return &cell->attr;
}

} // namespace

int SetCellAttribute(TView *view, int x, int y, uchar attr)
{
    if (!(view->state & sfVisible) || view->owner == nullptr)
        return 1;
    if (x < 0 || x >= view->size.x || y < 0 || y >= view->size.y)
        return 1;
    TGroup *owner = view->owner;
    int cx = x + view->origin.x, cy = y + view->origin.y;
    if (!owner->clip.contains(TPoint{cx, cy}))
        return 1;
    if (coveredInFront(view, cx, cy))
        return 1;
    if (owner->buffer) {
        if (owner->buffer == TScreen::screenBuffer)
            TScreen::setShownAttribute(cx, cy, attr);
        else
            *ownerAttribute(view, x, y) = attr;
    }
    // The recursion passes (cx, cy), so each level sees the cell in its own owner's coordinates.
    if (owner->lockFlag == 0)
        SetCellAttribute(owner, cx, cy, attr);
    return 0;
}

int GetColumnAttributes(TView *view, int x, int yFirst, int yLast, uchar *dest)
{
    if (view->owner == nullptr || view->owner->buffer == nullptr)
        return 1;
    for (int y = yFirst; y <= yLast; ++y)
        *dest++ = *ownerAttribute(view, x, y);
    return 0;
}

int GetRowAttributes(TView *view, int xFirst, int xLast, int y, uchar *dest)
{
    if (view->owner == nullptr || view->owner->buffer == nullptr)
        return 1;
    for (int x = xFirst; x <= xLast; ++x)
        *dest++ = *ownerAttribute(view, x, y);
    return 0;
}
