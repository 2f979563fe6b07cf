/*
 * Builds and frees the linked lists behind menus and status lines. Items, chained submenus and
 * status definitions are singly linked through next, and each operator+ walks to the last node and
 * attaches there, so a + b + c keeps its order. A menu deletes its items; an item with command 0
 * deletes its subMenu, any other item its param. An item's disabled flag starts from the command
 * set at the time it is built.
 */
#include "tvision/menu.h"
#include "tvision/view.h"
#include <cstring>

namespace {

// The last node of a list linked through next.
template <class Node> Node *lastOf(Node *node)
{
    // node must not be null. The walk is linear, so every + on a chain makes a full pass over it.
    while (node->next)
        node = node->next;
    return node;
}

// Appends item to the list that starts at head (which may be empty).
template <class Node> void appendTo(Node *&head, Node *item)
{
    if (head == nullptr)
        head = item;
    else
        lastOf(head)->next = item;
}

// Deletes a list linked through next.
template <class Node> void deleteList(Node *&head)
{
    while (head) {
        Node *p = head;
        // head moves on before the delete, so next is never read from freed memory; head ends
        // null, which clears the owner's pointer.
        head = head->next;
        delete p;
    }
}

} // namespace


// disabled comes from the command set at construction; TMenuView::updateMenu keeps it current
// later.
TMenuItem::TMenuItem(const char *aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx, const char *p,
                     TMenuItem *aNext)
    : next(aNext), name(newStr(aName)), command(aCommand), disabled(!TView::commandEnabled(aCommand)),
      keyCode(aKeyCode), helpCtx(aHelpCtx)
{
    param = newStr(p);
}

TMenuItem::TMenuItem(const char *aName, ushort aKeyCode, TMenu *aSubMenu, ushort aHelpCtx, TMenuItem *aNext)
    : next(aNext), name(newStr(aName)), command(0), disabled(false), keyCode(aKeyCode), helpCtx(aHelpCtx)
{
    subMenu = aSubMenu;
}

TMenuItem::~TMenuItem()
{
    delete[] name;
    // command picks the live union member: 0 means subMenu, anything else means param.
    if (command == 0)
        delete subMenu;
    else
        delete[] param;
}

void TMenuItem::append(TMenuItem *aNext)
{
    lastOf(this)->next = aNext;
}

TItemColors::TItemColors(TView &view)
    : normal(view.getColor(0x0301)), select(view.getColor(0x0604)), normDisabled(view.getColor(0x0202)),
      selDisabled(view.getColor(0x0505))
{
}

TSubMenu::TSubMenu(const char *nm, ushort key, ushort helpCtx) : TMenuItem(nm, key, new TMenu, helpCtx) {}

// A separator is an item with a null name; the menu views skip null names when drawing, searching
// and moving.
TMenuItem &newLine() { return *new TMenuItem(nullptr, 0, 0, hcNoContext, nullptr, nullptr); }

TMenu::~TMenu() { deleteList(items); }

TMenuItem &operator+(TMenuItem &i1, TMenuItem &i2)
{
    i1.append(&i2);
    return i1;
}

TSubMenu &operator+(TSubMenu &s, TMenuItem &i)
{
    // Items go to the last submenu chained after s, so s1 + a + s2 + b puts b under s2. The first
    // item added becomes the default.
    TMenu *menu = lastOf(static_cast<TMenuItem *>(&s))->subMenu;
    if (menu->items == nullptr)
        menu->deflt = &i;
    appendTo(menu->items, &i);
    return s;
}

TSubMenu &operator+(TSubMenu &s1, TSubMenu &s2)
{
    s1.append(&s2);
    return s1;
}

TStatusItem::TStatusItem(const char *aText, ushort key, ushort cmd, TStatusItem *aNext)
    : next(aNext), text(newStr(aText)), keyCode(key), command(cmd)
{
}

TStatusItem::~TStatusItem() { delete[] text; }

TStatusDef::TStatusDef(ushort aMin, ushort aMax, TStatusItem *someItems, TStatusDef *aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems)
{
}

TStatusDef::~TStatusDef() { deleteList(items); }

TStatusDef &operator+(TStatusDef &s1, TStatusItem &s2)
{
    // Items go to the last definition, so each definition fills in turn as definitions and items
    // alternate.
    appendTo(lastOf(&s1)->items, &s2);
    return s1;
}

TStatusDef &operator+(TStatusDef &s1, TStatusDef &s2)
{
    // Only the last definition's next is set; any chain already after s2 stays behind it.
    lastOf(&s1)->next = &s2;
    return s1;
}
