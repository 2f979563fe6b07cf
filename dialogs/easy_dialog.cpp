/*
 * Lays out dialogs from size-aware layout objects instead of coordinates. Each TSView wraps one
 * control view or combines two objects as a label, a horizontal group or a vertical group, and
 * computes its width and height from its parts. TSViewCol stores the top-level objects with
 * coordinates or placement codes. buildDialog resolves the codes, sizes the dialog, then places
 * and inserts every view, after which the dialog owns them. Variadic builders collect null-ended
 * argument lists, nest the objects into groups or labelled clusters and give them equal widths.
 */
#include "dialogs/easy_dialog.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "dialogs/dialog_utils.h"
#include "dialogs/easy_dialog_controls.h"
#include "tvision/button.h"
#include "tvision/cluster.h"
#include "tvision/commands.h"
#include "tvision/dialog.h"
#include "tvision/label.h"
#include "tvision/translation.h"
#include "tvision/util.h"

// The defaults are copied when each object is constructed, so changing them affects only objects
// made afterwards.
int TSView::defaultHzSpacing = 1;
int TSView::defaultVeSpacing = 1;

namespace {

// The objects of a null-ended argument list, after the first ones given.
std::vector<TSView *> collect(std::initializer_list<TSView *> first, va_list rest)
{
    std::vector<TSView *> objects(first);
    // Collection stops at the first null argument; the leading objects passed in first are not
    // checked.
    while (TSView *next = va_arg(rest, TSView *))
        objects.push_back(next);
    return objects;
}

int widestOf(const std::vector<TSView *> &objects)
{
    int widest = 0;
    for (TSView *o : objects)
        widest = std::max(widest, o->width);
    return widest;
}

// Nesting goes from the left: (a, b, c) becomes Group(Group(a, b), c). objects must not be empty.
template <class Group>
TSView *nest(int gap, const std::vector<TSView *> &objects)
{
    TSView *group = objects[0];
    for (size_t i = 1; i < objects.size(); ++i)
        group = new Group(group, objects[i], gap);
    return group;
}

// cstrlen counts the translated text without its '~' markers.
int textLength(const char *text) { return cstrlen(TTranslation::translate(text)); }

// Buttons of automatic width from copies of the item texts (a null-ended list), under
// the label.
template <class Cluster>
TSView *labeledCluster(int columns, const char *label, va_list texts)
{
    // last always points at the link to fill next, so the items keep their argument order; an
    // empty list leaves first null.
    TSItem *first = nullptr;
    TSItem **last = &first;
    while (const char *text = va_arg(texts, const char *)) {
        *last = newSItem(TTranslation::translate(text), nullptr);
        last = &(*last)->next;
    }
    return new TSLabel(label, new Cluster(first, -1, columns));
}

} // namespace

// ---- TSView

TSView::TSView() : hzSpacing(defaultHzSpacing), veSpacing(defaultVeSpacing) {}

TSView::~TSView()
{
    // Once placed, the view belongs to the dialog; before that, destroying the object destroys the
    // view.
    if (view && !inserted)
        TObject::destroy(view);
}

// changeBounds sizes the view before insert adds it to the dialog; the object is then counted as
// placed.
void TSView::place(TDialog *dialog, TView *v, int ax, int ay, int w, int h)
{
    v->changeBounds(TRect(ax, ay, ax + w, ay + h));
    dialog->insert(v);
    inserted = true;
}

void TSView::insert(TDialog *dialog) { place(dialog, view, x, y, width, height); }

void TSView::setGrowMode(uchar mode)
{
    if (view)
        view->growMode = mode;
}

// ---- Labels

TSLabel::TSLabel(const char *text, TSView *aObject) : object(aObject), textWidth(textLength(text) + 1)
{
    view = new TLabel(TRect(0, 0, textWidth, 1), TTranslation::translate(text), object->view);
    width = std::max(object->width, textWidth);
    height = object->height + 1;
}

TSLabel::~TSLabel() { delete object; }

void TSLabel::insert(TDialog *dialog)
{
    // The label goes one column left of x, and the object one row below it.
    place(dialog, view, x - 1, y, width, 1);
    object->x = x;
    object->y = y + 1;
    object->insert(dialog);
}

