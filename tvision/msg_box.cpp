#include "tvision/msg_box.h"
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include "tvision/button.h"
#include "tvision/check_boxes.h"
#include "tvision/desktop.h"
#include "tvision/dialog.h"
#include "tvision/input_line.h"
#include "tvision/intl.h"
#include "tvision/label.h"
#include "tvision/message_layout.h"
#include "tvision/program.h"
#include "tvision/regular_file.h"
#include "tvision/static_text.h"

namespace {

std::string vformat(const char *fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(size_t(std::max(n, 0)), '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

// Where boxes are shown: the desktop, or the screen before there is one.
TView *area()
{
    return TProgram::deskTop ? static_cast<TView *>(TProgram::deskTop) : static_cast<TView *>(TProgram::application);
}

// A box of that size centred on the area.
TRect centred(int width, int height)
{
    TRect r(0, 0, width, height);
    if (TView *shownIn = area())
        r.move((shownIn->size.x - width) / 2, (shownIn->size.y - height) / 2);
    return r;
}

// A box grown to the area's size kept inside the area's bounds (the boxes are run on the
// application, where the desktop lies below the menu bar).
TRect insideArea(TRect r)
{
    if (TView *shownIn = area(); shownIn && shownIn->owner) {
        const TRect bounds = shownIn->getBounds();
        r.move(std::max(bounds.a.x - r.a.x, 0), std::max(bounds.a.y - r.a.y, 0));
        r.move(std::min(bounds.b.x - r.b.x, 0), std::min(bounds.b.y - r.b.y, 0));
    }
    return r;
}

// Runs the box on the application where it was placed. A box placed centred stays
// centred when the screen changes size. A checked dontShow box adds mfDontShowAgain.
ushort runModal(TDialog *dialog, const TRect &placed, const TCheckBoxes *dontShow)
{
    TProgram *application = TProgram::application;
    if (!application) {
        TObject::destroy(dialog);
        return cmCancel;
    }
    application->insert(dialog);  // before the flag: insertion would centre it again
    if (placed == centred(placed.b.x - placed.a.x, placed.b.y - placed.a.y))
        dialog->options |= ofCentered;
    ushort result = application->execView(dialog);
    if (dontShow && dontShow->value)
        result |= mfDontShowAgain;
    // Taking the box away deselects it, and a deselected window gives up its window
    // commands: the set execView put back must stay.
    TCommandSet commands;
    TView::getCommands(commands);
    application->remove(dialog);
    TView::setCommands(commands);
    TObject::destroy(dialog);
    return result;
}

} // namespace

ushort messageBoxRect(const TRect &requested, const char *msg, ushort aOptions)
{
    static const char *const titles[] = {"Warning", "Error", "Information", "Confirm"};
    static const char *const buttonNames[] = {"~Y~es", "~N~o", "O~K~", "Cancel"};
    static constexpr ushort commands[] = {cmYes, cmNo, cmOK, cmCancel};

    const bool offerDontShow = aOptions & mfDontShowAgain;
    const TPoint asked = {requested.b.x - requested.a.x, requested.b.y - requested.a.y};
    const TMessageLayout layout = layoutMessage(asked, area() ? area()->size : asked, offerDontShow ? 2 : 0, msg ? msg : "");
    const TRect r = layout.size == asked ? requested : insideArea(centred(layout.size.x, layout.size.y));

    auto *dialog = new TDialog(r, _(titles[aOptions & 0x3]));
    const int textBottom = dialog->size.y - (offerDontShow ? 5 : 3);
    dialog->insert(new TStaticText(TRect(3, 2, dialog->size.x - 2, textBottom), layout.text.c_str()));

    TView *buttons[4];
    int buttonCount = 0;
    int x = -2;
    for (int i = 0; i < 4; ++i) {
        if (aOptions & (0x0100 << i)) {
            auto *button = new TButton(TRect(0, 0, 10, 2), _(buttonNames[i]), commands[i], bfNormal);
            x += button->size.x + 2;
            buttons[buttonCount++] = button;
        }
    }
    x = (dialog->size.x - x) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        dialog->insert(buttons[i]);
        buttons[i]->moveTo(x, dialog->size.y - 3);
        x += buttons[i]->size.x + 2;
    }
    TCheckBoxes *dontShow = nullptr;
    if (offerDontShow) {
        dontShow = new TCheckBoxes(TRect(2, textBottom, dialog->size.x - 2, textBottom + 1),
                                   newSItem(_("~D~on't show this message again"), nullptr));
        dialog->insert(dontShow);
    }
    dialog->selectNext(false);
    return runModal(dialog, r, dontShow);
}

ushort messageBoxRect(const TRect &r, ushort aOptions, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    return messageBoxRect(r, text.c_str(), aOptions);
}

ushort messageBox(const char *msg, ushort aOptions)
{
    return messageBoxRect(centred(40, (aOptions & mfDontShowAgain) ? 11 : 9), msg, aOptions);
}

ushort messageBox(ushort aOptions, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    return messageBox(text.c_str(), aOptions);
}

bool confirmReplace(const char *fileName)
{
    if (!fileName || !RegularFileExists(fileName))
        return true;
    return messageBox(mfConfirmation | mfYesButton | mfNoButton, _("%s already exists. Replace it?"), fileName) ==
           cmYes;
}

ushort inputBox(const char *title, const char *aLabel, char *s, int limit)
{
    return inputBoxRect(centred(60, 8), title, aLabel, s, limit);
}

ushort inputBoxRect(const TRect &bounds, const char *title, const char *aLabel, char *s, int limit)
{
    auto *dialog = new TDialog(bounds, title);
    int labelLength = int(std::strlen(aLabel));
    auto *line = new TInputLine(TRect(4 + labelLength, 2, dialog->size.x - 3, 3), limit);
    dialog->insert(line);
    dialog->insert(new TLabel(TRect(2, 2, 3 + labelLength, 3), aLabel, line));
    TRect r(dialog->size.x - 24, dialog->size.y - 4, dialog->size.x - 14, dialog->size.y - 2);
    dialog->insert(new TButton(r, _("O~K~"), cmOK, bfDefault));
    r.move(12, 0);
    dialog->insert(new TButton(r, _("Cancel"), cmCancel, bfNormal));
    dialog->selectNext(false);

    // The caller's buffer may hold fewer bytes than the line moves: go through a copy.
    std::string text(size_t(line->dataSize()), '\0');
    std::strncpy(text.data(), s, text.size() - 1);
    dialog->setData(text.data());
    ushort result = TProgram::application ? TProgram::application->execView(dialog) : ushort(cmCancel);
    if (result != cmCancel && limit > 0) {
        dialog->getData(text.data());
        std::strncpy(s, text.c_str(), size_t(limit) - 1);
        s[limit - 1] = '\0';
    }
    TObject::destroy(dialog);
    return result;
}
