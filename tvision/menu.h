#pragma once
// Menu and status-line data: item lists built with operator+.
#include "tvision/commands.h"
#include "tvision/ttypes.h"

class TMenu;
class TView;

// The four colour pairs of menu and status-line items (low byte: text, high byte:
// the highlighted letter), taken from a view's palette entries 1 to 6.
struct TItemColors {
    explicit TItemColors(TView &view);
    ushort of(bool disabled, bool selected) const
    {
        return disabled ? (selected ? selDisabled : normDisabled) : (selected ? select : normal);
    }
    ushort normal, select, normDisabled, selDisabled;
};

class TMenuItem {
public:
    // A command item; param is its key text ("F3", "Alt+X"), or null.
    TMenuItem(const char *aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx = hcNoContext,
              const char *param = nullptr, TMenuItem *aNext = nullptr);
    // An item that opens a submenu.
    TMenuItem(const char *aName, ushort aKeyCode, TMenu *aSubMenu, ushort aHelpCtx = hcNoContext,
              TMenuItem *aNext = nullptr);
    ~TMenuItem();
    TMenuItem(const TMenuItem &) = delete;
    TMenuItem &operator=(const TMenuItem &) = delete;

    void append(TMenuItem *aNext);

    TMenuItem *next;
    char *name;  // null for a separator line
    ushort command;
    bool disabled;
    ushort keyCode;
    ushort helpCtx;
    union {
        char *param;
        TMenu *subMenu;
    };
};

// A submenu title to which items are added with +.
class TSubMenu : public TMenuItem {
public:
    TSubMenu(const char *nm, ushort key, ushort helpCtx = hcNoContext);
};

// A separator line.
TMenuItem &newLine();

class TMenu {
public:
    TMenu() = default;
    explicit TMenu(TMenuItem &itemList) : items(&itemList), deflt(&itemList) {}
    TMenu(TMenuItem &itemList, TMenuItem &theDefault) : items(&itemList), deflt(&theDefault) {}
    ~TMenu();
    TMenu(const TMenu &) = delete;
    TMenu &operator=(const TMenu &) = delete;

    TMenuItem *items = nullptr;
    TMenuItem *deflt = nullptr;
};

// Appends i2 to the chain of i1.
TMenuItem &operator+(TMenuItem &i1, TMenuItem &i2);
// Adds an item to the last submenu of the chain of s.
TSubMenu &operator+(TSubMenu &s, TMenuItem &i);
// Appends a submenu to the chain of s1.
TSubMenu &operator+(TSubMenu &s1, TSubMenu &s2);

class TStatusItem {
public:
    TStatusItem(const char *aText, ushort key, ushort cmd, TStatusItem *aNext = nullptr);
    ~TStatusItem();
    TStatusItem(const TStatusItem &) = delete;
    TStatusItem &operator=(const TStatusItem &) = delete;

    TStatusItem *next;
    char *text;  // null: a key without a label
    ushort keyCode;
    ushort command;
};

// The items shown while the help context lies in [min, max].
class TStatusDef {
public:
    TStatusDef(ushort aMin, ushort aMax, TStatusItem *someItems = nullptr, TStatusDef *aNext = nullptr);
    ~TStatusDef();
    TStatusDef(const TStatusDef &) = delete;
    TStatusDef &operator=(const TStatusDef &) = delete;

    TStatusDef *next;
    ushort min;
    ushort max;
    TStatusItem *items;
};

// Appends an item to the last definition of s1.
TStatusDef &operator+(TStatusDef &s1, TStatusItem &s2);
// Appends a definition.
TStatusDef &operator+(TStatusDef &s1, TStatusDef &s2);
