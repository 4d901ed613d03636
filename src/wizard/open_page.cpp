/*
 * The welcome page keeps the country and modem-type texts. Choosing in its lists also updates the
 * sheet's identity or retry delay, while RestoreTexts changes the texts alone.
 */
#include "wizard/open_page.h"

#include "config/self_dial_settings.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "wizard/wizard_sheet.h"

namespace orvant {

// Starts on the auto-detect entry, which names no model.
COpenPage::COpenPage(CModemWizardSheet& sheet)
    : WizardPage(sheet, PageId::Open), modem_type_text_(res::Text(ids::kAutoDetectModemType)) {}

void COpenPage::OnModemTypeSelected(const std::string& modem_type_text) {
  sheet_.identity.detected = 0;
  modem_type_text_ = modem_type_text;
  sheet_.identity.model = ModelFromName(modem_type_text_);
}

void COpenPage::OnCountrySelected(const std::string& country_text) {
  country_text_ = country_text;
  // Both the factory defaults and the current self-dial settings take the country's delay.
  const int32_t retry_delay = FactoryRetryDelay(country_text_);
  sheet_.self_dial.factory_defaults.retry_delay = retry_delay;
  sheet_.self_dial.current.retry_delay = retry_delay;
}

void COpenPage::RestoreTexts(const std::string& country_text, const std::string& modem_type_text) {
  country_text_ = country_text;
  modem_type_text_ = modem_type_text;
}

}  // namespace orvant
