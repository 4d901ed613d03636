#pragma once

#include <functional>
#include <string>

#include "pages/header_band.h"
#include "pages/list_control.h"
#include "pages/wizard_page.h"

namespace orvant {

class HelpRouter;

// What the open page's controls show: the modem-type list, the country list, the note and the
// version text.
struct OpenPageControls {
  ListControl modem_type;
  ListControl country;
  std::string note;
  std::string version_text;
  Rgb version_text_colour;
  Rgb version_background;
  bool operator==(const OpenPageControls&) const = default;
};

// The welcome page: loads a configuration file (the one named on the command line when the
// page is first shown, or one the person picks), takes the country and the modem type (a model
// name, or auto-detection), opens the documentation and shows the program's version.
class OpenPage : public WizardPage {
 public:
  explicit OpenPage(WizardPages& sheet);

  // What the view draws.
  const OpenPageControls& Controls() const { return controls_; }
  // The texts of the two lists as the page last read them. The country text is what a
  // configuration file stores; the modem-type text tells the COM page whether to detect.
  const std::string& CountryText() const { return country_text_; }
  const std::string& ModemTypeText() const { return modem_type_text_; }

  // --- what the first display works from (set before the sheet starts) ---------------------
  // The desktop's locale name, "English_United States.ISO-8859-1": its country is pre-selected.
  void SetLocaleName(std::string locale_name) { locale_name_ = std::move(locale_name); }
  // The configuration file named on the command line, loaded at the first display.
  void SetCommandLineFile(std::string path) { command_line_file_ = std::move(path); }
  // Where the documentation and licence buttons send their help requests.
  void SetHelpRouter(HelpRouter* help) { help_ = help; }
  // What a click on the version text runs (the skin selection); nothing when unset.
  void SetVersionTextClickHandler(std::function<void()> handler) {
    version_text_clicked_ = std::move(handler);
  }

  // Fills the lists, pre-selects the locale's country, shows the version, then loads the
  // command-line file.
  void OnFirstActivation() override;

  // A model chosen by name: the modem has not been read, so detected is cleared.
  void OnModemTypeSelected(const std::string& modem_type_text);
  // The country decides the self-dial retry delay (Australia waits longer between calls).
  void OnCountrySelected(const std::string& country_text);
  // The texts a loaded configuration file names, taken as they stand in the file, and shown
  // in the lists; an empty modem type is "AUTO-DETECT MODEM TYPE". Unlike a choice in the lists
  // this touches neither the model nor the retry delay: the load sets those itself.
  void RestoreTexts(const std::string& country_text, const std::string& modem_type_text);

  // "Open Configuration File": the file dialog, then the chosen file is loaded. Answers
  // whether a file was loaded.
  bool OnOpenConfigurationFile();
  // Makes path the current configuration file and loads it. A path that names no file is
  // reported ("File not found: " and the path) and changes nothing. Answers whether it loaded.
  bool OpenConfigurationFile(const std::string& path);
  // "Run On-line Modem Documentation" and "Software License".
  void OnRunOnlineDocumentation();
  void OnSoftwareLicense();
  // A click on the version text.
  void OnVersionTextClicked();

 protected:
  WizardButtons Buttons() const override { return {false, true, false}; }

 private:
  void FillLists();
  // Selects the page's texts in the lists (the first entry each begins, ignoring case); a list
  // whose entries none begins with keeps its selection, an empty text selects nothing.
  void ShowTexts();
  void PreselectLocaleCountry();
  // Takes both lists' selected texts as the page's texts, once the lists exist.
  void ReadControls();
  // Selects text in the list, as it stands in the list; nothing when it is not there.
  static void SelectEntry(ListControl& list, const std::string& text);

  std::string country_text_;
  std::string modem_type_text_;
  OpenPageControls controls_;
  bool displayed_ = false;
  std::string locale_name_;
  std::string command_line_file_;
  HelpRouter* help_ = nullptr;
  std::function<void()> version_text_clicked_;
};

// Where "Open Configuration File" starts: the current file, else "*.qmx" in the Projects
// folder of the tools installation folder.
std::string OpenDialogInitialName(const std::string& current_file_path,
                                  const std::string& installation_directory);

}  // namespace orvant
