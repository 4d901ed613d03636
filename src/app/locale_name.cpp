/*
 * Turns the C library's locale data into names of the form language_territory.codeset and uses the
 * territory part to preselect a country in a list. Both public name functions read the
 * identification fields of a locale object through nl_langinfo_l: either a copy of the global
 * locale or a newly loaded one. They free that object afterwards, and any step that fails gives
 * "C".
 */
#include "app/locale_name.h"

#include <langinfo.h>
#include <locale.h>

#include <cstddef>

#include "model/text_tools.h"

namespace orvant {
namespace {

std::string LangInfo(nl_item item, locale_t locale) {
  // A null result becomes an empty part; an empty language then makes the whole name "C".
  const char* value = nl_langinfo_l(item, locale);
  return value != nullptr ? std::string(value) : std::string();
}

std::string NameFromLocale(locale_t locale) {
  return ComposeWindowsLocaleName(LangInfo(_NL_IDENTIFICATION_LANGUAGE, locale),
                                  LangInfo(_NL_IDENTIFICATION_TERRITORY, locale),
                                  LangInfo(CODESET, locale));
}

bool IsPlainCLocale(const char* name) {
  return name == nullptr || std::string(name) == "C" || std::string(name) == "POSIX";
}

}  // namespace

std::string ComposeWindowsLocaleName(const std::string& language, const std::string& territory,
                                     const std::string& codeset) {
  if (language.empty()) {
    return "C";
  }
  std::string name = language;
  if (!territory.empty()) {
    name += "_" + territory;
  }
  if (!codeset.empty()) {
    name += "." + codeset;
  }
  return name;
}

std::string WindowsStyleLocaleName() {
  // Querying the name does not change the locale.
  if (IsPlainCLocale(setlocale(LC_IDENTIFICATION, nullptr))) {
    return "C";
  }
  // A private copy of the global locale: nl_langinfo_l on it is safe beside other threads.
  locale_t copy = duplocale(LC_GLOBAL_LOCALE);
  if (copy == static_cast<locale_t>(nullptr)) {
    return "C";
  }
  std::string name = NameFromLocale(copy);
  freelocale(copy);
  return name;
}

std::string WindowsStyleLocaleNameFor(const std::string& posix_locale) {
  if (IsPlainCLocale(posix_locale.c_str())) {
    return "C";
  }
  // Loads every category of the named locale; a name that is not installed makes newlocale fail,
  // which gives "C".
  locale_t locale = newlocale(LC_ALL_MASK, posix_locale.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    return "C";
  }
  std::string name = NameFromLocale(locale);
  freelocale(locale);
  return name;
}

std::string CountryFromLocaleName(const std::string& locale_name) {
  const std::size_t underscore = locale_name.find('_');
  if (underscore == std::string::npos) {
    return std::string();
  }
  const std::size_t dot = locale_name.find('.', underscore + 1);
  if (dot == std::string::npos) {
    return std::string();
  }
  // Example: "English_United States.ISO-8859-1" gives "United States", while "de_DE" has no dot
  // and gives "".
  return locale_name.substr(underscore + 1, dot - underscore - 1);
}

int PreselectCountry(const std::vector<std::string>& countries, const std::string& locale_name) {
  const std::string country = CountryFromLocaleName(locale_name);
  // An empty country ("English_.1252") would begin every entry; it names none of them.
  if (country.empty()) {
    return -1;
  }
  // Entries are tried in order, so the first one that passes the prefix test wins over any later
  // match.
  for (std::size_t i = 0; i < countries.size(); ++i) {
    if (StartsWithIgnoringCase(countries[i], country)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace orvant
