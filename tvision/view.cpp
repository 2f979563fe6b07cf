/*
 * Gives every view its geometry and layout, its writes up through the owning groups, its cursor,
 * event and command-set helpers, and its streaming. Each write goes through passRow. It walks the
 * subviews in front of the writer, splits the row around any that cover it, darkens the parts
 * under their shadows, and copies the rest into the group's buffer, and to the screen when that
 * buffer is the screen's. It then repeats one level up unless the group is locked or hidden.
 * exposed() runs the same walk with no cells, and geometry changes go through locate, which clamps
 * the size and redraws what lay beneath.
 */
#include "tvision/view.h"
#include <algorithm>
#include <climits>
#include <vector>
#include "tvision/geometry_stream.h"
#include "tvision/group.h"
#include "tvision/pstream.h"
#include "tvision/screen.h"

bool TView::commandSetChanged = false;
TCommandSet TView::curCommandSet = [] {
    TCommandSet all;
    all.enableAll();
    // Window commands are enabled by the selected window.
    for (ushort cmd : {cmZoom, cmClose, cmResize, cmNext, cmPrev})
        all.disableCmd(cmd);
    return all;
}();
bool TView::showMarkers = false;
uchar TView::errorAttr = 0xCF;
TView *TView::TheTopView = nullptr;
// Shadows fall two columns to the right of and one row below a view's bounds. Both passRow and the
// redraws under moved or hidden views use these sizes.
TPoint shadowSize{2, 1};
// Cells that fall under a shadow take this attribute through cellWithAttr.
uchar shadowAttr = 0x08;

