#pragma once
// The group of windows between the menu bar and the status line.
#include "tvision/group.h"

class TBackground;

class TDeskInit {
public:
    explicit TDeskInit(TBackground *(*cBackground)(TRect)) : createBackground(cBackground) {}

protected:
    TBackground *(*createBackground)(TRect);
};

class TDeskTop : public TGroup, public virtual TDeskInit {
public:
    explicit TDeskTop(const TRect &bounds);

    // Lays the tileable windows over r, overlapping / side by side.
    void cascade(const TRect &r);
    void tile(const TRect &r);
    virtual void tileError();
    void handleEvent(TEvent &event) override;
    static TBackground *initBackground(TRect r);
    void shutDown() override;

    TBackground *background = nullptr;
    bool tileColumnsFirst = false;

    static char defaultBkgrnd;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TDeskTop(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
