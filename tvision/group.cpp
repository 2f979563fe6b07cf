/*
 * Keeps subviews in a singly linked ring reached through last, whose next is the front view, and
 * tracks one current subview changed only through setCurrent. forEach and firstThat walk the ring
 * front to back, while getData and setData walk it back to front. lock and unlock batch the
 * redraws of buffered groups into one drawView. Events go to subviews in three phases for focused
 * events, to the view under the mouse for positional ones, and to all subviews otherwise. Reading
 * a group inserts its subviews in stream order while readingPeers collects their sibling
 * references, which are settled once all are in place.
 */
#include "tvision/group.h"
#include <algorithm>
#include <utility>
#include <vector>
#include "tvision/pstream.h"

TGroup::TGroup(const TRect &bounds) : TView(bounds)
{
    // ofBuffered lets getBuffer keep a cell cache once the group is exposed.
    options |= ofSelectable | ofBuffered;
    clip = getExtent();
    // The group takes every event class so that it can route them on; each subview filters by its
    // own mask.
    eventMask = 0xFFFF;
}

TGroup::~TGroup()
{
    // removeView unlinks without hiding or redrawing, and owner is cleared before delete so p no
    // longer points at this group while it is destroyed.
    while (last) {
        TView *p = last;
        removeView(p);
        p->owner = nullptr;
        delete p;
    }
    freeBuffer();
}

void TGroup::shutDown()
{
    // Hide everything first so that nothing is drawn while the subviews go.
    forEach([](TView *p) { p->hide(); });
    while (last)
        TObject::destroy(last);
    freeBuffer();
    // Every subview is gone, so nothing can be current.
    current = nullptr;
    TView::shutDown();
}

