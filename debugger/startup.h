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
ConfigSettings LoadStartupSettings(const StartupOptions &options);
