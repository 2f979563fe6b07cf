#pragma once
// The program with desktop commands (tile, cascade) and the hand-over of the terminal.
#include "tvision/program.h"

class TApplication : public TProgram {
public:
    TApplication();

    // Gives the terminal back in its normal mode / takes it again and redraws.
    virtual void suspend();
    virtual void resume();
    void cascade();
    void tile();
    TRect getTileRect();
    void handleEvent(TEvent &event) override;
};
