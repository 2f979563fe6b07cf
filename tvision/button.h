#pragma once
// A push button: pressing it (click, Space, its hot key, or Enter when it is the
// default) sends its command to the owner, or broadcasts it with bfBroadcast.
#include "tvision/view.h"

// Button flags.
constexpr uchar bfNormal = 0x00;
constexpr uchar bfDefault = 0x01;
constexpr uchar bfLeftJust = 0x02;
constexpr uchar bfBroadcast = 0x04;
constexpr uchar bfGrabFocus = 0x08;

// A button with a callback calls it on press instead of sending its command; the
// callback answers btcbEndModal to end the modal view with the command, or btcbGoOn
// to keep it running.
using TButtonCallBack = int (*)(unsigned command, void *data);
constexpr int btcbGoOn = 0;
constexpr int btcbEndModal = 1;

class TButton : public TView {
public:
    TButton(const TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags);
    TButton(const TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags, TButtonCallBack aCallBack,
            void *aData = nullptr);
    ~TButton() override;

    void draw() override;
    void drawState(bool down);
    TPalette &getPalette() const override;
    void handleEvent(TEvent &event) override;
    // A non-default button takes the default role while it has the focus.
    void makeDefault(bool enable);
    virtual void press();
    void setState(ushort aState, bool enable) override;

    char *title = nullptr;  // owned copy
    ushort command;
    uchar flags;
    // Whether Enter (the cmDefault broadcast) presses this button now.
    bool amDefault;

    // A null callback makes the button send its command again.
    void setCallBack(TButtonCallBack aCallBack, void *aData = nullptr);
    TButtonCallBack callBack = nullptr;
    void *callBackData = nullptr;

private:
    void drawTitle(TDrawBuffer &b, int s, int i, ushort cButton, bool down);

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TButton(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
