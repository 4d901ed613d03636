#include "pages/open_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "app/help.h"
#include "app/locale_name.h"
#include "app/ui.h"
#include "app/version.h"
#include "file/configuration_file.h"
#include "file/profile_file.h"
#include "model/self_dial_settings.h"
#include "model/text_format.h"
#include "pages/file_preview.h"
#include "pages/wizard_pages.h"
#include "res/countries.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

OpenPage::OpenPage(WizardPages& sheet)
    : WizardPage(sheet), modem_type_text_(res::Text(ids::kAutoDetectModemType)) {
  controls_.note = std::string(msg::kModemTypeNote);
  controls_.version_text = std::string(msg::kVersionInfo);
  controls_.version_text_colour = colours::kYellow;
  controls_.version_background = colours::kDarkBlue;
}

void OpenPage::OnFirstActivation() {
  FillLists();
  displayed_ = true;
  PreselectLocaleCountry();
  controls_.version_text = VersionText();
  if (!command_line_file_.empty()) {
    // The page shows its lists and buttons before a message about the file comes up over it.
    sheet_.SetWizardButtons(Buttons());
    sheet_.NotifyDisplayChanged();
    OpenConfigurationFile(command_line_file_);
  }
}

void OpenPage::FillLists() {
  controls_.modem_type.entries = {res::Text(ids::kAutoDetectModemType)};
  for (int32_t model = GeneralPurpose; model <= Advanced56K; ++model) {
    controls_.modem_type.entries.push_back(ModelDisplayName(model));
  }
  controls_.country.entries = res::CountryList();
  ShowTexts();
}

void OpenPage::ShowTexts() {
  // A file may name a country or model the lists do not hold: the list then keeps what it
  // showed rather than showing nothing.
  controls_.country.SelectByTextOrKeep(country_text_);
  controls_.modem_type.SelectByTextOrKeep(modem_type_text_);
}

void OpenPage::PreselectLocaleCountry() {
  const int index = PreselectCountry(controls_.country.entries, locale_name_);
  // A country the page already holds (from a file loaded earlier) stays.
  if (index < 0 || !country_text_.empty()) {
    return;
  }
  // The list shows the locale's country; the page takes it as chosen, so the country rules
  // (the Australian retry delay, the retry limits) follow what the person sees.
  OnCountrySelected(controls_.country.entries[static_cast<std::size_t>(index)]);
}

void OpenPage::SelectEntry(ListControl& list, const std::string& text) {
  const auto match = std::find(list.entries.begin(), list.entries.end(), text);
  list.selected = match == list.entries.end() ? -1 : static_cast<int>(match - list.entries.begin());
}

void OpenPage::ReadControls() {
  if (!displayed_) {
    return;
  }
  modem_type_text_ = controls_.modem_type.SelectedText();
  country_text_ = controls_.country.SelectedText();
}

void OpenPage::OnModemTypeSelected(const std::string& modem_type_text) {
  sheet_.identity.detected = 0;
  modem_type_text_ = modem_type_text;
  SelectEntry(controls_.modem_type, modem_type_text);
  ReadControls();
  sheet_.identity.model = ModelFromName(modem_type_text_);
}

void OpenPage::OnCountrySelected(const std::string& country_text) {
  country_text_ = country_text;
  SelectEntry(controls_.country, country_text);
  ReadControls();
  const int32_t retry_delay = FactoryRetryDelay(country_text_);
  sheet_.self_dial.factory_defaults.retry_delay = retry_delay;
  sheet_.self_dial.current.retry_delay = retry_delay;
}

void OpenPage::RestoreTexts(const std::string& country_text, const std::string& modem_type_text) {
  country_text_ = country_text;
  // A file that names no model (model 0) leaves the model to a detection, as the list's first
  // entry says; the COM page then detects before going on.
  modem_type_text_ =
      modem_type_text.empty() ? res::Text(ids::kAutoDetectModemType) : modem_type_text;
  ShowTexts();
}

bool OpenPage::OnOpenConfigurationFile() {
  const std::optional<FileChoice> choice = sheet_.ui().ChooseFile(OpenConfigurationRequest(
      OpenDialogInitialName(sheet_.app.current_file_path, sheet_.app.installation_directory)));
  if (!choice) {
    return false;
  }
  return OpenConfigurationFile(choice->path);
}

bool OpenPage::OpenConfigurationFile(const std::string& path) {
  // Something there that is not a readable file (a folder, a named pipe, a file of another
  // user's) is not "not found": the person is told what stands in the way.
  if (const std::optional<std::string> error = ReadabilityProblem(path)) {
    sheet_.ui().ShowError(FormatText(msg::kConfigurationNotOpened, path.c_str(), error->c_str()));
    return false;
  }
  if (!RegularFileExists(path)) {
    sheet_.ui().ShowMessage(std::string(msg::kFileNotFound) + path);
    return false;
  }
  sheet_.app.current_file_path = path;
  LoadConfiguration(sheet_, path);
  return true;
}

void OpenPage::OnRunOnlineDocumentation() {
  if (help_ != nullptr) {
    help_->ShowHelpIndex();
  }
}

void OpenPage::OnSoftwareLicense() {
  if (help_ != nullptr) {
    help_->ShowHelpContext(kSoftwareLicenceHelpContext);
  }
}

void OpenPage::OnVersionTextClicked() {
  if (version_text_clicked_) {
    version_text_clicked_();
  }
}

std::string OpenDialogInitialName(const std::string& current_file_path,
                                  const std::string& installation_directory) {
  if (!current_file_path.empty()) {
    return current_file_path;
  }
  return installation_directory + res::Text(ids::kProjectsFilePattern);
}

}  // namespace orvant