ushort TGroup::execute()
{
    // The outer loop restarts the event loop, with endState cleared, whenever valid rejects the
    // command that ended it; an event still not cleared after handleEvent goes to eventError.
    do {
        endState = 0;
        do {
            TEvent e;
            getEvent(e);
            handleEvent(e);
            if (e.what != evNothing)
                eventError(e);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

ushort TGroup::execView(TView *p)
{
    if (p == nullptr)
        return cmCancel;
    // Options, owner, top view, current and command set are saved here and each is restored after
    // p->execute returns; a view without an owner is inserted only for the duration.
    ushort saveOptions = p->options;
    TGroup *saveOwner = p->owner;
    TView *saveTopView = TheTopView;
    TView *saveCurrent = current;
    TCommandSet saveCommands;
    getCommands(saveCommands);
    TheTopView = p;
    // Cleared while modal so findNext and firstMatch skip p.
    p->options &= ~ofSelectable;
    p->setState(sfModal, true);
    // enterSelect selects and focuses p without deselecting the old current, and leaveSelect later
    // deselects p without selecting it again, so the old current keeps its selected state
    // throughout.
    setCurrent(p, enterSelect);
    if (saveOwner == nullptr)
        insert(p);
    ushort result = p->execute();
    if (saveOwner == nullptr)
        remove(p);
    setCurrent(saveCurrent, leaveSelect);
    p->setState(sfModal, false);
    p->options = saveOptions;
    TheTopView = saveTopView;
    setCommands(saveCommands);
    return result;
}

void TGroup::insert(TView *p) { insertBefore(p, first()); }

void TGroup::insertBefore(TView *p, TView *target)
{
    // Ignores a null view, a view already owned, or a target in another group; a null target puts
    // p at the back.
    if (p == nullptr || p->owner != nullptr || (target && target->owner != this))
        return;
    if (p->options & ofCenterX)
        p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY)
        p->origin.y = (size.y - p->size.y) / 2;
    ushort saveState = p->state;
    // p is linked in while hidden and shown again only if it was visible; it then takes the
    // group's active state.
    p->hide();
    insertView(p, target);
    if (saveState & sfVisible)
        p->show();
    if (state & sfActive)
        p->setState(sfActive, true);
}

// Links without drawing. With a target, p goes after the target's predecessor, that is just before
// the target; when the target is first(), that predecessor is last, so p becomes the new front
// without changing last. Without one, p follows last and becomes last; into an empty ring it links
// to itself.
void TGroup::insertView(TView *p, TView *target)
{
    p->owner = this;
    if (target) {
        target = target->prev();
        p->next = target->next;
        target->next = p;
    } else {
        if (last == nullptr) {
            p->next = p;
        } else {
            p->next = last->next;
            last->next = p;
        }
        last = p;
    }
}

void TGroup::remove(TView *p)
{
    if (p == nullptr || p->owner != this)
        return;
    ushort saveState = p->state;
    // Hidden while linked so that showing it again after removal matches its old visibility.
    p->hide();
    removeView(p);
    p->owner = nullptr;
    p->next = nullptr;
    if (saveState & sfVisible)
        p->show();
}

// Walks from last to find p's predecessor; a view not in the ring is left alone after one lap. A
// sole member empties the ring, a removed last hands that role to its predecessor, and p->next is
// left as it was.
void TGroup::removeView(TView *p)
{
    if (last == nullptr || p == nullptr)
        return;
    TView *before = last;
    while (before->next != p) {
        before = before->next;
        if (before == last)
            return;  // not a subview
    }
    if (p->next == p) {
        last = nullptr;
    } else {
        before->next = p->next;
        if (last == p)
            last = before;
    }
    if (current == p)
        current = nullptr;
}

// The front visible selectable subview, or null when none qualifies.
void TGroup::resetCurrent() { setCurrent(firstMatch(sfVisible, ofSelectable), normalSelect); }

void TGroup::focusView(TView *p, bool enable)
{
    if ((state & sfFocused) && p)
        p->setState(sfFocused, enable);
}

void TGroup::selectView(TView *p, bool enable)
{
    if (p)
        p->setState(sfSelected, enable);
}

void TGroup::setCurrent(TView *p, selectMode mode)
{
    // One change at a time: a change asked for while the views are told of another (a
    // view that shows or hides a selectable sibling as it is selected or deselected) is
    // left to that one, which would otherwise be undone and asked for again without end.
    if (current == p || changingCurrent)
        return;
    changingCurrent = true;
    // Focus goes off before the old view is deselected and on after the new one is selected; lock
    // merges their redraws into one drawView at unlock.
    lock();
    focusView(current, false);
    if (mode != enterSelect)
        selectView(current, false);
    if (mode != leaveSelect)
        selectView(p, true);
    focusView(p, true);
    current = p;
    changingCurrent = false;
    unlock();
}

TView *TGroup::findNext(bool forwards)
{
    if (current == nullptr)
        return nullptr;
    TView *p = current;
    do {
        p = forwards ? p->next : p->prev();
    } while (!(((p->state & (sfVisible | sfDisabled)) == sfVisible) && (p->options & ofSelectable)) && p != current);
    return p != current ? p : nullptr;
}

void TGroup::selectNext(bool forwards)
{
    if (TView *p = findNext(forwards))
        p->select();
}

bool TGroup::focusNext(bool forwards)
{
    TView *p = findNext(forwards);
    // Nothing to move to counts as success; otherwise the result is what focus() reports.
    return p ? p->focus() : true;
}

TView *TGroup::first() const { return last ? last->next : nullptr; }

TView *TGroup::firstMatch(ushort aState, ushort aOptions)
{
    return firstThat([&](TView *p) { return (p->state & aState) == aState && (p->options & aOptions) == aOptions; });
}

// Counts from the front starting at 0; an index past the end gives null and one below 1 gives the
// front view.
TView *TGroup::at(short index)
{
    TView *p = first();
    for (short i = 0; p && i < index; ++i)
        p = p == last ? nullptr : p->next;
    return p;
}

// 0-based place from the front, or -1 when p is not a subview; indexOf(last) + 1 is therefore the
// subview count.
short TGroup::indexOf(TView *p)
{
    short index = 0;
    TView *found = firstThat([&](TView *v) {
        if (v == p)
            return true;
        ++index;
        return false;
    });
    return found ? index : -1;
}

void TGroup::forEach(void (*func)(TView *, void *), void *args)
{
    forEach([&](TView *p) { func(p, args); });
}

void TGroup::forEach(const std::function<void(TView *)> &func)
{
    // The next view is taken before the call, so func may remove or destroy p.
    TView *term = last;
    if (term == nullptr)
        return;
    TView *p = term->next;
    TView *following;
    do {
        following = p->next;
        // Taken before the call because func may change last; the walk also stops when func has
        // emptied the group.
        bool wasLast = p == term;
        func(p);
        if (wasLast || last == nullptr)
            break;
        p = following;
    } while (true);
}

TView *TGroup::firstThat(bool (*func)(TView *, void *), void *args)
{
    return firstThat([&](TView *p) { return func(p, args); });
}

// Front to back, returning the first view func accepts or null; p->next is read after func
// returns, so func must leave p in the ring.
TView *TGroup::firstThat(const std::function<bool(TView *)> &func)
{
    if (last == nullptr)
        return nullptr;
    TView *p = last->next;
    for (;;) {
        if (func(p))
            return p;
        if (p == last)
            return nullptr;
        p = p->next;
    }
}

// Counts only in a buffered group or one already locked, so an unbuffered group draws at once;
// unlock draws when the count falls back to 0.
void TGroup::lock()
{
    if (buffer || lockFlag)
        ++lockFlag;
}

void TGroup::unlock()
{
    if (lockFlag != 0 && --lockFlag == 0)
        drawView();
}

void TGroup::getBuffer()
{
    // Allocates only for an exposed, buffered group of nonzero size without a buffer: 80 by 25
    // gives 2000 cells. freeBuffer releases only a buffer allocated here.
    if ((state & sfExposed) && (options & ofBuffered) && buffer == nullptr && size.x > 0 && size.y > 0) {
        buffer = new TScreenCell[size_t(size.x) * size_t(size.y)];
        ownsBuffer = true;
    }
}

void TGroup::freeBuffer()
{
    if (ownsBuffer) {
        delete[] buffer;
        buffer = nullptr;
        ownsBuffer = false;
    }
}

void TGroup::redraw() { drawSubViews(first(), nullptr); }

// Draws from p toward the back, stopping before bottom or at null.
void TGroup::drawSubViews(TView *p, TView *bottom)
{
    while (p != bottom && p != nullptr) {
        p->drawView();
        p = p->nextView();
    }
}

void TGroup::changeBounds(const TRect &bounds)
{
    // d is the change in size: a width going from 40 to 50 gives d.x 10. A pure move keeps the
    // buffer and only redraws; otherwise the buffer is rebuilt at the new size and each subview
    // recomputes its bounds from d, under one lock.
    TPoint d{(bounds.b.x - bounds.a.x) - size.x, (bounds.b.y - bounds.a.y) - size.y};
    if (d.x == 0 && d.y == 0) {
        setBounds(bounds);
        drawView();
        return;
    }
    freeBuffer();
    setBounds(bounds);
    clip = getExtent();
    getBuffer();
    lock();
    forEach([&](TView *p) {
        TRect r;
        p->calcBounds(r, d);
        p->changeBounds(r);
    });
    unlock();
}

size_t TGroup::dataSize()
{
    size_t total = 0;
    forEach([&](TView *p) { total += p->dataSize(); });
    return total;
}

void TGroup::forEachInInsertionOrder(const std::function<void(TView *)> &func)
{
    // From the back to the front.
    if (last == nullptr)
        return;
    // Back to front, which is the order of insertion because insert places each new view in front.
    TView *p = last;
    do {
        func(p);
        p = p->prev();
    } while (p != last);
}

void TGroup::getData(void *rec)
{
    // The record holds each subview's data packed in insertion order: a 20-byte field inserted
    // before a 2-byte one occupies offsets 0 and 20.
    auto *bytes = static_cast<char *>(rec);
    forEachInInsertionOrder([&](TView *p) {
        p->getData(bytes);
        bytes += p->dataSize();
    });
}

void TGroup::setData(void *rec)
{
    auto *bytes = static_cast<char *>(rec);
    forEachInInsertionOrder([&](TView *p) {
        p->setData(bytes);
        bytes += p->dataSize();
    });
}

void TGroup::draw()
{
    // A group without a buffer tries to get one and fills it by redrawing its subviews with
    // lockFlag raised, then copies the cells out; without a buffer the subviews draw directly,
    // with clip narrowed for that pass and reset afterwards.
    if (buffer == nullptr) {
        getBuffer();
        if (buffer) {
            ++lockFlag;
            redraw();
            --lockFlag;
        }
    }
    if (buffer) {
        writeBuf(0, 0, size.x, size.y, buffer);
    } else {
        clip = getClipRect();
        redraw();
        clip = getExtent();
    }
}

void TGroup::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    // Disabled views get no positional or focused events, pre- and post-process phases reach only
    // views with the matching option, and each view still filters by its eventMask.
    auto deliver = [&](TView *p) {
        if (p == nullptr || ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))))
            return;
        if (phase == phPreProcess && !(p->options & ofPreProcess))
            return;
        if (phase == phPostProcess && !(p->options & ofPostProcess))
            return;
        if (event.what & p->eventMask)
            p->handleEvent(event);
    };
    // Focused events go to ofPreProcess views, then to current, then to ofPostProcess views;
    // positional ones go to the frontmost visible view under the mouse, and any other event
    // reaches every subview.
    if (event.what & focusedEvents) {
        phase = phPreProcess;
        forEach(deliver);
        phase = phFocused;
        deliver(current);
        phase = phPostProcess;
        forEach(deliver);
        // phase is left at phFocused outside focused routing.
        phase = phFocused;
    } else {
        phase = phFocused;
        if (event.what & positionalEvents)
            deliver(firstThat([&](TView *p) { return (p->state & sfVisible) && p->mouseInView(event.mouse.where); }));
        else
            forEach(deliver);
    }
}