void TSLabel::setWidth(int w)
{
    // Only the labelled object is resized; the text width stays as it is.
    object->setWidth(w);
    width = std::max(object->width, textWidth);
}

void TSLabel::setGrowMode(uchar mode)
{
    TSView::setGrowMode(mode);
    object->setGrowMode(mode);
}

// labelWidth includes the gap, so the object starts gap columns after the text.
TSHzLabel::TSHzLabel(const char *text, TSView *aObject, int gap)
    : object(aObject), labelWidth(textLength(text) + gap)
{
    view = new TLabel(TRect(0, 0, labelWidth, 1), TTranslation::translate(text), object->view);
    width = labelWidth + object->width;
    height = 1;
}

TSHzLabel::~TSHzLabel() { delete object; }

void TSHzLabel::insert(TDialog *dialog)
{
    place(dialog, view, x - 1, y, labelWidth, 1);
    object->x = x + labelWidth;
    object->y = y;
    object->insert(dialog);
}

void TSHzLabel::setWidth(int w)
{
    // w covers the label as well, so the object gets w minus the label part.
    object->setWidth(w - labelWidth);
    width = labelWidth + object->width;
}

void TSHzLabel::setGrowMode(uchar mode)
{
    TSView::setGrowMode(mode);
    object->setGrowMode(mode);
}

// ---- Groups

TSHzGroup::TSHzGroup(TSView *aLeft, TSView *aRight, int aGap) : left(aLeft), right(aRight), gap(aGap)
{
    // The group shares its left part's view, so a label attached to the group links to that view.
    view = left->view;
    width = left->width + gap + right->width;
    height = std::max(left->height, right->height);
}

TSHzGroup::~TSHzGroup()
{
    // Cleared so that the base destructor leaves the shared view to the left part, which destroys
    // it only when it is unplaced.
    view = nullptr;  // the left part's
    delete left;
    delete right;
}

void TSHzGroup::insert(TDialog *dialog)
{
    left->x = x;
    left->y = y;
    left->insert(dialog);
    right->x = x + left->width + gap;
    right->y = y;
    right->insert(dialog);
}

void TSHzGroup::setWidth(int w)
{
    if (w <= width)
        return;
    int extra = w - width;
    // Extra width is split by resizable parts: with extra = 10, 3 parts in all and 1 on the left,
    // leftShare = int(10 / 3.0 * 1 + 0.5) = 3, so the right part gets 7.
    int leftShare = int(double(extra) / resizableCount() * left->resizableCount() + 0.5);
    left->setWidth(left->width + leftShare);
    right->setWidth(right->width + extra - leftShare);
    width = w;
}

// Nested groups add up their parts' counts, so each leaf object counts once.
int TSHzGroup::resizableCount() { return left->resizableCount() + right->resizableCount(); }

void TSHzGroup::setGrowMode(uchar mode)
{
    left->setGrowMode(mode);
    right->setGrowMode(mode);
}

TSVeGroup::TSVeGroup(TSView *aUpper, TSView *aLower, int aGap) : upper(aUpper), lower(aLower), gap(aGap)
{
    view = upper->view;
    width = std::max(upper->width, lower->width);
    height = upper->height + gap + lower->height;
}

TSVeGroup::~TSVeGroup()
{
    view = nullptr;  // the upper part's
    delete upper;
    delete lower;
}

void TSVeGroup::insert(TDialog *dialog)
{
    upper->x = x;
    upper->y = y;
    upper->insert(dialog);
    lower->x = x;
    lower->y = y + upper->height + gap;
    lower->insert(dialog);
}

void TSVeGroup::setWidth(int w)
{
    // Both parts get exactly w, which may also narrow a part.
    width = w;
    upper->setWidth(w);
    lower->setWidth(w);
}

void TSVeGroup::setGrowMode(uchar mode)
{
    upper->setGrowMode(mode);
    lower->setGrowMode(mode);
}

// ---- The collection

TSViewCol::TSViewCol(const char *title)
    : TNSCollection(5, 5), dialog(new TDialog(TRect(1, 1, 1, 1), TTranslation::translate(title)))
{
}

