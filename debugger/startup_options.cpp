/*
 * Turns PELIXOPT and the command line into StartupOptions, then acts on them. CollectOptionWords
 * gathers every word through NextArgument, PELIXOPT's words first. ParseStartupOptions runs
 * OptionReader over those words, then decides whether the usage is due and which configuration
 * file to use. ApplyStartupOptions afterwards passes the choices on to the runtime flags, the
 * environment and the driver settings. The banner and usage texts are built here too, and
 * ShowUsage ends the process.
 */
#include "debugger/startup_options.h"

#include "platform/exit_status.h"
#include "platform/internal_error.h"
#include "platform/message_translation.h"
#include "platform/startup_flags.h"
#include "tvision/driver_state.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Only space and tab separate PELIXOPT's words; a newline stays part of a word.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One cursor, next_, is shared by readAll and takeArgument. A word taken as an option's argument
// is used up, so it is never read as an option or as the program's name.
class OptionReader {
public:
    OptionReader(const std::vector<std::string> &words, StartupOptions &options) : words_(words), options_(options) {}

    void readAll()
    {
        // Reading stops at the first word that calls for the usage, and every later word is
        // ignored.
        while (next_ < words_.size() && options_.usage != UsageDue::now) {
            const std::string &word = words_[next_++];
            // Once the program is named, every word goes to its arguments, "-c" included. An empty
            // word goes to readOption, where it calls for the usage.
            if (!options_.programFileName.empty())
                options_.programArgs.push_back(word);
            else if (word.empty() || word.front() == '-')
                readOption(word);
            else
                options_.programFileName = word;
        }
    }

private:
    // The option's argument, the next word whatever it looks like; a missing one asks for
    // the usage.
    bool takeArgument(std::string &into)
    {
        // An option given as the last word, for example "-i", calls for the usage.
        if (next_ >= words_.size()) {
            options_.usage = UsageDue::now;
            return false;
        }
        // Any word is taken: "-L -c" sets the language to "-c".
        into = words_[next_++];
        return true;
    }

    void readOption(const std::string &word)
    {
        // The second character selects the option; the rest of the word is not looked at.
        std::string ignored;
        // "-cxyz" acts as -c; a lone "-" or an empty word gives '\0' and calls for the usage.
        switch (word.size() > 1 ? word[1] : '\0') {
        case 'c': options_.keepFileNameCase = true; break;
        case 'y': options_.lfn = "y"; break;
        case 'n': options_.lfn = "n"; break;
        case 'L': takeArgument(options_.language); break;
        case 'b': break;
        case 'p': options_.numPadUnconverted = true; break;
        // -G's argument is used up and thrown away; -b has no effect.
        case 'G': takeArgument(ignored); break;
        case 'K': options_.biosKeyboard = true; break;
        case 'D': options_.useDualDisplay = true; break;
        case 'i':
            // configFileGiven is set only when the file name is present.
            if (takeArgument(options_.configFileName))
                options_.configFileGiven = true;
            break;
        case 'M': options_.pollMouse = true; break;
        default: options_.usage = UsageDue::now; break; // -h and every unknown option
        }
    }

    const std::vector<std::string> &words_;
    StartupOptions &options_;
    std::size_t next_ = 0;
};

} // namespace

bool NextArgument(ArgumentSource &source, std::string &word)
{
    // A reference to the source's text, so the part consumed here stays consumed in the next call.
    std::string_view &text = source.options;
    // With "  -c   -y", the blanks are skipped: one call gives "-c", the next gives "-y".
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        word.assign(text.substr(0, end));
        text.remove_prefix(end);
        return true;
    }
    // Command-line words are taken whole, even when they hold blanks.
    if (source.argIndex >= source.argc)
        return false;
    word = source.argv[source.argIndex++];
    return true;
}

std::vector<std::string> CollectOptionWords(const char *pelixopt, int argc, const char *const *argv)
{
    // argIndex 1 skips the program's path, and a null PELIXOPT counts as empty.
    ArgumentSource source{pelixopt ? pelixopt : "", 1, argc, argv};
    std::vector<std::string> words;
    std::string word;
    while (NextArgument(source, word))
        words.push_back(word);
    return words;
}

