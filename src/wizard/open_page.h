#pragma once

#include <string>

#include "wizard/wizard_page.h"

namespace orvant {

// The welcome page: the country and the modem type (a model name, or auto-detection).
class COpenPage : public WizardPage {
 public:
  explicit COpenPage(CModemWizardSheet& sheet);

  const std::string& CountryText() const { return country_text_; }
  const std::string& ModemTypeText() const { return modem_type_text_; }

  // A model chosen by name: the modem has not been read, so detected is cleared.
  void OnModemTypeSelected(const std::string& modem_type_text);
  // The country decides the self-dial retry delay (Australia waits longer between calls).
  void OnCountrySelected(const std::string& country_text);
  // The texts a loaded configuration file names, taken as they stand in the file. Unlike a
  // choice in the lists this touches neither the model nor the retry delay: the load sets
  // those itself.
  void RestoreTexts(const std::string& country_text, const std::string& modem_type_text);

 protected:
  WizardButtons Buttons() const override { return {false, true, false}; }

 private:
  std::string country_text_;
  std::string modem_type_text_;
};

}  // namespace orvant