namespace {

// Passes row y, columns [x1, x2) of group g's co-ordinates, written by its subview
// `from`, past the subviews in front of it (starting at `start`) into g's buffer and
// on up to the screen. cells[0] is column x1; null cells only probe whether any part
// would land somewhere. Returns true when a part landed in a buffer or on the screen.
bool passRow(TGroup *g, TView *from, TView *start, int y, int x1, int x2, const TScreenCell *cells)
{
    // The row is first cut to the group's clip; a row or span outside it is dropped and reported
    // as not landed.
    if (y < g->clip.a.y || y >= g->clip.b.y)
        return false;
    if (x1 < g->clip.a.x) {
        if (cells)
            cells += g->clip.a.x - x1;
        x1 = g->clip.a.x;
    }
    x2 = std::min(x2, g->clip.b.x);
    if (x1 >= x2)
        return false;

    // Walks front to back from start up to the writer. The subview list is a ring, so after the
    // last subview the walk stops instead of wrapping to first.
    for (TView *s = start, *after = nullptr; s != nullptr && s != from; s = after) {
        after = s == g->last ? nullptr : s->next;
        if (!(s->state & sfVisible))
            continue;
        TRect r = s->getBounds();
        // A covering view hides its part of the row. The left piece goes on to the views behind s.
        // The right piece goes back through s itself so that its shadow can darken it. For
        // example, writing [0,10) past a view over [3,6) sends [0,3) onward and [6,10) through s
        // again.
        if (y >= r.a.y && y < r.b.y && x1 < r.b.x && x2 > r.a.x) {
            bool landed = false;
            if (x1 < r.a.x)
                landed |= passRow(g, from, after, y, x1, r.a.x, cells);
            // The part right of s may still lie in its shadow.
            if (x2 > r.b.x)
                landed |= passRow(g, from, s, y, r.b.x, x2, cells ? cells + (r.b.x - x1) : nullptr);
            return landed;
        }
        if (!(s->state & sfShadow))
            continue;
        int shadowTop = r.a.y + shadowSize.y, shadowBottom = r.b.y + shadowSize.y;
        if (y < shadowTop || y >= shadowBottom)
            continue;
        // In rows beside the view the shadow starts at its right edge, and in rows below it,
        // shadowSize.x columns right of its left edge. For bounds (0,0)-(10,5), rows 1 to 4 shade
        // columns 10 and 11, and row 5 shades columns 2 to 11.
        int sx1 = y < r.b.y ? r.b.x : r.a.x + shadowSize.x;
        int sx2 = r.b.x + shadowSize.x;
        if (x1 >= sx2 || x2 <= sx1)
            continue;
        // Split into the parts left of, under and right of the shadow.
        int mid1 = std::max(x1, sx1), mid2 = std::min(x2, sx2);
        bool landed = false;
        if (x1 < mid1)
            landed |= passRow(g, from, after, y, x1, mid1, cells);
        if (cells) {
            // The darkening is done on a copy, so the caller's cells for the pieces on either side
            // stay as drawn.
            std::vector<TScreenCell> dark(cells + (mid1 - x1), cells + (mid2 - x1));
            for (TScreenCell &cell : dark)
                cell = cellWithAttr(cell, shadowAttr);
            landed |= passRow(g, from, after, y, mid1, mid2, dark.data());
        } else {
            landed |= passRow(g, from, after, y, mid1, mid2, nullptr);
        }
        if (mid2 < x2)
            landed |= passRow(g, from, after, y, mid2, x2, cells ? cells + (mid2 - x1) : nullptr);
        return landed;
    }

    bool landed = false;
    // Any group with a buffer counts as landed, even if something further up hides it. A buffer
    // that is the screen's also shows the cells at once.
    if (g->buffer) {
        landed = true;
        if (cells) {
            std::copy(cells, cells + (x2 - x1), g->buffer + y * g->size.x + x1);
            if (g->buffer == TScreen::screenBuffer)
                TScreen::showCells(x1, y, cells, x2 - x1);
        }
    }
    // A locked or hidden group keeps the cells in its buffer, if it has one, and passes nothing
    // further up.
    if (g->lockFlag != 0 || !(g->state & sfVisible))
        return landed;
    // A group with no owner is the top of the chain, so reaching it counts as landed.
    if (g->owner == nullptr)
        return true;
    TGroup *up = g->owner;
    // Moved into the owner's co-ordinates by the group's origin, the walk starts again from the
    // owner's first subview, with the group now as the writer.
    return passRow(up, g, up->first(), y + g->origin.y, x1 + g->origin.x, x2 + g->origin.x, cells) || landed;
}

// When low exceeds high, low wins.
int clampInt(int value, int low, int high) { return std::max(low, std::min(value, high)); }

std::vector<TView::ShutDownWatcher> &shutDownWatchers()
{
    // A function-local static, so it exists before the first watcher is added, whatever the order
    // in which files are initialised.
    static std::vector<TView::ShutDownWatcher> watchers;
    return watchers;
}

} // namespace

TView::TView(const TRect &bounds)
{
    setBounds(bounds);
    cursor = {0, 0};
}

TView::TView(StreamableInit) {}

TView::~TView()
{
    if (owner)
        owner->removeView(this);
}

// Watchers hear of the view first, while it is still in its owner. Then it is hidden, which
// redraws what lay beneath it, and finally it is taken out of its owner.
void TView::shutDown()
{
    // By index: a watcher may add watchers.
    const auto &watchers = shutDownWatchers();
    for (size_t i = 0; i < watchers.size(); ++i)
        watchers[i](this);
    hide();
    if (owner)
        owner->remove(this);
}

void TView::addShutDownWatcher(ShutDownWatcher watcher)
{
    auto &watchers = shutDownWatchers();
    // Adding the same watcher twice has no further effect, so each watcher runs once per shutDown.
    if (std::find(watchers.begin(), watchers.end(), watcher) == watchers.end())
        watchers.push_back(watcher);
}