StartupOptions ParseStartupOptions(const std::string &programPath, const std::vector<std::string> &words)
{
    StartupOptions options;
    options.programPath = programPath;
    OptionReader(words, options).readAll();
    // When the usage is due at once, configFileName stays empty.
    if (options.usage == UsageDue::now)
        return options;
    // With neither a program name nor -i, nothing can be loaded, so the usage waits for the
    // banner.
    if (options.programFileName.empty() && !options.configFileGiven)
        options.usage = UsageDue::afterBanner;
    else if (!options.configFileGiven)
        options.configFileName = ConfigFileNameFor(options.programFileName);
    return options;
}

StartupOptions ReadStartupOptions(int argc, const char *const *argv)
{
    // With no argv[0], the usage shows "pelix".
    return ParseStartupOptions(argc > 0 ? argv[0] : "pelix", CollectOptionWords(std::getenv("PELIXOPT"), argc, argv));
}

void ApplyStartupOptions(const StartupOptions &options)
{
    if (options.keepFileNameCase)
        RuntimeStartupFlags().keepFileNameCase = true;
    // With neither -y nor -n, the long-file-name setting is left as it is.
    if (!options.lfn.empty())
        UseLongFileNames(options.lfn == "y");
    // The third argument, 1, overwrites any LANGUAGE already set.
    if (!options.language.empty())
        setenv("LANGUAGE", options.language.c_str(), 1);
    if (options.numPadUnconverted)
        TDriverState::keyboardMode = 24;
    if (options.biosKeyboard) {
        TDriverState::setOption("DOS", "BIOSKey", 1);
        TDriverState::setOption("Linux", "PatchKeys", 0);
    }
    if (options.pollMouse)
        TDriverState::setOption("DOS", "PollMouse", 1);
}

std::string ConfigFileNameFor(const std::string &programFileName)
{
    // With "src.d/prog", baseStart is 6 and the dot at 3 lies before it, so the result is
    // "src.d/prog.pxd". With ".gdbinit", the dot at 0 gives ".gdbinit.pxd". With "a.b.c", only the
    // last dot counts, giving "a.b.pxd".
    std::size_t baseStart = programFileName.rfind('/');
    baseStart = baseStart == std::string::npos ? 0 : baseStart + 1;
    std::size_t dot = programFileName.rfind('.');
    // A '.' in a directory or at the start of a hidden file's name is not an extension.
    bool hasExtension = dot != std::string::npos && dot > baseStart;
    return programFileName.substr(0, hasExtension ? dot : std::string::npos) + ".pxd";
}

std::string ProgramNameFor(const std::string &configFileName)
{
    const std::string_view extension = ".pxd";
    // A name that is just ".pxd" is kept whole, so the program name never comes out empty.
    if (configFileName.size() > extension.size() && configFileName.ends_with(extension))
        return configFileName.substr(0, configFileName.size() - extension.size());
    return configFileName;
}

std::string BannerText()
{
    // snprintf cuts the banner at 255 characters.
    char text[256];
    std::snprintf(text, sizeof text, TranslateText("This is %s. Copyright (c) the PELIX authors\n"), PelixVersionText);
    return text;
}

std::string UsageText(const std::string &programPath)
{
    // Each line is translated on its own, so a translation matches whole lines, spacing included.
    static const char *const optionLines[] = {
        "            -c : show filename exactly (no case conversion)\n",
        "            -y : force to use long filenames (Windows 95)\n",
        "            -n : do not use long filenames (Windows 95)\n",
        "            -L LANGUAGE : use language LANGUAGE\n",
        "            -h : show this help\n",
        "            -b : use BIOS calls for toggle the blinkstate\n",
        "            -p : do not convert the numpad keys\n",
        "            -G num : Use methode <num> for screen swapping\n",
        "            -K : Use the BIOS for keyboard input\n",
        "            -D : Use dual-display debugging\n",
        "            -i INI_FILE : Use INI_FILE as config file\n",
        "            -M : Do not install the mouse handler\n",
    };
    std::string usage = TranslateText("usage: %s [options] exe-file [[arg1 [arg2 ...]]]\n");
    // Only the first "%s" is replaced.
    if (std::size_t slot = usage.find("%s"); slot != std::string::npos)
        usage.replace(slot, 2, programPath);
    usage += TranslateText("options:\n");
    for (const char *line : optionLines)
        usage += TranslateText(line);
    return usage;
}

void ShowUsage(const std::string &programPath)
{
    // The terminal is given back before the usage is written, so the text lands on the normal
    // screen and not under the interface.
    RestoreTerminal();
    std::string usage = UsageText(programPath);
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    std::fflush(stderr);
    std::exit(ExitStatusMinusOne);
}
