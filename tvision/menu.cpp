#include "tvision/menu.h"
#include "tvision/view.h"
#include <cstring>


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
    if (command == 0)
        delete subMenu;
    else
        delete[] param;
}

void TMenuItem::append(TMenuItem *aNext)
{
    TMenuItem *p = this;
    while (p->next)
        p = p->next;
    p->next = aNext;
}

TSubMenu::TSubMenu(const char *nm, ushort key, ushort helpCtx) : TMenuItem(nm, key, new TMenu, helpCtx) {}

TMenuItem &newLine() { return *new TMenuItem(nullptr, 0, 0, hcNoContext, nullptr, nullptr); }

TMenu::~TMenu()
{
    while (items) {
        TMenuItem *p = items;
        items = items->next;
        delete p;
    }
}

TMenuItem &operator+(TMenuItem &i1, TMenuItem &i2)
{
    i1.append(&i2);
    return i1;
}

TSubMenu &operator+(TSubMenu &s, TMenuItem &i)
{
    TMenuItem *sub = &s;
    while (sub->next)
        sub = sub->next;
    if (sub->subMenu->items == nullptr) {
        sub->subMenu->items = &i;
        sub->subMenu->deflt = &i;
    } else {
        sub->subMenu->items->append(&i);
    }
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

TStatusDef::~TStatusDef()
{
    while (items) {
        TStatusItem *p = items;
        items = items->next;
        delete p;
    }
}

TStatusDef &operator+(TStatusDef &s1, TStatusItem &s2)
{
    TStatusDef *def = &s1;
    while (def->next)
        def = def->next;
    if (def->items == nullptr) {
        def->items = &s2;
    } else {
        TStatusItem *p = def->items;
        while (p->next)
            p = p->next;
        p->next = &s2;
    }
    return s1;
}

TStatusDef &operator+(TStatusDef &s1, TStatusDef &s2)
{
    TStatusDef *def = &s1;
    while (def->next)
        def = def->next;
    def->next = &s2;
    return s1;
}
