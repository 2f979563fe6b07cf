#include "debugger/startup.h"

#include "platform/environment_file.h"
#include "platform/internal_error.h"
#include "platform/message_translation.h"
#include "tvision/screen.h"

#include <cstdio>

StartupOptions BeginStartup(int argc, const char *const *argv)
{
    SetTerminalRestorer([] { TScreen::suspend(); });
    InstallInternalErrorHandlers();
    LoadEnvironmentSection("pelix");
    SetupMessageTranslation();
    StartupOptions options = ReadStartupOptions(argc, argv);
    if (options.usage == UsageDue::now)
        ShowUsage(options.programPath);
    ApplyStartupOptions(options);
    std::string banner = BannerText();
    std::fwrite(banner.data(), 1, banner.size(), stderr);
    return options;
}

ConfigSettings LoadStartupSettings(const StartupOptions &options)
{
    ConfigSettings settings;
    settings.programFileName = options.programFileName;
    settings.programArgs = options.programArgs;
    settings.useDualDisplay = options.useDualDisplay ? 1 : 0;
    LoadConfigFile(options.configFileName, settings);
    if (settings.programFileName.empty())
        settings.programFileName = ProgramNameFor(options.configFileName);
    return settings;
}