void TGroup::endModal(ushort command)
{
    // A modal group stores the command, which ends its execute loop; any other group passes it on
    // to TView.
    if (state & sfModal)
        endState = command;
    else
        TView::endModal(command);
}

void TGroup::eventError(TEvent &event)
{
    // Unhandled events go up the owner chain; at a group without an owner they stop.
    if (owner)
        owner->eventError(event);
}

ushort TGroup::getHelpCtx()
{
    ushort h = hcNoContext;
    if (current)
        h = current->getHelpCtx();
    // The current subview's help context wins; the group's own is the fallback.
    if (h == hcNoContext)
        h = TView::getHelpCtx();
    return h;
}

bool TGroup::valid(ushort command)
{
    // Losing focus asks only the current subview, and only when it has ofValidate; any other
    // command needs every subview to agree, stopping at the first refusal.
    if (command == cmReleasedFocus) {
        if (current && (current->options & ofValidate))
            return current->valid(command);
        return true;
    }
    return firstThat([&](TView *p) { return !p->valid(command); }) == nullptr;
}

void TGroup::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    // Active and dragging reach every subview under one lock, focus reaches only current, and
    // exposure reaches visible subviews, a hidden group also dropping its buffer.
    if (aState & (sfActive | sfDragging)) {
        lock();
        forEach([&](TView *p) { p->setState(aState, enable); });
        unlock();
    }
    if (aState & sfFocused) {
        if (current)
            current->setState(sfFocused, enable);
    }
    if (aState & sfExposed) {
        forEach([&](TView *p) {
            if (p->state & sfVisible)
                p->setState(sfExposed, enable);
        });
        if (!enable)
            freeBuffer();
    }
}

