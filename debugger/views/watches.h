#pragma once
// The watch list: expressions evaluated after every debugger command, kept for the
// whole run (the configuration file saves them), and the window that shows them.
#include "debugsupport/base_list_viewer.h"
#include "debugger/views/view_commands.h"
#include "tvision/dialog.h"

#include <string>
#include <vector>


struct WatchEntry {
    char *expression;   // heap strings, owned
    char *value;        // null until the first evaluation
};

class TWatchWindow : public TDialog {
public:
    TWatchWindow(const TRect &bounds, const char *aTitle);
    void shutDown() override;
    void changeBounds(const TRect &bounds) override;
};

class TWatchViewer : public TBaseListViewer {
public:
    TWatchViewer(const TRect &bounds, int aNumCols, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar);

    void handleEvent(TEvent &event) override;
    void getText(char *dest, int item, int maxLen) override;
    // Offers the expression for editing (nothing on the empty last line).
    void selectItem(int item) override;

    void updateValues();
    void addWatch(const char *expression);
    // Appends several watches and evaluates the list once.
    void addWatches(const std::vector<std::string> &expressions);
    void changeWatch(int index, const char *expression);
    void deleteWatch(int index);
    void getExpression(int index, char *buffer, int maxLen);

private:
    WatchEntry *entry(int index);
    void appendEntry(const char *expression);
};

// Where the watch window was last in this run; left -1 until it was opened.
extern TRect watchWindowBounds;
extern TWindow *watchWindow;
extern TWatchViewer *watchViewer;

void OpenWatchWindow();
void AddWatch(const char *expression, bool openWindow);
// Asks for an expression (startText may be null) and adds it to the list.
void AddWatchDialog(const char *startText);
