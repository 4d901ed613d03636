#pragma once

#include <cstdint>

namespace orvant {

// Whether a configuration page's values have been written to the modem and saved to the file
// since its last edit. Both start set when the sheet is created.
struct PageFlags {
  int32_t written = 1;
  int32_t saved = 1;

  // Every committed edit and every restore of factory values clears both flags of that page.
  void MarkEdited() {
    written = 0;
    saved = 0;
  }
};

// The bookkeeping that every configuration page keeps: the factory values and the values that
// are saved to the file and written to the modem.
template <class Settings>
struct PageRecords : PageFlags {
  Settings factory_defaults{};
  Settings current{};

  // Fills the factory values once, at start-up, and makes them the current values.
  void LoadFactoryDefaults(const Settings& factory) {
    factory_defaults = factory;
    current = factory;
  }
  void RestoreFactoryDefaults() {
    current = factory_defaults;
    MarkEdited();
  }
};

}  // namespace orvant