void TView::removeShutDownWatcher(ShutDownWatcher watcher)
{
    auto &watchers = shutDownWatchers();
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

void TView::sizeLimits(TPoint &min, TPoint &max)
{
    min = {0, 0};
    if (owner)
        max = owner->size;
    else
        max = {INT_MAX, INT_MAX};
}

TRect TView::getBounds() const { return TRect(origin, origin + size); }

TRect TView::getExtent() const { return TRect(0, 0, size.x, size.y); }

// The part of the view that lies inside its owner's clip, in the view's own co-ordinates; without
// an owner it is the whole extent.
TRect TView::getClipRect() const
{
    TRect clip = getBounds();
    if (owner)
        clip.intersect(owner->clip);
    clip.move(-origin.x, -origin.y);
    return clip;
}

bool TView::mouseInView(TPoint mouse)
{
    return getExtent().contains(makeLocal(mouse));
}

bool TView::containsMouse(TEvent &event)
{
    return (state & sfVisible) && mouseInView(event.mouse.where);
}

void TView::locate(TRect &bounds)
{
    // Marks the stored layout stale, so the next calcBounds takes the bounds set here as its new
    // base.
    laidOutValid = false;
    TPoint min, max;
    sizeLimits(min, max);
    // Only the size is clamped and the top-left corner stays where it was asked. For example, a
    // width of 0 with min.x 10 gives b.x = a.x + 10.
    bounds.b.x = bounds.a.x + clampInt(bounds.b.x - bounds.a.x, min.x, max.x);
    bounds.b.y = bounds.a.y + clampInt(bounds.b.y - bounds.a.y, min.y, max.y);
    TRect r = getBounds();
    if (bounds != r) {
        changeBounds(bounds);
        if (owner && (state & sfVisible)) {
            if (state & sfShadow) {
                // changeBounds has already drawn the view at its new place, so only the old area
                // is redrawn from behind. With a shadow, that area is the union of the old and new
                // bounds widened by the shadow.
                r.Union(bounds);
                r.b += shadowSize;
            }
            drawUnderRect(r, nullptr);
        }
    }
}

void TView::moveGrow(TPoint p, TPoint s, TRect &limits, TPoint minSize, TPoint maxSize, uchar mode)
{
    s.x = std::min(std::max(s.x, minSize.x), maxSize.x);
    s.y = std::min(std::max(s.y, minSize.y), maxSize.y);
    // Keeps at least one column and one row inside limits. With limits x 0..80 and a width of 20,
    // p.x stays between -19 and 79.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    // Each dmLimit flag keeps the whole view inside limits on that side instead of just one cell.
    if (mode & dmLimitLoX)
        p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY)
        p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX)
        p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY)
        p.y = std::min(p.y, limits.b.y - s.y);
    TRect r(p.x, p.y, p.x + s.x, p.y + s.y);
    locate(r);
}

void TView::dragView(TEvent &event, uchar mode, TRect &limits, TPoint minSize, TPoint maxSize)
{
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            // The offset keeps the point that was grabbed under the mouse while moving. The first
            // pass uses the press itself, and the loop ends at release or at the first event that
            // is not a tracked move.
            TPoint offset = origin - event.mouse.where;
            do {
                moveGrow(event.mouse.where + offset, size, limits, minSize, maxSize, mode);
            } while (mouseEvent(event, evMouseMove));
        } else if (mode & dmDragGrow) {
            // The size follows the mouse, measured from where the press was relative to the
            // bottom-right corner.
            TPoint offset = size - event.mouse.where;
            do {
                moveGrow(origin, event.mouse.where + offset, limits, minSize, maxSize, mode);
            } while (mouseEvent(event, evMouseMove));
        }
    } else {
        TRect saveBounds = getBounds();
        for (;;) {
            TPoint p = origin, s = size;
            keyEvent(event);
            if (event.what != evKeyDown)
                break;  // whatever else came ends the move where it is, and comes next
            ushort code = event.keyDown.keyCode;
            ushort key = code & kbKeyIndexMask;
            // When both drag modes are allowed, Shift chooses growing; when only growing is
            // allowed, every key grows.
            bool grow = (mode & dmDragGrow) && ((code & kbShiftCode) || !(mode & dmDragMove));
            // Ctrl moves or grows eight cells per key instead of one.
            int step = (code & kbCtrlCode) ? 8 : 1;
            TPoint &target = grow ? s : p;
            switch (key) {
            case kbLeft: target.x -= step; break;
            case kbRight: target.x += step; break;
            case kbUp: target.y -= step; break;
            case kbDown: target.y += step; break;
            // Home, End, PgUp and PgDn move the view to an edge of limits, or set the minimum or
            // maximum size when growing.
            case kbHome: target.x = grow ? minSize.x : limits.a.x; break;
            case kbEnd: target.x = grow ? maxSize.x : limits.b.x - s.x; break;
            case kbPgUp: target.y = grow ? minSize.y : limits.a.y; break;
            case kbPgDn: target.y = grow ? maxSize.y : limits.b.y - s.y; break;
            default: break;
            }
            // Esc puts back the bounds from before this keyboard drag; Enter keeps the current
            // ones.
            if (code == kbEsc) {
                locate(saveBounds);
                break;
            }
            if (code == kbEnter)
                break;
            // Every step goes through moveGrow, so it is clamped like a mouse drag.
            moveGrow(p, s, limits, minSize, maxSize, mode);
        }
    }
    setState(sfDragging, false);
}