TSViewCol::TSViewCol(TDialog *aDialog) : TNSCollection(5, 5), dialog(aDialog) {}

TSViewCol::~TSViewCol()
{
    // A dialog never built is nobody else's.
    if (!built && dialog)
        TObject::destroy(dialog);
    // freeAll calls freeItem on each item, so the layout objects, and any views never placed, go
    // too.
    freeAll();
}

void TSViewCol::freeItem(void *item)
{
    auto *viewItem = static_cast<TSViewItem *>(item);
    // Reference objects are not deleted here; they belong to their own items or groups.
    delete viewItem->object;
    delete viewItem;
}

void TSViewCol::insert(int ax, int ay, TSView *object, TSView *xReference, TSView *yReference)
{
    // Placement codes stay in x and y until buildDialog resolves them.
    object->x = ax;
    object->y = ay;
    TNSCollection::insert(new TSViewItem{object, xReference, yReference});
}

TDialog *TSViewCol::buildDialog(TGroup *owner)
{
    // The dialog is at least 4 wide, and 14 columns wider than its title; it is at least 2 high.
    built = true;
    int W = std::max({int(dialog->size.x), 4, cstrlen(dialog->title ? dialog->title : "") + 14});
    int H = std::max(int(dialog->size.y), 2);

    // First pass: the relative codes are resolved in insertion order and W and H grow to fit.
    // xCentered, xRight, yCentered and yBottom only reserve room here.
    for (ccIndex i = 0; i < count; ++i) {
        auto *item = static_cast<TSViewItem *>(at(i));
        TSView *o = item->object;
        int right = 0;
        switch (o->x) {
        case xRightOf:
            // For a reference at x = 2 with width 10 and hzSpacing 1, the object goes to x = 13.
            o->x = item->xReference->x + item->xReference->width + o->hzSpacing;
            right = o->x + o->width;
            break;
        case xLeftOf:
            // Left-of positions are clamped at 0 and leave right at 0, so they never widen the
            // dialog.
            o->x = std::max(0, item->xReference->x - o->hzSpacing - o->width);
            break;
        case xColumn2:
            o->x = 2;
            right = o->width + 2;
            break;
        case xCentered:
        case xRight:
            // Centred and right-aligned objects reserve width + 2; with the + 2 below, W is at
            // least width + 4.
            right = o->width + 2;
            break;
        default:
            right = o->x + o->width;
        }
        W = std::max(W, right + 2);

        int bottom = 0;
        switch (o->y) {
        case yRow2:
            o->y = 2;
            bottom = o->height + 2;
            break;
        case yBelow:
            // The reference's y must already be resolved, which holds only when the reference was
            // inserted earlier.
            o->y = item->yReference->y + item->yReference->height + o->veSpacing;
            bottom = o->y + o->height;
            break;
        case yAbove:
            o->y = std::max(0, item->yReference->y - o->veSpacing - o->height);
            break;
        case yBottom:
            // The dialog grows by the object's height plus its spacing: with H = 10, height 2 and
            // veSpacing 1, bottom is 12 and H becomes 13; the second pass then puts the object at
            // y = 13 - 2 - 1 = 10.
            bottom = H + o->height + o->veSpacing - 1;
            break;
        case yRow1:
            o->y = 1;
            bottom = o->height + 1;
            break;
        case yCentered:
            bottom = o->height + 1;
            break;
        default:
            bottom = o->y + o->height;
        }
        H = std::max(H, bottom + 1);
    }

    // The origin is kept; only the size changes.
    dialog->changeBounds(TRect(dialog->origin.x, dialog->origin.y, dialog->origin.x + W, dialog->origin.y + H));

    // Second pass, against the final W and H.
    for (ccIndex i = 0; i < count; ++i) {
        TSView *o = static_cast<TSViewItem *>(at(i))->object;
        if (o->flags & stretchToDialog)
            o->setWidth(o->x < 0 ? W - 4 : W - o->x - 2);
        if (o->x == xRight)
            o->x = std::max(0, W - o->width - 2);
        else if (o->x == xCentered)
            o->x = (W - o->width) / 2;
        if (o->y == yBottom)
            o->y = std::max(0, H - o->height - 1);
        else if (o->y == yCentered)
            o->y = (H - o->height) / 2;
        o->insert(dialog);
    }

    // Moves the focus to a selectable view of the built dialog.
    dialog->selectNext(false);
    if (owner)
        owner->insert(dialog);
    return dialog;
}

