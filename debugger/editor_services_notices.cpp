// The editor's notices on the application's screen: message boxes, the progress
// window of long work, the bell and the busy indicator.
#include "debugger/editor_services.h"

#include "dialogs/progress_window.h"
#include "mainsrc/text/editor_notices.h"
#include "tvision/driver_state.h"
#include "tvision/msg_box.h"
#include "tvision/program.h"
#include "tvision/screen.h"

#include <cstdint>

namespace {

class ScreenNotices : public EditorNotices {
public:
    void messageBox(BoxKind kind, const char *text) override
    {
        if (!TProgram::application)
            return;
        static constexpr ushort kinds[] = {mfWarning, mfError, mfInformation};
        ::messageBox(text, ushort(kinds[kind] | mfOKButton));
    }

    void openProgress(const char *title, uint64_t total) override
    {
        if (!TProgram::application || open)
            return;
        // The window counts in 32 bits: very long totals are counted in larger steps.
        shift = 0;
        while ((total >> shift) > UINT32_MAX)
            ++shift;
        OpenProgressDialog(title, uint32_t(total >> shift), nullptr, nullptr);
        open = true;
    }

    void updateProgress(uint64_t done) override
    {
        if (open)
            UpdateProgressDialog(uint32_t(done >> shift));
    }

    void closeProgress() override
    {
        if (!open)
            return;
        CloseProgressDialog();
        open = false;
    }

    void beep() override { TScreen::ringBell(); }

    bool setBusy(bool busy) override { return TDriverState::setBusy(busy); }

private:
    bool open = false;
    unsigned shift = 0;
};

ScreenNotices screenNotices;

} // namespace

void InstallEditorNotices() { setEditorNotices(&screenNotices); }