// Works from a base remembered at the first resize rather than from the current bounds, so
// gfGrowRel rounding does not drift over repeated resizes. For example, with gfGrowRel, a.x 10 in
// a width of 80 becomes (10*120+40)/80 = 15 at width 120. Without it, b.x 70 becomes 70 + 120 - 80
// = 110.
void TView::calcBounds(TRect &bounds, TPoint delta)
{
    TPoint ownerSize = owner ? owner->size : TPoint{0, 0};
    // Placed otherwise since the last resize: that placement is the base from now on.
    if (!laidOutValid || getBounds() != laidOut) {
        layoutBase = getBounds();
        // The owner's size before this resize is the current size less delta.
        layoutOwnerSize = ownerSize - delta;
    }
    bounds = layoutBase;
    auto grow = [&](int &value, int s, int baseSize) {
        if ((growMode & gfGrowRel) && baseSize > 0)
            value = (value * s + (baseSize >> 1)) / baseSize;
        else
            value += s - baseSize;
    };
    const int sx = ownerSize.x, sy = ownerSize.y;
    if (growMode & gfGrowLoX) grow(bounds.a.x, sx, layoutOwnerSize.x);
    if (growMode & gfGrowHiX) grow(bounds.b.x, sx, layoutOwnerSize.x);
    if (growMode & gfGrowLoY) grow(bounds.a.y, sy, layoutOwnerSize.y);
    if (growMode & gfGrowHiY) grow(bounds.b.y, sy, layoutOwnerSize.y);
    TPoint min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + clampInt(bounds.b.x - bounds.a.x, min.x, max.x);
    bounds.b.y = bounds.a.y + clampInt(bounds.b.y - bounds.a.y, min.y, max.y);
    // A view centred when it was inserted stays centred in its owner.
    if (owner && (options & ofCenterX))
        bounds.move((sx - (bounds.b.x - bounds.a.x)) / 2 - bounds.a.x, 0);
    if (owner && (options & ofCenterY))
        bounds.move(0, (sy - (bounds.b.y - bounds.a.y)) / 2 - bounds.a.y);
    // Remembered so the next call can tell whether the view was placed differently in the
    // meantime.
    laidOut = bounds;
    laidOutValid = true;
}

void TView::changeBounds(const TRect &bounds)
{
    setBounds(bounds);
    drawView();
}

void TView::growTo(int x, int y)
{
    TRect r(origin.x, origin.y, origin.x + x, origin.y + y);
    locate(r);
}

void TView::moveTo(int x, int y)
{
    TRect r(x, y, x + size.x, y + size.y);
    locate(r);
}

