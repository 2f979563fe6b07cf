#pragma once
// The bottom line: labelled keys of the current help context. Its keys become
// commands before any other view sees them.
#include "tvision/menu.h"
#include "tvision/view.h"

class TStatusLine : public TView {
public:
    TStatusLine(const TRect &bounds, TStatusDef &aDefs);
    ~TStatusLine() override;

    void draw() override;
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    // A help text shown after the items for a help context ("" by default).
    virtual const char *hint(ushort aHelpCtx);
    // Follows the help context of the modal view.
    void update();

    static const char *hintSeparator;

protected:
    TStatusItem *items = nullptr;
    TStatusDef *defs;

private:
    void drawSelect(TStatusItem *selected);
    void findItems();
    TStatusItem *itemMouseIsIn(TPoint mouse);

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TStatusLine(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
