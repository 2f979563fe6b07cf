/*
 * Thin wrappers over gettext that pass over a null domain, directory or text. Binding an
 * application's domain also points the library's domain at the same directory, until the library's
 * domain has been bound by its own name.
 */
#include "tvision/translation.h"
#include <clocale>
#include <cstring>
#include <libintl.h>

namespace {
// Set once the library's domain has been bound by name; from then on, binding other domains leaves
// it where it is.
bool libraryDomainBound = false;
}

void TTranslation::setLocale() { std::setlocale(LC_ALL, ""); }

void TTranslation::bindTextDomain(const char *domain, const char *directory)
{
    if (domain == nullptr || directory == nullptr)
        return;
    bindtextdomain(domain, directory);
    bool isLibrary = std::strcmp(domain, libraryDomain) == 0;
    // For example, binding "app" to /a also binds the library to /a. Binding the library to /b
    // sets the flag, so a later "app2" to /c leaves the library at /b.
    if (isLibrary || !libraryDomainBound) {
        bindtextdomain(libraryDomain, directory);
        libraryDomainBound = isLibrary || libraryDomainBound;
    }
}

void TTranslation::textDomain(const char *domain)
{
    if (domain)
        ::textdomain(domain);
}

const char *TTranslation::translate(const char *text) { return text ? gettext(text) : text; }

const char *TTranslation::libraryText(const char *text) { return text ? dgettext(libraryDomain, text) : text; }
