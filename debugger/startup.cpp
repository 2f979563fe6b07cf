/*
 * Runs the start-up steps that come before the application exists, and builds the messages about
 * the session file. BeginStartup sets the terminal restorer and error handlers before it reads any
 * option, and it returns only when the options did not call for the usage at once.
 * LoadStartupSettings then puts the configuration file over the command line's settings, but only
 * when SessionFileDistrust finds no reason against reading it. The two message builders share one
 * helper that fills the "%s" slots in order.
 */
#include "debugger/startup.h"

#include "debugger/session_file_trust.h"
#include "platform/environment_file.h"
#include "platform/internal_error.h"
#include "platform/message_translation.h"
#include "tvision/screen.h"

#include <cstdio>

StartupOptions BeginStartup(int argc, const char *const *argv)
{
    SetTerminalRestorer([] { TScreen::emergencyRestore(); });
    InstallInternalErrorHandlers();
    LoadEnvironmentSection("pelix");
    SetupMessageTranslation();
    StartupOptions options = ReadStartupOptions(argc, argv);
    // ShowUsage never returns, so a bad option ends the process here, after the terminal restorer
    // was set.
    if (options.usage == UsageDue::now)
        ShowUsage(options.programPath);
    ApplyStartupOptions(options);
    std::string banner = BannerText();
    std::fwrite(banner.data(), 1, banner.size(), stderr);
    return options;
}

ConfigSettings LoadStartupSettings(const StartupOptions &options, std::string *notReadBecause)
{
    ConfigSettings settings;
    settings.programFileName = options.programFileName;
    settings.programArgs = options.programArgs;
    settings.useDualDisplay = options.useDualDisplay ? 1 : 0;
    // An empty reason means the file may be read; any other text skips LoadConfigFile, and the
    // settings keep only the command line's values.
    std::string distrust = SessionFileDistrust(options.configFileName);
    if (distrust.empty())
        LoadConfigFile(options.configFileName, settings);
    // The caller gets an empty string when the file was read.
    if (notReadBecause)
        *notReadBecause = distrust;
    // With only -i given, for example "-i prog.pxd", the program is named "prog".
    if (settings.programFileName.empty())
        settings.programFileName = ProgramNameFor(options.configFileName);
    return settings;
}

namespace {

// Fills the two "%s" of a translated text with the file's name and the reason.
std::string withNameAndReason(const char *format, const std::string &name, const std::string &why)
{
    std::string text = format;
    size_t from = 0;
    // Each search starts after the text just put in. With the name "a%sb", the "%s" inside the
    // name is not filled with the reason.
    for (const std::string *value : {&name, &why}) {
        size_t slot = text.find("%s", from);
        // A format with fewer slots drops the values left over.
        if (slot == std::string::npos)
            break;
        text.replace(slot, 2, *value);
        from = slot + value->size();
    }
    return text;
}

} // namespace

std::string SessionFileNotReadText(const std::string &name, const std::string &why)
{
    return withNameAndReason(TranslateText("The session file %s was not read: %s."), name, why);
}

std::string SessionFileNotSavedText(const std::string &name, const std::string &why)
{
    return withNameAndReason(TranslateText("pelix: the session was not saved to %s, which was not read at start: %s\n"),
                             name, why);
}
