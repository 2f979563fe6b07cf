#pragma once
// The base of everything shown: a rectangle of an owner group that draws itself,
// handles events and takes part in the command set.
#include <functional>
#include "tvision/command_set.h"
#include "tvision/commands.h"
#include "tvision/draw_buffer.h"
#include "tvision/event.h"
#include "tvision/geometry.h"
#include "tvision/object.h"
#include "tvision/palette.h"
#include "tvision/streamable.h"
#include "tvision/util.h"

// State flags (TView::state).
constexpr ushort sfVisible = 0x001;
constexpr ushort sfCursorVis = 0x002;
constexpr ushort sfCursorIns = 0x004;
constexpr ushort sfShadow = 0x008;
constexpr ushort sfActive = 0x010;
constexpr ushort sfSelected = 0x020;
constexpr ushort sfFocused = 0x040;
constexpr ushort sfDragging = 0x080;
constexpr ushort sfDisabled = 0x100;
constexpr ushort sfModal = 0x200;
constexpr ushort sfDefault = 0x400;
constexpr ushort sfExposed = 0x800;

// Option flags (TView::options).
constexpr ushort ofSelectable = 0x001;
constexpr ushort ofTopSelect = 0x002;
constexpr ushort ofFirstClick = 0x004;
constexpr ushort ofFramed = 0x008;
constexpr ushort ofPreProcess = 0x010;
constexpr ushort ofPostProcess = 0x020;
constexpr ushort ofBuffered = 0x040;
constexpr ushort ofTileable = 0x080;
constexpr ushort ofCenterX = 0x100;
constexpr ushort ofCenterY = 0x200;
constexpr ushort ofCentered = 0x300;
constexpr ushort ofValidate = 0x400;

// Grow modes: which edges follow the owner's lower right corner when it resizes.
constexpr uchar gfGrowLoX = 0x01;
constexpr uchar gfGrowLoY = 0x02;
constexpr uchar gfGrowHiX = 0x04;
constexpr uchar gfGrowHiY = 0x08;
constexpr uchar gfGrowAll = 0x0F;
constexpr uchar gfGrowRel = 0x10;

// Drag modes.
constexpr uchar dmDragMove = 0x01;
constexpr uchar dmDragGrow = 0x02;
constexpr uchar dmLimitLoX = 0x10;
constexpr uchar dmLimitLoY = 0x20;
constexpr uchar dmLimitHiX = 0x40;
constexpr uchar dmLimitHiY = 0x80;
constexpr uchar dmLimitAll = 0xF0;

// Events routed by position and events routed to the focused chain.
constexpr ushort positionalEvents = evMouse;
constexpr ushort focusedEvents = evKeyboard | evPaste | evCommand;

// Shift+Tab as a key code.
constexpr ushort kbShiftTab = kbTab | kbShiftCode;

class TGroup;
class ipstream;
class opstream;

// A turn of the mouse wheel: a mouse-down of button 4 (up) or 5 (down) alone, with no
// mouse-up to follow.
inline bool isWheelEvent(const TEvent &event)
{
    return event.what == evMouseDown && (event.mouse.buttons & (mbButton4 | mbButton5)) &&
           !(event.mouse.buttons & (mbLeftButton | mbRightButton | mbMiddleButton));
}

// A press of a mouse button that is tracked until its release: a mouse-down that is no
// wheel turn.
inline bool isMousePress(const TEvent &event) { return event.what == evMouseDown && !isWheelEvent(event); }

class TView : public TObject, public TStreamable {
public:
    enum phaseType { phFocused, phPreProcess, phPostProcess };
    enum selectMode { normalSelect, enterSelect, leaveSelect };

    explicit TView(const TRect &bounds);
    ~TView() override;
    // Tells the shut-down watchers, hides the view and takes it from its owner.
    void shutDown() override;

    // Functions told about every view that is shut down (a group's subviews first,
    // the group itself last, each while it is still whole), so that code keeping track
    // of views can forget them without placing anything inside them.
    using ShutDownWatcher = void (*)(TView *view);
    static void addShutDownWatcher(ShutDownWatcher watcher);
    static void removeShutDownWatcher(ShutDownWatcher watcher);

    // Geometry.
    virtual void sizeLimits(TPoint &min, TPoint &max);
    TRect getBounds() const;
    TRect getExtent() const;
    TRect getClipRect() const;
    bool mouseInView(TPoint mouse);
    bool containsMouse(TEvent &event);
    void locate(TRect &bounds);
    virtual void dragView(TEvent &event, uchar mode, TRect &limits, TPoint minSize, TPoint maxSize);
    virtual void calcBounds(TRect &bounds, TPoint delta);
    virtual void changeBounds(const TRect &bounds);
    void growTo(int x, int y);
    void moveTo(int x, int y);
    void setBounds(const TRect &bounds);
    TPoint makeGlobal(TPoint source) const;
    TPoint makeLocal(TPoint source) const;

    virtual ushort getHelpCtx();
    virtual bool valid(ushort command);

    // Showing and drawing.
    void hide();
    void show();
    virtual void draw();
    void drawView();
    bool exposed();
    bool focus();
    void drawHide(TView *lastView);
    void drawShow(TView *lastView);
    void drawUnderRect(TRect &r, TView *lastView);
    void drawUnderView(bool doShadow, TView *lastView);