void TGroup::resetCursor()
{
    if (current)
        current->resetCursor();
}

// ----- streaming -----

const char *const TGroup::name = "TGroup";

TStreamable *TGroup::build() { return new TGroup(streamableInit); }

TGroup::TGroup(StreamableInit) : TView(streamableInit)
{
    eventMask = 0xFFFF;
}

// The subviews a group has read so far, and the references to them met on the way;
// they are settled when the group has read them all.
class TGroup::PeerReferences {
public:
    explicit PeerReferences(ushort aCount) : count(aCount) {}

    void add(ushort place, std::function<void(TView *)> settle) { open.emplace_back(place, std::move(settle)); }

    // Hands each reference the subview at its place, or null when that one is missing.
    void settle(TGroup &group)
    {
        // Places are 1-based: with 4 subviews read, a reference to place 5 gets null.
        int have = group.indexOf(group.last) + 1;
        for (auto &[place, settleOne] : open)
            settleOne(place <= have ? group.at(short(place - 1)) : nullptr);
    }

    // The subview count announced in the stream; readPeerReference rejects places beyond it.
    const ushort count;

private:
    std::vector<std::pair<ushort, std::function<void(TView *)>>> open;
};

TGroup::PeerReferences *TGroup::readingPeers = nullptr;

void TView::putPeerViewPtr(opstream &os, TView *peer)
{
    ushort place = 0;
    // The 1-based place of peer among the subviews of the shared owner; 0 for a null peer, no
    // owner, or a peer in another group.
    if (peer && owner && peer->owner == owner)
        place = ushort(owner->indexOf(peer) + 1);
    os << place;
}