void TView::setBounds(const TRect &bounds)
{
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

TPoint TView::makeGlobal(TPoint source) const
{
    TPoint p = source + origin;
    // Adds the origin of every owner up to the top; makeLocal subtracts the same ones.
    for (const TView *v = owner; v; v = v->owner)
        p += v->origin;
    return p;
}

TPoint TView::makeLocal(TPoint source) const
{
    TPoint p = source - origin;
    for (const TView *v = owner; v; v = v->owner)
        p -= v->origin;
    return p;
}

ushort TView::getHelpCtx()
{
    // While the view is being dragged, help shows the dragging context instead of the view's own.
    return (state & sfDragging) ? ushort(hcDragging) : helpCtx;
}

bool TView::valid(ushort) { return true; }

void TView::hide()
{
    if (state & sfVisible)
        setState(sfVisible, false);
}

void TView::show()
{
    if (!(state & sfVisible))
        setState(sfVisible, true);
}

void TView::draw()
{
    TDrawBuffer b;
    // One row of blanks in colour 1 is written to every row of the view.
    b.moveChar(0, ' ', getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void TView::drawView()
{
    if (exposed()) {
        draw();
        drawCursor();
    }
}

bool TView::exposed()
{
    // Returns true as soon as any row would put a cell into some buffer or onto the screen, using
    // the same walk as a write but with no cells.
    if (!(state & sfExposed) || !(state & sfVisible) || size.x <= 0 || size.y <= 0 || owner == nullptr)
        return false;
    for (int y = 0; y < size.y; ++y)
        if (passRow(owner, this, owner->first(), y + origin.y, origin.x, origin.x + size.x, nullptr))
            return true;
    return false;
}

bool TView::focus()
{
    if ((state & (sfSelected | sfModal)) || owner == nullptr)
        return true;
    // Focus is taken from the top of the chain down, so an owner that cannot take it makes this
    // view refuse as well.
    if (!owner->focus())
        return false;
    // A current sibling that validates must accept losing focus before this view is selected.
    if (owner->current && (owner->current->options & ofValidate) && !owner->current->valid(cmReleasedFocus))
        return false;
    select();
    return true;
}

void TView::drawHide(TView *lastView)
{
    // The cursor is updated first, then the views behind are redrawn over the view's area,
    // including its shadow when it has one.
    drawCursor();
    drawUnderView((state & sfShadow) != 0, lastView);
}

void TView::drawShow(TView *lastView)
{
    drawView();
    if (state & sfShadow)
        drawUnderView(true, lastView);
}

void TView::drawUnderRect(TRect &r, TView *lastView)
{
    // Narrows the owner's clip to r, so redrawing the views behind, from nextView to lastView,
    // touches only r; the clip goes back to the owner's full extent afterwards. This needs an
    // owner.
    owner->clip.intersect(r);
    owner->drawSubViews(nextView(), lastView);
    owner->clip = owner->getExtent();
}

void TView::drawUnderView(bool doShadow, TView *lastView)
{
    if (owner == nullptr)
        return;
    TRect r = getBounds();
    if (doShadow)
        r.b += shadowSize;
    drawUnderRect(r, lastView);
}

void TView::hideCursor() { setState(sfCursorVis, false); }
void TView::showCursor() { setState(sfCursorVis, true); }
void TView::blockCursor() { setState(sfCursorIns, true); }
void TView::normalCursor() { setState(sfCursorIns, false); }

void TView::setCursor(int x, int y)
{
    cursor = {x, y};
    drawCursor();
}

void TView::drawCursor()
{
    if (state & sfFocused)
        resetCursor();
}

void TView::resetCursor()
{
    const ushort needed = sfVisible | sfCursorVis | sfFocused;
    // The hardware cursor goes to this view only if the view is visible, focused and wants a
    // cursor, and the cursor position lies inside it.
    if ((state & needed) == needed && getExtent().contains(cursor)) {
        // The cursor shows only when no view in front covers it at any level.
        TPoint p = cursor;
        const TView *v = this;
        bool shown = true;
        while (v->owner && shown) {
            if (!v->getExtent().contains(p) || !(v->state & sfVisible)) {
                shown = false;
                break;
            }
            p += v->origin;
            TGroup *g = v->owner;
            // Siblings from first() up to v are in front of v, so any visible one that holds the
            // point hides the cursor.
            for (TView *s = g->first(); s && s != v; s = s->next)
                if ((s->state & sfVisible) && s->getBounds().contains(p)) {
                    shown = false;
                    break;
                }
            v = g;
        }
        // Only a walk that reached the view with no owner, the screen's top, places the cursor.
        if (shown && v->getExtent().contains(p) && v->owner == nullptr) {
            TScreen::setCursor(p, true, (state & sfCursorIns) != 0);
            return;
        }
    }
    // In every other case the cursor is hidden.
    TScreen::setCursor(TPoint{0, 0}, false, false);
}

size_t TView::dataSize() { return 0; }
void TView::getData(void *) {}
void TView::setData(void *) {}

void TView::clearEvent(TEvent &event)
{
    event.what = evNothing;
    // The view that handled the event is left in infoPtr; message() returns it as the answer.
    event.message.infoPtr = this;
}

bool TView::eventAvail()
{
    TEvent event;
    // Peeks by taking an event and putting it back.
    getEvent(event);
    if (event.what != evNothing)
        putEvent(event);
    return event.what != evNothing;
}

void TView::getEvent(TEvent &event)
{
    // Events come from the top of the owner chain; a view with no owner gets evNothing.
    if (owner)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void TView::handleEvent(TEvent &event)
{
    // A click on a selectable view that is neither selected nor disabled focuses it. The click is
    // consumed unless focusing worked and the view takes first clicks (ofFirstClick); wheel events
    // are left alone.
    if (event.what == evMouseDown && !isWheelEvent(event) && !(state & (sfSelected | sfDisabled)) &&
        (options & ofSelectable))
        if (!focus() || !(options & ofFirstClick))
            clearEvent(event);
}

void TView::putEvent(TEvent &event)
{
    if (owner)
        owner->putEvent(event);
}

namespace {

// What a wait for a key or for the tracked mouse's next move lets pass: nothing come
// yet, and the mouse's motion or repeats (a release as well, where no mouse is tracked).
bool passedOverInWait(const TEvent &event, ushort alsoPassed)
{
    // An event passes when its what has no bits beyond motion, auto-repeat and alsoPassed. For
    // example, evMouseUp passes for keyEvent but not for mouseEvent.
    return event.what == evNothing || (event.what & (evMouseMove | evMouseAuto | alsoPassed)) == event.what;
}

} // namespace

void TView::keyEvent(TEvent &event)
{
    do {
        getEvent(event);
    } while (passedOverInWait(event, evMouseUp));
    // Anything other than a key is put back so the caller's loop can see it, and event still holds
    // it.
    if (event.what != evKeyDown)
        putEvent(event);
}

bool TView::mouseEvent(TEvent &event, ushort mask)
{
    // Wheel events never start tracking.
    if (isWheelEvent(event))
        return false;
    for (;;) {
        getEvent(event);
        // A release ends tracking and is consumed.
        if (event.what == evMouseUp)
            return false;
        if (event.what & mask & (evMouseMove | evMouseAuto))
            return true;
        // Any other event that is not motion ends tracking and is put back; motion outside the
        // mask is skipped.
        if (!passedOverInWait(event, 0)) {
            putEvent(event);
            return false;
        }
    }
}

bool TView::commandEnabled(ushort command)
{
    return curCommandSet.has(command);
}

void TView::disableCommands(TCommandSet &commands)
{
    // commandSetChanged is raised only when exclude returns true.
    if (curCommandSet.exclude(commands))
        commandSetChanged = true;
}

void TView::enableCommands(TCommandSet &commands)
{
    if (curCommandSet.include(commands))
        commandSetChanged = true;
}

void TView::disableCommand(ushort command)
{
    if (curCommandSet.exclude(command))
        commandSetChanged = true;
}

void TView::enableCommand(ushort command)
{
    if (curCommandSet.include(command))
        commandSetChanged = true;
}

void TView::getCommands(TCommandSet &commands) { commands = curCommandSet; }

void TView::setCommands(TCommandSet &commands)
{
    if (commands != curCommandSet) {
        curCommandSet = commands;
        commandSetChanged = true;
    }
}

void TView::setCmdState(TCommandSet &commands, bool enable)
{
    if (enable)
        enableCommands(commands);
    else
        disableCommands(commands);
}

void TView::endModal(ushort command)
{
    // Passed to the top view; with none, nothing happens.
    if (TView *top = TopView())
        top->endModal(command);
}

ushort TView::execute() { return cmCancel; }

ushort TView::getColor(ushort color)
{
    // Each byte is mapped on its own: the low byte always, the high byte only when it is non-zero.
    // For example, 0x0201 maps entries 1 and 2 into the low and high bytes.
    ushort result = mapColor(uchar(color));
    if (color >> 8)
        result |= ushort(mapColor(uchar(color >> 8)) << 8);
    return result;
}

TPalette &TView::getPalette() const
{
    static TPalette empty;
    return empty;
}

uchar TView::mapColor(uchar color)
{
    if (color == 0)
        return errorAttr;
    // Walks up through every owner, and each non-empty palette maps the current value in turn.
    // Views with empty palettes pass the value through unchanged. A 0, or an index larger than the
    // palette's size, gives errorAttr.
    for (TView *v = this; v; v = v->owner) {
        TPalette &p = v->getPalette();
        if (p.size() != 0) {
            if (color > p.size())
                return errorAttr;
            color = p[color];
            if (color == 0)
                return errorAttr;
        }
    }
    return color;
}

// True only when every bit of aState is set.
bool TView::getState(ushort aState) const { return (state & aState) == aState; }

void TView::select()
{
    if (!(options & ofSelectable))
        return;
    // With ofTopSelect the view moves to the front of its owner; otherwise it just becomes the
    // owner's current view.
    if (options & ofTopSelect)
        makeFirst();
    else if (owner)
        owner->setCurrent(this, normalSelect);
}

void TView::setState(ushort aState, bool enable)
{
    if (enable)
        state |= aState;
    else
        state &= ~aState;
    // The bits change even without an owner, but only a view inside a group draws or tells anyone.
    if (owner == nullptr)
        return;
    switch (aState) {
    case sfVisible:
        // Becoming visible or hidden also follows the owner's sfExposed, draws or erases the view,
        // and lets the owner choose its current view again.
        if (owner->state & sfExposed)
            setState(sfExposed, enable);
        if (enable)
            drawShow(nullptr);
        else
            drawHide(nullptr);
        if (options & ofSelectable)
            owner->resetCurrent();
        break;
    case sfCursorVis:
    case sfCursorIns:
        drawCursor();
        break;
    case sfShadow:
        drawUnderView(true, nullptr);
        break;
    case sfFocused:
        resetCursor();
        // The owner hears of the focus change with this view as infoPtr.
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    default:
        break;
    }
}

TView *TView::nextView() { return (owner == nullptr || this == owner->last) ? nullptr : next; }

TView *TView::prevView() { return (owner == nullptr || this == owner->first()) ? nullptr : prev(); }

// Walks next around the ring until it comes back, so the cost grows with the number of siblings.
TView *TView::prev()
{
    TView *p = this;
    while (p->next != this)
        p = p->next;
    return p;
}

void TView::makeFirst()
{
    if (owner)
        putInFrontOf(owner->first());
}

void TView::putInFrontOf(TView *target)
{
    // Does nothing when there is no owner, when target is this view or already the view after it,
    // or when target belongs to another group.
    if (owner == nullptr || target == this || target == nextView() || (target && target->owner != owner))
        return;
    // A hidden view is just relinked, with nothing drawn.
    if (!(state & sfVisible)) {
        owner->removeView(this);
        owner->insertView(this, target);
        return;
    }
    TView *lastView = nextView();
    TView *p = target;
    // If target is null or does not lie in front of this view, the view moves back. It is erased,
    // with sfVisible cleared, by redrawing the views from its next one up to target. Otherwise it
    // moves forward and is drawn again after relinking, with the redraw under it bounded by its
    // old next view.
    while (p && p != this)
        p = p->nextView();
    if (p == nullptr)
        lastView = target;
    // sfVisible is cleared directly rather than through setState, so no redraw or reselection
    // happens in the middle of the move; it is set back after relinking.
    state &= ~sfVisible;
    if (lastView == target)
        drawHide(lastView);
    owner->removeView(this);
    owner->insertView(this, target);
    state |= sfVisible;
    if (lastView != target)
        drawShow(lastView);
    if (options & ofSelectable) {
        owner->resetCurrent();
        owner->resetCursor();
    }
}

TView *TView::TopView()
{
    // TheTopView, when set, overrides the search. Otherwise the result is the nearest modal view
    // up the owners, or null.
    if (TheTopView)
        return TheTopView;
    TView *p = this;
    while (p && !(p->state & sfModal))
        p = p->owner;
    return p;
}

void TView::writeCells(int x, int y, int count, const TScreenCell *cells)
{
    if (owner == nullptr || !(state & sfVisible) || y < 0 || y >= size.y)
        return;
    // cells points at column x, so clipping on the left skips x1 - x cells. For example, with
    // x=-3, count=10 and a width of 5, columns 0 to 4 are written from cells+3.
    int x1 = std::max(x, 0), x2 = std::min(x + count, size.x);
    if (x1 >= x2)
        return;
    passRow(owner, this, owner->first(), y + origin.y, x1 + origin.x, x2 + origin.x, cells + (x1 - x));
}

void TView::writeBuf(int x, int y, int w, int h, const void *buf)
{
    const auto *cells = static_cast<const TScreenCell *>(buf);
    for (int row = 0; row < h; ++row)
        writeCells(x, y + row, w, cells + row * w);
}

void TView::writeBuf(int x, int y, int w, int h, const TDrawBuffer &buf)
{
    // A draw buffer holds maxViewWidth cells: rows past them are not written.
    w = std::min(w, maxViewWidth);
    // h rows of w cells must fit in the buffer, so h is capped at maxViewWidth / w.
    if (w > 0)
        h = std::min(h, maxViewWidth / w);
    writeBuf(x, y, w, h, buf.cells(w * h));
}

void TView::writeChar(int x, int y, char c, uchar color, int count)
{
    if (count <= 0)
        return;
    TDrawBuffer b;
    // The count is capped at maxViewWidth, the number of cells the buffer holds.
    b.moveChar(0, c, mapColor(color), ushort(std::min(count, maxViewWidth)));
    const int width = std::min(count, maxViewWidth);
    writeCells(x, y, width, b.cells(width));
}

void TView::writeLine(int x, int y, int w, int h, const void *buf)
{
    const auto *cells = static_cast<const TScreenCell *>(buf);
    // The same row of cells is written to each of the h rows.
    for (int row = 0; row < h; ++row)
        writeCells(x, y + row, w, cells);
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer &buf)
{
    w = std::min(w, maxViewWidth);
    writeLine(x, y, w, h, buf.cells(w));
}

void TView::writeStr(int x, int y, const char *str, uchar color)
{
    TDrawBuffer b;
    ushort n = b.moveStr(0, str, mapColor(color));
    // The width written is what moveStr reports, capped at maxViewWidth.
    const int width = std::min<int>(n, maxViewWidth);
    writeCells(x, y, width, b.cells(width));
}

// ----- streaming -----

TStreamable *TView::build() { return new TView(streamableInit); }

const char *TView::streamableName() const { return name; }

void TView::write(opstream &os)
{
    // The field order must match read exactly.
    os << origin << size << cursor << growMode << dragMode << helpCtx << state << options << eventMask;
}

void *TView::read(ipstream &is)
{
    is >> origin >> size >> cursor >> growMode >> dragMode >> helpCtx >> state >> options >> eventMask;
    // A size outside 0 to maxStreamedViewSize becomes empty and marks the stream with
    // peInvalidType.
    if (size.x < 0 || size.y < 0 || size.x > maxStreamedViewSize || size.y > maxStreamedViewSize) {
        size = {0, 0};
        is.error(pstream::peInvalidType);
    }
    // The view is not in a group yet: what depends on one comes back when it is inserted.
    state &= ~(sfActive | sfSelected | sfFocused | sfExposed | sfDragging | sfModal);
    return this;
}