    // Cursor.
    void hideCursor();
    void showCursor();
    void blockCursor();
    void normalCursor();
    virtual void resetCursor();
    void setCursor(int x, int y);
    void drawCursor();

    // Data transfer.
    virtual size_t dataSize();
    virtual void getData(void *rec);
    virtual void setData(void *rec);

    // Events.
    void clearEvent(TEvent &event);
    bool eventAvail();
    virtual void getEvent(TEvent &event);
    virtual void handleEvent(TEvent &event);
    virtual void putEvent(TEvent &event);
    // Waits for a key. Any other event but the mouse's motion, repeats and release ends
    // the wait as well: it is put back to come next, and `event` holds it.
    void keyEvent(TEvent &event);
    // The next step of a mouse tracking: true for a motion or repeat in `mask`. False
    // ends the tracking: `event` is the release (evMouseUp), or whatever else came (a
    // key, a click, a command, an event of any other kind), which is also put back to
    // come next; only a release is the end of a press to act on. A wheel turn is never
    // tracked: it has no release.
    bool mouseEvent(TEvent &event, ushort mask);

    // Commands.
    static bool commandEnabled(ushort command);
    static void disableCommands(TCommandSet &commands);
    static void enableCommands(TCommandSet &commands);
    static void disableCommand(ushort command);
    static void enableCommand(ushort command);
    static void getCommands(TCommandSet &commands);
    static void setCommands(TCommandSet &commands);
    static void setCmdState(TCommandSet &commands, bool enable);

    virtual void endModal(ushort command);
    virtual ushort execute();

    // Colours: getColor maps one palette index per byte of color.
    ushort getColor(ushort color);
    virtual TPalette &getPalette() const;
    virtual uchar mapColor(uchar color);

    bool getState(ushort aState) const;
    void select();
    virtual void setState(ushort aState, bool enable);

    // Z order within the owner.
    TView *nextView();
    TView *prevView();
    TView *prev();
    void makeFirst();
    void putInFrontOf(TView *target);
    TView *TopView();

    // Writing lines of cells (view co-ordinates; clipped, and covered parts are skipped);
    // buf holds TScreenCell cells.
    void writeBuf(int x, int y, int w, int h, const void *buf);
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer &buf);
    void writeChar(int x, int y, char c, uchar color, int count);
    void writeLine(int x, int y, int w, int h, const void *buf);
    void writeLine(int x, int y, int w, int h, const TDrawBuffer &buf);
    void writeStr(int x, int y, const char *str, uchar color);

    TView *next = nullptr;
    TPoint size;
    ushort options = 0;
    ushort eventMask = evMouseDown | evKeyDown | evCommand;
    ushort state = sfVisible;
    TPoint origin;
    TPoint cursor;
    uchar growMode = 0;
    // Where resizes of the owner place the view: calcBounds works from the bounds the
    // view had, and the owner's size, when it was last placed otherwise (inserted, moved,
    // resized), never from bounds an earlier resize limited; so whatever sizes the owner
    // passes through, the view ends where the owner's last size puts it.
    TRect layoutBase;
    TPoint layoutOwnerSize;
    TRect laidOut;
    bool laidOutValid = false;
    uchar dragMode = dmLimitLoY;
    ushort helpCtx = hcNoContext;
    TGroup *owner = nullptr;

    static bool commandSetChanged;
    static TCommandSet curCommandSet;
    static bool showMarkers;
    static uchar errorAttr;
    // The view that runs modally (set by execView), or null.
    static TView *TheTopView;

    static const char *const name;
    static TStreamable *build();

protected:
    // Streaming: the StreamableInit constructors make an empty view for read().
    explicit TView(StreamableInit);
    const char *streamableName() const override;
    void write(opstream &os) override;
    void *read(ipstream &is) override;

    // A sibling in the same owner, written as its place in the owner (0: none). Read
    // inside a group, the reference is settled once the group has read all its
    // subviews, so the peer may come before or after this view; elsewhere, or when the
    // peer is of another class than T, it reads as null.
    void putPeerViewPtr(opstream &os, TView *peer);
    template <class T>
    void getPeerViewPtr(ipstream &is, T *&peer)
    {
        peer = nullptr;
        readPeerReference(is, [&peer](TView *p) { peer = dynamic_cast<T *>(p); });
    }

    // Writes count cells of row y from column x, as seen through the owners.
    void writeCells(int x, int y, int count, const TScreenCell *cells);

private:
    void readPeerReference(ipstream &is, std::function<void(TView *)> settle);
    void moveGrow(TPoint p, TPoint s, TRect &limits, TPoint minSize, TPoint maxSize, uchar mode);
};

// The largest width or height of a view read from a stream; anything beyond is taken
// for a damaged stream.
constexpr int maxStreamedViewSize = 4096;

// Reads one view from the stream. When the stream fails or holds something other than a
// view, whatever was built is destroyed and the result is null.
TView *readView(ipstream &is);

// Size of the shadow of views with sfShadow, and its attribute.
extern TPoint shadowSize;
extern uchar shadowAttr;
