#pragma once
#include "debugger/config_file.h"
#include "debugger/startup_options.h"

// What main does before and after it creates the application, up to the loading of the
// program into the engine.

// Installs the internal-error handlers (they and the usage give the screen back through
// TScreen::suspend), loads the environment file's "pelix" section, sets
// up message translation, reads and applies the options and writes the banner. Bad
// options show the usage and exit here; a missing program name leaves `usage` as
// UsageDue::afterBanner for main to show once syntax highlighting is set up.
StartupOptions BeginStartup(int argc, const char *const *argv);

// The settings the session starts with: the command line's, then the configuration
// file's over them. A program still unnamed is named after the configuration file.
// A file that another user may have written is not read (SessionFileDistrust): then
// `notReadBecause` gets the reason.
ConfigSettings LoadStartupSettings(const StartupOptions &options, std::string *notReadBecause = nullptr);

// The box that tells why the session file was not read, and the line that tells at exit
// why it was not written over either.
std::string SessionFileNotReadText(const std::string &name, const std::string &why);
std::string SessionFileNotSavedText(const std::string &name, const std::string &why);
