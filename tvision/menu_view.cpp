/*
 * Runs menus modally and routes keys to them. While idle, handleEvent answers a mouse press, an
 * Alt letter that matches an item, or cmMenu: it re-posts the event and has the owner execute the
 * view. execute then loops over events, moving current with keys or the mouse and opening submenus
 * through topMenu()->newSubView and a nested execView, until it has a command or the menu is left.
 * Only execute sets current, which is cleared on return; the last choice stays in menu->deflt.
 * Menus stream as item lists with their submenus inline.
 */
#include "tvision/menu_view.h"
#include <cctype>
#include <cstring>
#include "tvision/group.h"
#include "tvision/menu_box.h"
#include "tvision/pstream.h"

char getAltChar(ushort keyCode)
{
    // Only a bare Alt combination counts; with Ctrl or Shift also down the result is 0. kbA with
    // an Alt bit gives 'A'.
    if (!(keyCode & (kbAltRCode | kbAltLCode)) || (keyCode & (kbCtrlCode | kbShiftCode)))
        return 0;
    ushort index = keyCode & kbKeyIndexMask;
    if (index >= kbA && index <= kbZ)
        return char('A' + index - kbA);
    if (index >= kb0 && index <= kb9)
        return char('0' + index - kb0);
    if (index == kbSpace)
        return '\xF0';
    return 0;
}

ushort getAltCode(char ch)
{
    // Lower case maps like upper case, and the right-Alt bit is used, so getAltChar turns the
    // result back into the same character.
    unsigned char c = uchar(std::toupper(uchar(ch)));
    if (c >= 'A' && c <= 'Z')
        return ushort((kbA + c - 'A') | kbAltRCode);
    if (c >= '0' && c <= '9')
        return ushort((kb0 + c - '0') | kbAltRCode);
    if (c == 0xF0)
        return ushort(kbSpace | kbAltRCode);
    return 0;
}

TMenuView::TMenuView(const TRect &bounds, TMenu *aMenu, TMenuView *aParent)
    : TView(bounds), parentMenu(aParent), menu(aMenu)
{
    // handleEvent needs broadcasts to hear cmCommandSetChanged and refresh disabled flags.
    eventMask |= evBroadcast;
}

TMenuView::TMenuView(const TRect &bounds) : TView(bounds)
{
    eventMask |= evBroadcast;
}

void TMenuView::trackMouse(TEvent &e, bool &mouseActive)
{
    TPoint mouse = makeLocal(e.mouse.where);
    // current ends null when the mouse is over no item. mouseActive, once set, stays set for the
    // rest of execute.
    for (current = menu->items; current; current = current->next)
        if (getItemRect(current).contains(mouse)) {
            mouseActive = true;
            return;
        }
}

void TMenuView::nextItem()
{
    current = current->next ? current->next : menu->items;
}

void TMenuView::prevItem()
{
    // From the first item p is null, so the walk stops on the last item and wraps around.
    TMenuItem *p = current == menu->items ? nullptr : current;
    TMenuItem *q = menu->items;
    while (q->next != p)
        q = q->next;
    current = q;
}

void TMenuView::trackKey(bool findNext)
{
    // At least one named item must exist, or the loop never ends.
    if (current == nullptr)
        return;
    do {
        if (findNext)
            nextItem();
        else
            prevItem();
    } while (current->name == nullptr);
}

bool TMenuView::mouseInOwner(TEvent &e)
{
    // Only a one-row bar parent counts. The mouse over the bar title that opened this box is
    // treated as inside this menu.
    if (parentMenu == nullptr || parentMenu->size.y != 1 || parentMenu->current == nullptr)
        return false;
    TPoint mouse = parentMenu->makeLocal(e.mouse.where);
    return parentMenu->getItemRect(parentMenu->current).contains(mouse);
}

bool TMenuView::mouseInMenus(TEvent &e)
{
    TMenuView *p = parentMenu;
    // Looks only at ancestors, not at this view.
    while (p && !p->mouseInView(e.mouse.where))
        p = p->parentMenu;
    return p != nullptr;
}

TMenuView *TMenuView::topMenu()
{
    TMenuView *p = this;
    while (p->parentMenu)
        p = p->parentMenu;
    return p;
}

