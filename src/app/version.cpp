#include "app/version.h"

// All come from the build: the project version ("V2.11"), the package version ("2.11.0") and
// the build day ("12DEC26").
#ifndef ORVANT_VERSION_TEXT
#error "ORVANT_VERSION_TEXT must be defined by the build"
#endif
#ifndef ORVANT_PACKAGE_VERSION
#error "ORVANT_PACKAGE_VERSION must be defined by the build"
#endif
#ifndef ORVANT_BUILD_DATE
#error "ORVANT_BUILD_DATE must be defined by the build"
#endif

namespace orvant {

std::string VersionText() {
  return ORVANT_VERSION_TEXT " " ORVANT_BUILD_DATE;
}

std::string ProgramVersionText(std::string_view program) {
  return std::string(program) + " " ORVANT_PACKAGE_VERSION " (built " ORVANT_BUILD_DATE ")";
}

}  // namespace orvant
