/*
 * Checks the COM page's serial settings against the model and runs detection when the wizard
 * leaves the page. ComSettingsProblems gathers each baud and combination problem it finds into one
 * report text, which is empty when there are none. ValidateComPage shows that text and refuses the
 * page. OnWizardNext runs the detect dialog when the modem type is auto-detect and nothing has
 * been detected yet.
 */
#include "detect/com_page.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/ui.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "wizard/validation_report.h"
#include "wizard/wizard_sheet.h"

namespace orvant {

namespace {

// The baud text as a number; 0 when it is not one.
long BaudValue(const std::string& text) {
  // "9600" gives 9600, while "" and "fast" give 0. "9600x" also gives 9600, because from_chars
  // stops at the first non-digit and only an empty parse is refused.
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end != text.data() ? value : 0;
}

// "8N1" for 8 data bits, "None" parity and 1 stop bit.
std::string Combination(const ComSettings& settings) {
  // Data "8", parity "Even" and stop "2" give "8E2". With an empty parity the letter is left out,
  // so "8" and "1" give "81", which matches no forbidden entry.
  std::string combination = settings.data_bits;
  if (!settings.parity.empty()) {
    combination += settings.parity.front();
  }
  return combination + settings.stop_bits;
}

template <std::size_t N>
bool OneOf(const std::string& combination, const std::array<const char*, N>& forbidden) {
  return std::any_of(forbidden.begin(), forbidden.end(),
                     [&](const char* entry) { return combination == entry; });
}

constexpr std::array<const char*, 7> kSelfDialForbidden = {"8S1", "8S2", "8M1", "8M2",
                                                           "8E2", "8O2", "7N1"};
constexpr std::array<const char*, 4> kForbidden = {"8S1", "8S2", "8M1", "8M2"};

}  // namespace

std::string ComSettingsProblems(const ComSettings& settings, int32_t model) {
  ValidationReport report;
  const long baud = BaudValue(settings.baud_rate);
  // The self-dial and RS485 models need 2400 to 57600 inclusive, and a non-number (0) fails that
  // range too. Other models only need a number, so 115200 fails for self-dial but passes for
  // leased-line.
  const bool microcontroller = model == SelfDialing || model == Rs485Port;
  if (microcontroller && (baud < 2400 || baud > 57600)) {
    report.Add(msg::kComInvalidBaudRate);
  } else if (!microcontroller && baud == 0) {
    report.Add(msg::kComNoBaudRate);
  }
  const std::string combination = Combination(settings);
  // Self-dial checks only its longer list. For the other models, 7N1 is refused only for
  // leased-line and advanced 56K, and only when the combination was not already one of the four
  // shared entries.
  if (model == SelfDialing) {
    if (OneOf(combination, kSelfDialForbidden)) {
      report.Add(msg::kComInvalidCombinationsSelfDial);
    }
  } else if (OneOf(combination, kForbidden)) {
    report.Add(msg::kComInvalidCombinations);
  } else if ((model == LeasedLine || model == Advanced56K) && combination == "7N1") {
    report.Add(msg::kComInvalidCombination7N1);
  }
  return report.Empty() ? std::string() : report.Text();
}

bool CComPage::ValidateComPage() {
  const std::string problems = ComSettingsProblems(sheet_.com.current, sheet_.identity.model);
  if (problems.empty()) {
    return true;
  }
  sheet_.ui().ShowMessage(problems);
  return false;
}

void CComPage::CommitComSettings() {
  sheet_.com.MarkEdited();
}

bool CComPage::OnWizardNext() {
  const bool auto_detect = sheet_.open_page.ModemTypeText() == res::Text(ids::kAutoDetectModemType);
  if (auto_detect && sheet_.identity.detected == 0) {
    sheet_.RunDetectModemDialog();
    // The COM settings are marked edited after the dialog whatever model it found.
    CommitComSettings();
    // When no model came out of detection, the wizard goes back to the Open page and stays off the
    // next page.
    if (sheet_.identity.model == NoModel) {
      sheet_.SetActivePage(PageId::Open);
      return false;
    }
  }
  return true;
}

}  // namespace orvant
