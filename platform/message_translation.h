#pragma once
#include <string>

// The application's message catalogues belong to the text domain "kelvo".
inline constexpr const char *ApplicationTextDomain = "kelvo";

// Where the catalogues are looked for, in this order: $LOCALEDIR, $DJDIR/share/locale,
// then PELIX's installed locale directory. The first that is a directory is taken; when
// none is, the installed one.
std::string MessageCatalogueDirectory();

// Sets the locale from the environment (numbers excepted) and makes "kelvo", bound to the
// catalogue directory, the current text domain (the library's domain "tvision" is looked
// for in the same directory).
void SetupMessageTranslation();

// The text translated in the current domain, the application's once translation is set
// up (the text itself when there is none).
const char *TranslateText(const char *text);
