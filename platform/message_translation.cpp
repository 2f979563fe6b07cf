/*
 * Picks the message catalogue directory and binds the application text domain to it.
 */
#include "platform/message_translation.h"

#include "platform/data_files.h"
#include "tvision/regular_file.h"
#include "tvision/translation.h"

#include <clocale>
#include <cstdlib>

std::string MessageCatalogueDirectory()
{
    // The installed directory is always computed, even when an environment variable wins.
    const std::string installed = InstalledShareDirectory("locale", PELIX_LOCALE_DIR);
    // A LOCALEDIR that is not an existing directory is passed over.
    if (const char *localeDir = std::getenv("LOCALEDIR"); localeDir && IsDirectory(localeDir))
        return localeDir;
    if (const char *djDir = std::getenv("DJDIR")) {
        std::string shared = std::string(djDir) + "/share/locale";
        if (IsDirectory(shared))
            return shared;
    }
    return installed;
}

void SetupMessageTranslation()
{
    TTranslation::setLocale();
    // Numbers read from the engine and from files always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    TTranslation::bindTextDomain(ApplicationTextDomain, MessageCatalogueDirectory().c_str());
    TTranslation::textDomain(ApplicationTextDomain);
}

const char *TranslateText(const char *text) { return TTranslation::translate(text); }