void TView::readPeerReference(ipstream &is, std::function<void(TView *)> settle)
{
    ushort place;
    is >> place;
    TGroup::PeerReferences *peers = TGroup::readingPeers;
    // Place 0, or a read outside any group, leaves the reference untouched; otherwise settle is
    // kept until the group has read all its subviews, since the peer may come later in the stream.
    if (is.fail() || place == 0 || peers == nullptr)
        return;
    if (place > peers->count)
        is.error(pstream::peInvalidType);
    else
        peers->add(place, std::move(settle));
}

void TGroup::putSubViewPtr(opstream &os, TView *p)
{
    ushort place = p && p->owner == this ? ushort(indexOf(p) + 1) : 0;
    os << place;
}

TView *TGroup::readSubViewPtr(ipstream &is)
{
    ushort place;
    is >> place;
    if (is.fail() || place == 0)
        return nullptr;
    // A place beyond the subview count marks the stream broken.
    if (place > indexOf(last) + 1) {
        is.error(pstream::peInvalidType);
        return nullptr;
    }
    return at(short(place - 1));
}

void TGroup::write(opstream &os)
{
    TView::write(os);
    // The count goes first, then the subviews, then current's place.
    ushort count = last ? ushort(indexOf(last) + 1) : 0;
    os << count;
    // Front to back; the reader appends each at the back, which keeps the order.
    forEach([&](TView *p) { os << static_cast<TStreamable *>(p); });
    putSubViewPtr(os, current);
}

void *TGroup::read(ipstream &is)
{
    TView::read(is);
    clip = getExtent();
    readSubViews(is);
    TView *selected;
    // current is restored only after all subviews exist, and only from an intact stream.
    getSubViewPtr(is, selected);
    if (selected && !is.fail())
        setCurrent(selected, normalSelect);
    return this;
}

// Each subview must be a view made for this group; anything else marks the stream
// broken. What was read is kept, so that the group can be destroyed as usual.
void TGroup::readSubViews(ipstream &is)
{
    ushort count;
    is >> count;
    PeerReferences peers(count);
    // Saves the collector of an enclosing group, so each nested group collects only its own
    // references; it is restored after the loop.
    PeerReferences *outer = std::exchange(readingPeers, &peers);
    for (ushort i = 0; i < count && !is.fail(); ++i) {
        bool built = false;
        TStreamable *object = is.readObjectPointer(&built);
        auto *view = dynamic_cast<TView *>(object);
        // An object reported as not built by this read is not inserted.
        if (view && built) {
            // Appended at the back without showing or activating, so the order matches the
            // front-to-back order of write.
            insertView(view, nullptr);
        } else {
            if (built)
                delete object;
            is.error(pstream::peInvalidType);
        }
    }
    readingPeers = outer;
    // On a broken stream the collected references are dropped unsettled.
    if (!is.fail())
        peers.settle(*this);
}
