#pragma once
// The common behaviour of the menu bar and menu boxes: running a menu modally with
// keys and mouse, hot keys, and keeping items' disabled flags in step with commands.
#include "tvision/menu.h"
#include "tvision/view.h"

class TMenuView : public TView {
public:
    TMenuView(const TRect &bounds, TMenu *aMenu, TMenuView *aParent = nullptr);
    explicit TMenuView(const TRect &bounds);
    ~TMenuView() override;

    ushort execute() override;
    TMenuItem *findItem(char ch);
    virtual TRect getItemRect(TMenuItem *item);
    ushort getHelpCtx() override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    TMenuItem *hotKey(ushort keyCode);
    virtual TMenuView *newSubView(const TRect &bounds, TMenu *aMenu, TMenuView *aParentMenu);

    TMenuView *parentMenu = nullptr;
    TMenu *menu = nullptr;
    TMenuItem *current = nullptr;

private:
    void trackMouse(TEvent &e, bool &mouseActive);
    void nextItem();
    void prevItem();
    void trackKey(bool findNext);
    bool mouseInOwner(TEvent &e);
    bool mouseInMenus(TEvent &e);
    TMenuView *topMenu();
    bool updateMenu(TMenu *aMenu);
    void doSelect(TEvent &event);
    TMenuItem *findHotKey(TMenuItem *p, ushort keyCode);

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TMenuView(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;

    // A menu as its items, submenus inline; the menu read is new, and owned by the
    // view that read it.
    void writeMenu(opstream &os, TMenu *aMenu);
    TMenu *readMenu(ipstream &is);
    bool ownsMenu = false;

private:
    TMenu *readMenu(ipstream &is, int depth);
};

// The character an Alt key combination stands for ('A'..'Z', '0'..'9', 0xF0 for
// Alt+Space), or 0.
char getAltChar(ushort keyCode);
// The Alt key combination of a character, or 0.
ushort getAltCode(char ch);
