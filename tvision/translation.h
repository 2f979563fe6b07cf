#pragma once
// Message translation through gettext. The library's own texts live in the domain
// "tvision"; the application selects its own domain for its texts.

class TTranslation {
public:
    static constexpr const char *libraryDomain = "tvision";

    // Sets the locale from the environment (all categories).
    static void setLocale();
    // Where the catalogues of domain lie; the library's domain is looked up in the
    // same directory unless it was bound on its own.
    static void bindTextDomain(const char *domain, const char *directory);
    // Makes domain the current one (used by translate).
    static void textDomain(const char *domain);
    // The text in the current domain / in the library's domain; the text itself when
    // there is no translation.
    static const char *translate(const char *text);
    static const char *libraryText(const char *text);
};
