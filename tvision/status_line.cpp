/*
 * TStatusLine owns a list of TStatusDef, each covering a range of help contexts with its own
 * items. findItems takes the first def whose range holds helpCtx. update follows the help context
 * of the top view and calls it. drawSelect lays the items out left to right, each padded by a
 * space on both sides, and adds a hint after them. handleEvent tracks the mouse over the items,
 * turns their keys into commands and redraws when the command set changes. Streaming writes the
 * defs and items as counts followed by their fields, and read() rebuilds the same list in the same
 * order.
 */
#include "tvision/status_line.h"
#include <cstring>
#include "tvision/group.h"
#include "tvision/pstream.h"

const char *TStatusLine::hintSeparator = "\xB3 ";

TStatusLine::TStatusLine(const TRect &bounds, TStatusDef &aDefs) : TView(bounds), defs(&aDefs)
{
    // With pre-processing, the status line sees key events before the focused view, so its keys
    // become commands first.
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    // Both y edges follow the owner's bottom and the width stretches, so the line keeps to the
    // bottom row as the owner is resized.
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    findItems();
}

TStatusLine::~TStatusLine()
{
    // The destructor walks the def list and deletes each def in turn.
    while (defs) {
        TStatusDef *d = defs;
        defs = defs->next;
        delete d;
    }
}

void TStatusLine::draw() { drawSelect(nullptr); }

void TStatusLine::drawSelect(TStatusItem *selected)
{
    TItemColors colors(*this);
    ushort cNormal = colors.normal;
    TDrawBuffer b;
    b.moveChar(0, ' ', uchar(cNormal), ushort(size.x));
    int i = 0;
    for (TStatusItem *t = items; t; t = t->next) {
        // An item without text takes no room, but its key still works in handleEvent.
        if (t->text == nullptr)
            continue;
        int l = cstrlen(t->text);
        // Each item takes its width plus 2 cells. An item that does not fit is skipped, but i
        // still advances past it. Items 4 and 6 wide on a 20-wide line take 0–5 and 6–13, leaving
        // i at 14.
        if (i + l < size.x) {
            // A disabled command gets the disabled colour, and the item under the mouse the
            // selected one.
            ushort color = colors.of(!commandEnabled(t->command), t == selected);
            b.moveChar(ushort(i), ' ', uchar(color), 1);
            b.moveCStr(ushort(i + 1), t->text, color);
            b.moveChar(ushort(i + l + 1), ' ', uchar(color), 1);
        }
        i += l + 2;
    }
    // A hint is drawn only when at least 3 cells remain: 2 for the separator, then its characters,
    // clipped at the width.
    if (i < size.x - 2) {
        const char *hintText = hint(helpCtx);
        if (hintText && *hintText) {
            b.moveStr(ushort(i), hintSeparator, uchar(cNormal));
            i += 2;
            for (int k = 0; hintText[k] && i + k < size.x; ++k)
                b.moveChar(ushort(i + k), hintText[k], uchar(cNormal), 1);
        }
    }
    writeLine(0, 0, size.x, 1, b);
}

void TStatusLine::findItems()
{
    TStatusDef *p = defs;
    // The first def in list order whose range holds helpCtx wins; if none does, there are no
    // items.
    while (p && (helpCtx < p->min || helpCtx > p->max))
        p = p->next;
    items = p ? p->items : nullptr;
}

TPalette &TStatusLine::getPalette() const
{
    static TPalette palette("\x02\x03\x04\x05\x06\x07", 6);
    return palette;
}

TStatusItem *TStatusLine::itemMouseIsIn(TPoint mouse)
{
    // Only row 0 holds items.
    if (mouse.y != 0)
        return nullptr;
    int i = 0;
    for (TStatusItem *t = items; t; t = t->next) {
        if (t->text == nullptr)
            continue;
        int k = i + cstrlen(t->text) + 2;
        if (mouse.x >= i && mouse.x < k)
            return t;
        i = k;
    }
    return nullptr;
}