ushort TMenuView::execute()
{
    enum MenuAction { doNothing, doSelect, doReturn };
    bool autoSelect = false;
    bool mouseActive = false;
    MenuAction action;
    ushort result = 0;
    TMenuItem *itemShown = nullptr;
    TEvent e;
    // Starts on the last choice. If deflt is null, arrow keys do nothing until the mouse or Home
    // picks an item.
    current = menu->deflt;
    do {
        action = doNothing;
        getEvent(e);
        switch (e.what) {
        case evMouseDown:
            if (isWheelEvent(e))
                break;
            if (mouseInView(e.mouse.where) || mouseInOwner(e)) {
                trackMouse(e, mouseActive);
                // On the bar, a press over a title opens its submenu at once through autoSelect.
                if (size.y == 1)
                    autoSelect = true;
            } else {
                action = doReturn;
            }
            break;
        case evMouseUp:
            trackMouse(e, mouseActive);
            // A release over the bar title that opened this box keeps the box open on its default.
            if (mouseInOwner(e)) {
                current = menu->deflt;
            } else if (current && current->name) {
                action = doSelect;
            } else if (mouseActive) {
                action = doReturn;
            } else {
                current = menu->deflt ? menu->deflt : menu->items;
            }
            break;
        case evMouseMove:
            if (e.mouse.buttons != 0) {
                trackMouse(e, mouseActive);
                // A drag onto an ancestor returns; because parentMenu is set, the event is
                // re-posted at the end, so the ancestor goes on tracking.
                if (!(mouseInView(e.mouse.where) || mouseInOwner(e)) && mouseInMenus(e))
                    action = doReturn;
            }
            break;
        case evKeyDown: {
            ushort code = e.keyDown.keyCode;
            switch (code) {
            case kbUp:
            case kbDown:
                // In a box the arrows move. On the bar only Down acts, opening the current title.
                if (size.y != 1)
                    trackKey(code == kbDown);
                else if (code == kbDown)
                    autoSelect = true;
                break;
            case kbLeft:
            case kbRight:
                // In a submenu, Left or Right returns and the key is re-posted for the parent to
                // handle.
                if (parentMenu == nullptr)
                    trackKey(code == kbRight);
                else
                    action = doReturn;
                break;
            case kbHome:
            case kbEnd:
                if (size.y != 1) {
                    current = menu->items;
                    // End starts from the first item and steps back, wrapping to the last named
                    // item.
                    if (code == kbEnd)
                        trackKey(false);
                }
                break;
            case kbEnter:
                if (size.y == 1)
                    autoSelect = true;
                action = doSelect;
                break;
            case kbEsc:
                action = doReturn;
                // Under a one-row bar, Esc is passed back so the bar closes too. Anywhere else it
                // is consumed and only this menu closes.
                if (parentMenu == nullptr || parentMenu->size.y != 1)
                    clearEvent(e);
                break;
            default: {
                // An Alt letter is looked up on the top menu, a plain character on this one. If
                // nothing matches, hot keys across the whole tree run their command directly.
                TMenuView *target = this;
                char ch = getAltChar(code);
                if (ch == 0)
                    ch = char(e.keyDown.charCode);
                else
                    target = topMenu();
                TMenuItem *p = ch ? target->findItem(ch) : nullptr;
                if (p == nullptr) {
                    p = topMenu()->hotKey(code);
                    if (p && commandEnabled(p->command)) {
                        result = p->command;
                        action = doReturn;
                    }
                } else if (target == this) {
                    if (size.y == 1)
                        autoSelect = true;
                    action = doSelect;
                    current = p;
                } else if (parentMenu != target || parentMenu->current != p) {
                    action = doReturn;
                }
                break;
            }
            }
            break;
        }
        case evCommand:
            // cmMenu cancels autoSelect, and a submenu returns. Any other command closes the menu
            // and is re-posted at the end.
            if (e.message.command == cmMenu) {
                autoSelect = false;
                if (parentMenu)
                    action = doReturn;
            } else {
                action = doReturn;
            }
            break;
        default:
            break;
        }

        // Redraws only when current has changed.
        if (itemShown != current) {
            itemShown = current;
            drawView();
        }

        // autoSelect opens whichever title becomes current, without an explicit select, so moving
        // along the bar reopens submenus.
        if ((action == doSelect || (action == doNothing && autoSelect)) && current && current->name) {
            if (current->command == 0) {
                // A press or drag is re-posted so the new submenu sees it and tracks from the same
                // point.
                if (e.what & (evMouseDown | evMouseMove))
                    putEvent(e);
                TRect r = getItemRect(current);
                // The rectangle runs from below the item, in owner coordinates, to the owner's far
                // corner; boxRect shrinks it. A bar title at columns 5..11 gives r.a = (4,1).
                r.a.x += origin.x;
                r.a.y = r.b.y + origin.y;
                r.b = owner->size;
                if (size.y == 1)
                    --r.a.x;
                TMenuView *sub = topMenu()->newSubView(r, current->subMenu, this);
                // The submenu runs its own execute, and its result becomes this menu's result.
                result = owner->execView(sub);
                TObject::destroy(sub);
            } else if (action == doSelect) {
                // Only an explicit select picks a command; autoSelect alone just opens submenus.
                result = current->command;
            }
        }

        // A zero or disabled result is dropped and the loop goes on.
        if (result != 0 && commandEnabled(result)) {
            action = doReturn;
            clearEvent(e);
        } else {
            result = 0;
        }
    } while (action != doReturn);

    // A pending event goes to the parent menu, or to the owner if it is a command, once this menu
    // has closed.
    if (e.what != evNothing && (parentMenu != nullptr || e.what == evCommand))
        putEvent(e);
    if (current) {
        menu->deflt = current;
        current = nullptr;
        drawView();
    }
    return result;
}

