// The library's streamable classes, registered by their stream names.
//
// TView's name is defined here: every view's streamableName() refers to it, so a
// program that links any view links these registrations too, and can read every class
// below by name even when it never names the class itself.
#include "tvision/frame.h"
#include "tvision/group.h"
#include "tvision/indicator.h"
#include "tvision/scroll_bar.h"
#include "tvision/scroller.h"
#include "tvision/view.h"
#include "tvision/window.h"

const char *const TView::name = "TView";

TStreamableClass RView(TView::name, TView::build);
TStreamableClass RGroup(TGroup::name, TGroup::build);
TStreamableClass RWindow(TWindow::name, TWindow::build);
TStreamableClass RFrame(TFrame::name, TFrame::build);
TStreamableClass RScrollBar(TScrollBar::name, TScrollBar::build);
TStreamableClass RScroller(TScroller::name, TScroller::build);
TStreamableClass RIndicator(TIndicator::name, TIndicator::build);
