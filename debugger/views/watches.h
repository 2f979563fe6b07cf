#pragma once
// The watch list: expressions evaluated after every debugger command, kept for the
// whole run in the session's watchExpressions (which the configuration file saves), and
// the window that shows them.
#include "debugsupport/base_list_viewer.h"
#include "debugger/views/view_commands.h"
#include "tvision/dialog.h"


class TWatchWindow : public TDialog {
public:
    TWatchWindow(const TRect &bounds, const char *aTitle);
    void shutDown() override;
    void changeBounds(const TRect &bounds) override;
};

// Shows the entries of watchExpressions, one per line with their last values, and an
// empty last line that stands for no watch.
class TWatchViewer : public TBaseListViewer {
public:
    TWatchViewer(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar);

    void handleEvent(TEvent &event) override;
    void getText(char *dest, int item, int maxLen) override;
    // Offers the expression for editing (nothing on the empty last line).
    void selectItem(int item) override;

    // Follows the list's length and evaluates every watch anew.
    void updateValues();
    // Appends a watch to the list and evaluates the list.
    void addWatch(const char *expression);
    void changeWatch(int index, const char *expression);
    void deleteWatch(int index);
    void getExpression(int index, char *buffer, int maxLen);
};

// Where the watch window was last in this run; left -1 until it was opened.
extern TRect watchWindowBounds;
extern TWindow *watchWindow;
extern TWatchViewer *watchViewer;

void OpenWatchWindow();
void AddWatch(const char *expression, bool openWindow);
// Asks for an expression (startText may be null) and adds it to the list.
void AddWatchDialog(const char *startText);