TMenuItem *TMenuView::findItem(char ch)
{
    if (ch == 0 || menu == nullptr)
        return nullptr;
    // Matches the character after the first '~', ignoring case, and skips separators and disabled
    // items. "E~x~it" matches 'x' or 'X'.
    int wanted = std::toupper(uchar(ch));
    for (TMenuItem *p = menu->items; p; p = p->next) {
        if (p->name == nullptr || p->disabled)
            continue;
        const char *loc = std::strchr(p->name, '~');
        if (loc && std::toupper(uchar(loc[1])) == wanted)
            return p;
    }
    return nullptr;
}

// A plain menu view has no item positions, so trackMouse finds none.
TRect TMenuView::getItemRect(TMenuItem *) { return TRect(0, 0, 0, 0); }

ushort TMenuView::getHelpCtx()
{
    TMenuView *c = this;
    // Climbs to the nearest menu whose current named item has its own help context; if none does,
    // the view's own helpCtx is used.
    while (c && (c->current == nullptr || c->current->helpCtx == hcNoContext || c->current->name == nullptr))
        c = c->parentMenu;
    return c ? c->current->helpCtx : helpCtx;
}

TPalette &TMenuView::getPalette() const
{
    static TPalette palette("\x02\x03\x04\x05\x06\x07", 6);
    return palette;
}

bool TMenuView::updateMenu(TMenu *aMenu)
{
    bool changed = false;
    if (aMenu == nullptr)
        return false;
    for (TMenuItem *p = aMenu->items; p; p = p->next) {
        if (p->name == nullptr)
            continue;
        // Submenus are checked recursively, but the flags of their titles are left alone.
        if (p->command == 0) {
            changed |= updateMenu(p->subMenu);
        } else {
            bool enabled = commandEnabled(p->command);
            // disabled equal to enabled means the flag is stale; only an actual change asks for a
            // redraw.
            if (p->disabled == enabled) {
                p->disabled = !enabled;
                changed = true;
            }
        }
    }
    return changed;
}

void TMenuView::doSelect(TEvent &event)
{
    // Re-posted so that the first getEvent in execute sees the click or key that opened the menu.
    putEvent(event);
    event.message.command = owner->execView(this);
    // A chosen, enabled command is posted as a fresh evCommand.
    if (event.message.command != 0 && commandEnabled(event.message.command)) {
        event.what = evCommand;
        event.message.infoPtr = nullptr;
        putEvent(event);
    }
    clearEvent(event);
}

void TMenuView::handleEvent(TEvent &event)
{
    if (menu == nullptr)
        return;
    switch (event.what) {
    case evMouseDown:
        if (!isWheelEvent(event))
            doSelect(event);
        break;
    case evKeyDown:
        // getAltChar gives 0 for a non-Alt key and findItem returns null for 0, so only Alt
        // letters open the menu here; other keys fall through to hot keys.
        if (findItem(getAltChar(event.keyDown.keyCode))) {
            doSelect(event);
        } else if (TMenuItem *p = hotKey(event.keyDown.keyCode); p && commandEnabled(p->command)) {
            event.what = evCommand;
            event.message.command = p->command;
            event.message.infoPtr = nullptr;
            putEvent(event);
            clearEvent(event);
        }
        break;
    case evCommand:
        if (event.message.command == cmMenu)
            doSelect(event);
        break;
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged && updateMenu(menu))
            drawView();
        break;
    default:
        break;
    }
}

