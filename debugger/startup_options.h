#pragma once
#include <string>
#include <string_view>
#include <vector>

// PELIX's command line: the words of PELIXOPT first, then the command line's words.
// Options come before the program's name; every word after it is an argument of the
// program, options included.

inline constexpr const char *PelixVersionText = "PELIX Version 1.5";

enum class UsageDue {
    no,
    now,         // -h, an unknown option or a missing option argument
    afterBanner, // neither a program name nor -i
};

struct StartupOptions {
    std::string programPath; // the command line's first word, shown in the usage
    std::string programFileName;
    std::vector<std::string> programArgs;
    std::string configFileName; // from -i, or derived from the program's name
    bool configFileGiven = false;

    bool keepFileNameCase = false; // -c
    std::string lfn;               // "y" (-y) or "n" (-n), the last one given
    std::string language;          // -L
    bool numPadUnconverted = false; // -p: the keyboard driver's mode becomes 24
    bool biosKeyboard = false;      // -K
    bool pollMouse = false;         // -M
    bool useDualDisplay = false;    // -D

    UsageDue usage = UsageDue::no;
};

// Where NextArgument reads: what is left of the PELIXOPT text, then argv from argIndex.
struct ArgumentSource {
    std::string_view options;
    int argIndex = 1;
    int argc = 0;
    const char *const *argv = nullptr;
};
// The next word: first from the PELIXOPT text (words separated by any number of
// blanks), then the command line's words from the second on. False at the end.
bool NextArgument(ArgumentSource &source, std::string &word);
// PELIXOPT's words followed by argv[1...], as NextArgument gives them.
std::vector<std::string> CollectOptionWords(const char *pelixopt, int argc, const char *const *argv);

StartupOptions ParseStartupOptions(const std::string &programPath, const std::vector<std::string> &words);

// Both of the above with $PELIXOPT and the real command line.
StartupOptions ReadStartupOptions(int argc, const char *const *argv);

// Puts LFN and LANGUAGE into the environment and sets the start-up flags and the
// keyboard and mouse driver settings as the options say.
void ApplyStartupOptions(const StartupOptions &options);

// The configuration file of a program: its name cut at a '.' of its base name, and ".pxd".
std::string ConfigFileNameFor(const std::string &programFileName);

// The program a configuration file is named after: its name without a final ".pxd".
std::string ProgramNameFor(const std::string &configFileName);

// The texts written to the error stream (translated).
std::string BannerText();
std::string UsageText(const std::string &programPath);

// Gives the terminal back, writes the usage and exits with the status of exit(-1).
[[noreturn]] void ShowUsage(const std::string &programPath);