TDialog *TSViewCol::buildCenteredDialog(ushort helpContext)
{
    TDialog *d = buildDialog();
    d->options |= ofCenterX | ofCenterY;
    d->helpCtx = helpContext;
    return d;
}

// ---- Builders

TSView *BuildHzGroup(TSView *a, TSView *b, ...)
{
    va_list rest;
    va_start(rest, b);
    TSView *group = nest<TSHzGroup>(1, collect({a, b}, rest));
    va_end(rest);
    return group;
}

TSView *BuildVeGroup(TSView *a, TSView *b, ...)
{
    va_list rest;
    va_start(rest, b);
    TSView *group = nest<TSVeGroup>(1, collect({a, b}, rest));
    va_end(rest);
    return group;
}

TSView *BuildHzGroupSep(int gap, TSView *a, TSView *b, ...)
{
    va_list rest;
    va_start(rest, b);
    TSView *group = nest<TSHzGroup>(gap, collect({a, b}, rest));
    va_end(rest);
    return group;
}

TSView *BuildVeGroupSep(int gap, TSView *a, TSView *b, ...)
{
    va_list rest;
    va_start(rest, b);
    // The flag bit is removed from the gap. Setting the outer group to its own width passes that
    // width down the nested groups to every part, so each one becomes as wide as the widest.
    TSView *group = nest<TSVeGroup>(gap & ~sameWidthParts, collect({a, b}, rest));
    va_end(rest);
    if (gap & sameWidthParts)
        group->setWidth(group->width);
    return group;
}

TSView *BuildLabeledRadioButtons(const char *label, ...)
{
    va_list rest;
    va_start(rest, label);
    TSView *cluster = labeledCluster<TSRadioButtons>(1, label, rest);
    va_end(rest);
    return cluster;
}

TSView *BuildLabeledCheckBoxes(const char *label, ...)
{
    va_list rest;
    va_start(rest, label);
    TSView *cluster = labeledCluster<TSCheckBoxes>(1, label, rest);
    va_end(rest);
    return cluster;
}

TSView *BuildLabeledRadioButtonsCols(int columns, const char *label, ...)
{
    va_list rest;
    va_start(rest, label);
    TSView *cluster = labeledCluster<TSRadioButtons>(columns, label, rest);
    va_end(rest);
    return cluster;
}

TSView *BuildLabeledCheckBoxesCols(int columns, const char *label, ...)
{
    va_list rest;
    va_start(rest, label);
    TSView *cluster = labeledCluster<TSCheckBoxes>(columns, label, rest);
    va_end(rest);
    return cluster;
}

void InsertOKCancelRow(TSViewCol *collection, int gap)
{
    auto *row = new TSHzGroup(new TSButton("O~K~", cmOK, bfDefault), new TSButton("Cancel", cmCancel, bfNormal), gap);
    collection->insert(xCentered, yBottom, row);
}

int MaxWidth(TSView *a, ...)
{
    va_list rest;
    va_start(rest, a);
    int widest = widestOf(collect({a}, rest));
    va_end(rest);
    return widest;
}

void SameWidth(TSView *a, ...)
{
    va_list rest;
    va_start(rest, a);
    std::vector<TSView *> objects = collect({a}, rest);
    va_end(rest);
    int widest = widestOf(objects);
    // A group given the widest width only grows, since TSHzGroup never shrinks.
    for (TSView *o : objects)
        o->setWidth(widest);
}

ushort TSViewCol::exec(void *data, bool centered)
{
    TDialog *d = centered ? buildCenteredDialog(hcNoContext) : buildDialog();
    // Data goes in whenever it is given. RunDialog nulls d for a refused dialog; any other dialog
    // is destroyed here, and because it was built, the collection's destructor leaves it alone.
    ushort command = RunDialog(d, data, data != nullptr);
    if (d)
        TObject::destroy(d);
    return command;
}
