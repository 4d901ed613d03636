#pragma once

#include <string>
#include <vector>

namespace orvant {

// The user's locale as a name of the form language, "_", country, ".", code set, as in
// "English_United States.ISO-8859-1" or "German_Germany.UTF-8": the language and territory
// names the locale gives for itself, and its character set. The "C" and "POSIX" locales, and
// locales that give no language name, are "C". Reads the program's current locale (main has
// called setlocale(LC_ALL, "")) without changing it.
std::string WindowsStyleLocaleName();
// The same for the named POSIX locale (e.g. "de_DE.UTF-8"); "C" when it is not installed.
std::string WindowsStyleLocaleNameFor(const std::string& posix_locale);
// Puts the parts together: language "_" territory "." codeset, leaving out a missing
// territory or codeset; "C" without a language.
std::string ComposeWindowsLocaleName(const std::string& language, const std::string& territory,
                                     const std::string& codeset);

// The country part of such a name: what follows the first "_" and stands before the next ".";
// empty when either separator is missing.
std::string CountryFromLocaleName(const std::string& locale_name);

// The index of the first entry of countries that begins with the country of locale_name,
// ignoring case ("United States" picks "United States of America"), or -1 when the name has
// no country or no entry matches.
int PreselectCountry(const std::vector<std::string>& countries, const std::string& locale_name);

}  // namespace orvant
