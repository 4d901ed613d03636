/*
 * Holds the wizard's shared sheet: the page objects, each configuration page's current values with
 * their written and saved flags, the modem identity and the hooks the view installs.
 * Configurations leave through CurrentConfiguration for saving. They come in through
 * ApplyConfiguration after loading, which also resets the flags and the detection. A validation
 * problem is shown through the UI and remembers one field, which TakeFieldToFocus hands to the
 * view once.
 */
#include "pages/wizard_pages.h"

#include <optional>
#include <utility>

#include "app/ui.h"
#include "file/configuration_file.h"
#include "file/profile_file.h"
#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {

WizardPages::WizardPages(Ui& ui, Clock& clock, LineProvider& lines)
    : open_page(*this),
      com_page(*this),
      self_dial_page(*this),
      rs485_page(*this),
      leased_line_page(*this),
      advanced_page(*this),
      general_modem_page(*this),
      write_page(*this),
      ui_(ui),
      job_ui_(ui),
      clock_(clock),
      lines_(lines) {}

// Each settings group is given a default-constructed settings struct as its factory values.
void WizardPages::LoadFactoryDefaults() {
  com.LoadFactoryDefaults(ComSettings{});
  modem.LoadFactoryDefaults(ModemSettings{});
  self_dial.LoadFactoryDefaults(SelfDialSettings{});
  rs485.LoadFactoryDefaults(Rs485Settings{});
  leased_line.LoadFactoryDefaults(LeasedLineSettings{});
  advanced.LoadFactoryDefaults(AdvancedSettings{});
}

PageFlags& WizardPages::Flags(ConfigPageId page) {
  switch (page) {
    case ConfigPageId::Com:
      return com;
    case ConfigPageId::GeneralModem:
      return modem;
    case ConfigPageId::SelfDial:
      return self_dial;
    case ConfigPageId::Rs485:
      return rs485;
    case ConfigPageId::LeasedLine:
      return leased_line;
    case ConfigPageId::Advanced:
      return advanced;
  }
  // Reached only for a value outside the enumeration; it falls back to the COM page's flags so
  // that a reference is always returned.
  return com;
}

// Saving marks every page in kValidationOrder as saved and leaves the written flags as they were.
void WizardPages::OnConfigurationSaved() {
  for (ConfigPageId page : kValidationOrder) {
    Flags(page).saved = 1;
  }
}

// A loaded file counts as saved but not yet written to any modem, and any earlier detection no
// longer applies.
void WizardPages::OnConfigurationLoaded() {
  for (ConfigPageId page : kValidationOrder) {
    Flags(page).written = 0;
    Flags(page).saved = 1;
  }
  identity.detected = 0;
}

Configuration WizardPages::CurrentConfiguration() const {
  Configuration config;
  config.modem_type = ModelDisplayName(identity.model);
  config.description = app.description;
  config.country = open_page.CountryText();
  config.com = com.current;
  config.modem = modem.current;
  config.self_dial = self_dial.current;
  config.rs485 = rs485.current;
  config.leased_line = leased_line.current;
  config.advanced = advanced.current;
  return config;
}

Configuration WizardPages::FactoryConfiguration() const {
  Configuration config;
  config.com = com.factory_defaults;
  config.modem = modem.factory_defaults;
  config.self_dial = self_dial.factory_defaults;
  config.rs485 = rs485.factory_defaults;
  config.leased_line = leased_line.factory_defaults;
  config.advanced = advanced.factory_defaults;
  return config;
}

void WizardPages::ApplyConfiguration(const Configuration& config) {
  app.description = config.description;
  open_page.RestoreTexts(config.country, config.modem_type);
  com.current = config.com;
  modem.current = config.modem;
  self_dial.current = config.self_dial;
  rs485.current = config.rs485;
  leased_line.current = config.leased_line;
  advanced.current = config.advanced;
  // Detection is cleared first and the model is then taken from the file's type name, so the
  // file's model decides which pages apply until the next detection.
  OnConfigurationLoaded();
  identity.model = ModelFromName(config.modem_type);
  NotifyDisplayChanged();
}

// Each hook is optional; without one installed, the call does nothing.
void WizardPages::RunDetectModemDialog() {
  if (run_detect_dialog_) {
    run_detect_dialog_();
  }
}

void WizardPages::RunTerminalDialog() {
  if (run_terminal_dialog_) {
    run_terminal_dialog_();
  }
}

void WizardPages::NotifyDisplayChanged() {
  if (display_changed_) {
    display_changed_();
  }
}

bool WizardPages::PassOrReport(const ValidationReport& report) {
  if (report.Empty()) {
    return true;
  }
  ui_.ShowMessage(report.Text());
  // Only the report's first field is kept for focus, although every problem is shown in the
  // message.
  field_to_focus_ = report.FirstField();
  return false;
}

void WizardPages::ReportFieldProblem(SettingsField field, const std::string& message) {
  ui_.ShowMessage(message);
  field_to_focus_ = field;
}

// Hands the field over once: a second call returns nothing until another problem is reported.
std::optional<SettingsField> WizardPages::TakeFieldToFocus() {
  return std::exchange(field_to_focus_, std::nullopt);
}

// Only a successful file write marks the pages saved; a failure shows the path with the error text
// and leaves the flags unchanged.
bool SaveConfiguration(WizardPages& sheet, const std::string& path) {
  if (const std::optional<std::string> error =
          SaveConfigurationFile(path, sheet.CurrentConfiguration())) {
    sheet.ui().ShowError(FormatText(msg::kConfigurationNotSaved, path.c_str(), error->c_str()));
    return false;
  }
  sheet.OnConfigurationSaved();
  return true;
}

void LoadConfiguration(WizardPages& sheet, const std::string& path) {
  // A key the file lacks takes the factory value, and the retry delay's follows the country
  // chosen in the window. Where none has been chosen (the command-line tool has no country
  // list), the file's own country is taken as the chosen one.
  if (sheet.open_page.CountryText().empty()) {
    // Reads the country key from the file's modem settings section, giving an empty text when it
    // is absent.
    const std::string country =
        ReadProfileString(path, std::string(qmx::kModemSettings), std::string(qmx::kCountry), "",
                          qmx::kValueBufferSize);
    if (!country.empty()) {
      sheet.open_page.OnCountrySelected(country);
    }
  }
  // The factory configuration supplies every key the file lacks before the result replaces the
  // sheet's values.
  sheet.ApplyConfiguration(LoadConfigurationFile(path, sheet.FactoryConfiguration()));
}

}  // namespace orvant
