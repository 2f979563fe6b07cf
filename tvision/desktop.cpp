/*
 * Arranges the visible, tileable views of the desktop group in a rectangle, either cascaded or
 * tiled, and handles the next- and previous-window commands. The background view comes from
 * createBackground, which is initBackground unless it was changed. Views are moved with locate
 * between lock and unlock. Streaming adds the background subview reference and tileColumnsFirst to
 * what the group stores.
 */
#include "tvision/desktop.h"
#include <cstdlib>
#include "tvision/background.h"
#include "tvision/pstream.h"

char TDeskTop::defaultBkgrnd = '\xB0';

namespace {

// Integer square root found by averaging a guess and a quotient: for 10, 2 and 5 average to 3, and
// 10/3 is 3, which gives 3. The smaller of the last two values is returned.
int iSqr(int i)
{
    int res1 = 2, res2 = i / res1;
    while (std::abs(res1 - res2) > 1) {
        res1 = (res1 + res2) / 2;
        res2 = i / res1;
    }
    return res1 < res2 ? res1 : res2;
}

void mostEqualDivisors(int n, int &x, int &y, bool favorY)
{
    // For 7 windows, i is 2 and is raised to 7/2 = 3, so the grid is 3 by 7/3 = 2, with the larger
    // count going to y when favorY is set. tile places the window that does not fit in an extra
    // row.
    int i = iSqr(n);
    if (n % i != 0 && n % (i + 1) == 0)
        ++i;
    if (i < n / i)
        i = n / i;
    if (favorY) {
        x = n / i;
        y = i;
    } else {
        y = n / i;
        x = i;
    }
}

// Splits lo..hi into num equal parts and returns the start of part pos, computed in long so the
// product does not overflow: lo 0, hi 80, num 3, pos 1 gives 26.
int dividerLoc(int lo, int hi, int num, int pos) { return int((long(hi - lo) * pos) / num + lo); }

bool isTileable(TView *p) { return (p->options & ofTileable) && (p->state & sfVisible); }

} // namespace

TDeskTop::TDeskTop(const TRect &bounds) : TDeskInit(&TDeskTop::initBackground), TGroup(bounds)
{
    growMode = gfGrowHiX | gfGrowHiY;
    // With no factory, or a null result from it, the desktop has no background view.
    if (createBackground) {
        background = createBackground(getExtent());
        if (background) {
            background->growMode = gfGrowHiX | gfGrowHiY;
            insert(background);
        }
    }
}

void TDeskTop::shutDown()
{
    // Cleared before the group shuts down, so background does not keep pointing at a subview.
    background = nullptr;
    TGroup::shutDown();
}

TBackground *TDeskTop::initBackground(TRect r) { return new TBackground(r, defaultBkgrnd); }

void TDeskTop::cascade(const TRect &r)
{
    int count = 0;
    TView *lastTileable = nullptr;
    forEach([&](TView *p) {
        if (isTileable(p)) {
            ++count;
            lastTileable = p;
        }
    });
    if (count == 0)
        return;
    TPoint min, max;
    lastTileable->sizeLimits(min, max);
    // There must be room for the last tileable view's minimum size after count offsets; otherwise
    // tileError is called and nothing moves.
    if (min.x > r.b.x - r.a.x - count || min.y > r.b.y - r.a.y - count) {
        tileError();
        return;
    }
    // Views met earlier by forEach get larger offsets; the last one met gets r itself.
    int offset = count - 1;
    lock();
    forEach([&](TView *p) {
        if (isTileable(p) && offset >= 0) {
            TRect nr = r;
            nr.a.x += offset;
            nr.a.y += offset;
            p->locate(nr);
            --offset;
        }
    });
    unlock();
}

void TDeskTop::tile(const TRect &r)
{
    int count = 0;
    forEach([&](TView *p) {
        if (isTileable(p))
            ++count;
    });
    if (count == 0)
        return;
    int numCols, numRows;
    mostEqualDivisors(count, numCols, numRows, !tileColumnsFirst);
    // Fails when a column or a row would be less than one cell wide.
    if ((r.b.x - r.a.x) / numCols == 0 || (r.b.y - r.a.y) / numRows == 0) {
        tileError();
        return;
    }
    int leftOver = count % numCols;
    int tileNum = count - 1;
    auto tileRect = [&](int pos) {
        // The first numCols - leftOver columns hold numRows tiles, and the last leftOver columns
        // hold numRows + 1. For 7 windows in 2 columns of 3 rows, leftOver is 1, so d = 3 tiles
        // fill column 0 and column 1 holds 4.
        int d = (numCols - leftOver) * numRows;
        int x, y;
        TRect nr;
        if (pos < d) {
            x = pos / numRows;
            y = pos % numRows;
            nr.a.y = dividerLoc(r.a.y, r.b.y, numRows, y);
            nr.b.y = dividerLoc(r.a.y, r.b.y, numRows, y + 1);
        } else {
            x = (pos - d) / (numRows + 1) + (numCols - leftOver);
            y = (pos - d) % (numRows + 1);
            nr.a.y = dividerLoc(r.a.y, r.b.y, numRows + 1, y);
            nr.b.y = dividerLoc(r.a.y, r.b.y, numRows + 1, y + 1);
        }
        nr.a.x = dividerLoc(r.a.x, r.b.x, numCols, x);
        nr.b.x = dividerLoc(r.a.x, r.b.x, numCols, x + 1);
        return nr;
    };
    lock();
    forEach([&](TView *p) {
        // Tile numbers are handed out from count - 1 downwards, in forEach order.
        if (isTileable(p) && tileNum >= 0) {
            TRect nr = tileRect(tileNum);
            p->locate(nr);
            --tileNum;
        }
    });
    unlock();
}

void TDeskTop::tileError() {}

void TDeskTop::handleEvent(TEvent &event)
{
    TGroup::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmNext:
        // Switches only when the current view agrees to release focus.
        if (valid(cmReleasedFocus))
            selectNext(false);
        break;
    case cmPrev:
        if (valid(cmReleasedFocus) && current)
            current->putInFrontOf(background);
        break;
    default:
        // Other commands stay in the event for other handlers.
        return;
    }
    clearEvent(event);
}

// ----- streaming -----

const char *const TDeskTop::name = "TDeskTop";

TStreamable *TDeskTop::build() { return new TDeskTop(streamableInit); }

TDeskTop::TDeskTop(StreamableInit) : TDeskInit(nullptr), TGroup(streamableInit) {}

void TDeskTop::write(opstream &os)
{
    TGroup::write(os);
    // The background is stored as a subview reference, so read can point it back at the subview
    // that TGroup::read rebuilt.
    putSubViewPtr(os, background);
    os << uchar(tileColumnsFirst);
}

void *TDeskTop::read(ipstream &is)
{
    TGroup::read(is);
    getSubViewPtr(is, background);
    uchar columnsFirst;
    is >> columnsFirst;
    // Any nonzero byte means columns first.
    tileColumnsFirst = columnsFirst != 0;
    return this;
}