TMenuItem *TMenuView::findHotKey(TMenuItem *p, ushort keyCode)
{
    // The search is depth-first, so a match in a submenu beats a later item in the same list.
    // Disabled items and key code 0 never match.
    for (; p; p = p->next) {
        if (p->name == nullptr)
            continue;
        if (p->command == 0) {
            if (p->subMenu)
                if (TMenuItem *t = findHotKey(p->subMenu->items, keyCode))
                    return t;
        } else if (!p->disabled && p->keyCode != 0 && p->keyCode == keyCode) {
            return p;
        }
    }
    return nullptr;
}

TMenuItem *TMenuView::hotKey(ushort keyCode) { return findHotKey(menu ? menu->items : nullptr, keyCode); }

TMenuView *TMenuView::newSubView(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu)
{
    // Subclasses may override this; execute always asks the top menu.
    return new TMenuBox(bounds, aMenu, aParentMenu);
}

// ----- streaming -----

namespace {
// Each item is preceded by itemFollows, and a list ends with menuEnds.
constexpr uchar itemFollows = 0xFF;
constexpr uchar menuEnds = 0;
// Deeper submenus are taken for a damaged stream.
constexpr int maxMenuDepth = 32;
} // namespace

const char *const TMenuView::name = "TMenuView";

TStreamable *TMenuView::build() { return new TMenuView(streamableInit); }

TMenuView::TMenuView(StreamableInit) : TView(streamableInit) {}

TMenuView::~TMenuView()
{
    if (ownsMenu)
        delete menu;
}

void TMenuView::writeMenu(opstream &os, TMenu *aMenu)
{
    // Each item is written as marker, name, command, disabled, keyCode, helpCtx, then param for a
    // command, or the nested list for a submenu title; a separator has nothing more. readMenu
    // reads the same order.
    for (TMenuItem *item = aMenu ? aMenu->items : nullptr; item; item = item->next) {
        os << itemFollows;
        os.writeString(item->name);
        os << item->command << uchar(item->disabled) << item->keyCode << item->helpCtx;
        if (item->command != 0)
            os.writeString(item->param);
        else if (item->name)
            writeMenu(os, item->subMenu);
    }
    os << menuEnds;
}

TMenu *TMenuView::readMenu(ipstream &is) { return readMenu(is, 0); }

TMenu *TMenuView::readMenu(ipstream &is, int depth)
{
    auto *result = new TMenu;
    TMenuItem **tail = &result->items;
    // Too deep a nesting flags the stream with peInvalidType.
    if (depth > maxMenuDepth)
        is.error(pstream::peInvalidType);
    uchar marker = menuEnds;
    // The comma operator reads the marker, then tests it; a failed stream stops before the read.
    while (!is.fail() && (is >> marker, marker == itemFollows)) {
        char *itemName = is.readString();
        ushort command, keyCode, itemHelpCtx;
        uchar disabled;
        is >> command >> disabled >> keyCode >> itemHelpCtx;
        TMenuItem *item;
        if (command != 0) {
            char *param = is.readString();
            item = new TMenuItem(itemName, command, keyCode, itemHelpCtx, param);
            delete[] param;
        } else if (itemName) {
            item = new TMenuItem(itemName, keyCode, readMenu(is, depth + 1), itemHelpCtx);
        } else {
            item = &newLine();
        }
        delete[] itemName;
        // The stored flag replaces the one the constructor took from the command set.
        item->disabled = disabled != 0;
        *tail = item;
        // tail points at the next pointer to fill, which keeps stream order without walking the
        // list.
        tail = &item->next;
    }
    if (marker != menuEnds)
        is.error(pstream::peInvalidType);
    // A menu that was read starts on its first item.
    result->deflt = result->items;
    return result;
}

void TMenuView::write(opstream &os)
{
    TView::write(os);
    writeMenu(os, menu);
}

void *TMenuView::read(ipstream &is)
{
    TView::read(is);
    menu = readMenu(is);
    // A menu that was read belongs to this view, and the view has no parent; current is cleared as
    // it is between executions.
    ownsMenu = true;
    parentMenu = nullptr;
    current = nullptr;
    return this;
}