void TStatusLine::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        if (isWheelEvent(event))
            break;
        TStatusItem *t = nullptr;
        // The loop tracks the mouse until the button is released, redrawing only when the item
        // under the pointer changes.
        do {
            TStatusItem *under = itemMouseIsIn(makeLocal(event.mouse.where));
            if (t != under)
                drawSelect(t = under);
        } while (mouseEvent(event, evMouseMove));
        // A command is queued only when the button is released over an item whose command is
        // enabled.
        if (event.what == evMouseUp && t && commandEnabled(t->command)) {
            event.what = evCommand;
            event.message.command = t->command;
            event.message.infoPtr = nullptr;
            putEvent(event);
        }
        clearEvent(event);
        // The redraw removes the highlight left by the tracking loop.
        drawView();
        break;
    }
    case evKeyDown:
        for (TStatusItem *t = items; t; t = t->next)
            if (event.keyDown.keyCode == t->keyCode && commandEnabled(t->command)) {
                event.what = evCommand;
                event.message.command = t->command;
                event.message.infoPtr = nullptr;
                // The event is turned into the command in place and not cleared, so it goes on to
                // the other views as evCommand.
                return;
            }
        break;
    case evBroadcast:
        // Commands may have been enabled or disabled, which changes the item colours.
        if (event.message.command == cmCommandSetChanged)
            drawView();
        break;
    default:
        break;
    }
}

const char *TStatusLine::hint(ushort) { return ""; }

void TStatusLine::update()
{
    // The help context comes from the top view, or hcNoContext when there is none; items and
    // drawing change only when it differs.
    TView *p = TopView();
    ushort h = p ? p->getHelpCtx() : ushort(hcNoContext);
    if (helpCtx != h) {
        helpCtx = h;
        findItems();
        drawView();
    }
}

// ----- streaming -----

const char *const TStatusLine::name = "TStatusLine";

TStreamable *TStatusLine::build() { return new TStatusLine(streamableInit); }

TStatusLine::TStatusLine(StreamableInit) : TView(streamableInit), defs(nullptr) {}

void TStatusLine::write(opstream &os)
{
    TView::write(os);
    ushort defCount = 0;
    for (TStatusDef *d = defs; d; d = d->next)
        ++defCount;
    // The layout is the def count, then for each def its min, max and item count followed by each
    // item's text, key code and command. read() must match it field for field.
    os << defCount;
    for (TStatusDef *d = defs; d; d = d->next) {
        ushort itemCount = 0;
        for (TStatusItem *t = d->items; t; t = t->next)
            ++itemCount;
        os << d->min << d->max << itemCount;
        for (TStatusItem *t = d->items; t; t = t->next) {
            os.writeString(t->text);
            os << t->keyCode << t->command;
        }
    }
}

void *TStatusLine::read(ipstream &is)
{
    TView::read(is);
    ushort defCount;
    is >> defCount;
    // The tail pointers append in stream order, which keeps the defs in order and so keeps which
    // def findItems picks first.
    TStatusDef **defTail = &defs;
    // A failed stream stops the loops, and the defs and items read so far stay in the list.
    for (ushort i = 0; i < defCount && !is.fail(); ++i) {
        ushort min, max, itemCount;
        is >> min >> max >> itemCount;
        auto *def = new TStatusDef(min, max);
        *defTail = def;
        defTail = &def->next;
        TStatusItem **itemTail = &def->items;
        for (ushort j = 0; j < itemCount && !is.fail(); ++j) {
            char *text = is.readString();
            ushort keyCode, command;
            is >> keyCode >> command;
            *itemTail = new TStatusItem(text, keyCode, command);
            itemTail = &(*itemTail)->next;
            // The buffer from readString is freed once the item has been built from it.
            delete[] text;
        }
    }
    // The items are chosen for the help context that TView::read restored.
    findItems();
    return this;
}
