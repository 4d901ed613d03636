#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/advanced_settings.h"
#include "model/com_settings.h"
#include "model/configuration.h"
#include "model/leased_line_settings.h"
#include "model/modem_model.h"
#include "model/modem_settings.h"
#include "model/rs485_settings.h"
#include "model/self_dial_settings.h"
#include "protocol/validation_report.h"

namespace orvant {

// The rules a configuration follows before it is written: what the pages tidy in the records
// (a choice the modem does not offer gives way) and what they check (a value the modem cannot
// take stops the write). The pages apply them as the person edits; the write plan applies them
// to a configuration loaded from a file.

// --- the limits of the self-dial settings ----------------------------------------------------
// Delays are stored in tenths of a second; the page shows seconds (10 tenths each) and the
// retry delay in minutes (600 tenths each).
namespace self_dial_limits {
inline constexpr int32_t kPhoneMaxLength = 32;
inline constexpr int32_t kPhoneMaxLengthRev3 = 31;
inline constexpr int32_t kMessageMaxLength = 32;
inline constexpr int64_t kTenthsPerSecond = 10;
inline constexpr int64_t kTenthsPerMinute = 600;
inline constexpr int32_t kDelayMin = 10;     // 1.0 s
inline constexpr int32_t kDelayMax = 65535;  // 6553.5 s
inline constexpr int32_t kCountMin = 1;
inline constexpr int32_t kCountMax = 255;
inline constexpr int32_t kRetryCountMin = 0;
// Until a committed edit on the self-dial page, "no retries" is not taken.
inline constexpr int32_t kRetryCountMinBeforeAnEdit = 1;
inline constexpr int32_t kRetryDelayMin = 600;            // 1.0 min
inline constexpr int32_t kRetryDelayMax = 60000;          // 100.0 min
inline constexpr int32_t kRetryDelayMinAustralia = 9000;  // 15.0 min
inline constexpr int32_t kRetryCountMaxNorthAmerica = 14;
inline constexpr int32_t kRetryCountMaxAustralia = 2;
}  // namespace self_dial_limits

// Whether the modem is of revision 3 ("Rev 3" in any letter case).
bool IsRevision3(const ModemIdentity& identity);

// --- choices the general modem page offers ---------------------------------------------------

// The baud rates the COM page offers to a model, as string ids in list order.
const std::vector<int>& ComBaudRateIds(int32_t model);

// The flow controls for this model: "None" (not on the leased-line and advanced 56K modems),
// hardware, software.
std::vector<std::string> FlowControlChoices(int32_t model);
// The modem-to-modem speeds: 300 to 33600; an advanced 56K modem other than version 1.28b also
// gets 36000 to 56000 (38400 is a line speed only).
std::vector<std::string> SpeedChoices(const ModemIdentity& identity);

// --- tidy rules --------------------------------------------------------------------------------

// The general modem settings as the page shows them for this modem: a flow control the model
// does not offer gives way to its first one; the port microcontroller of an RS485/RS422 modem
// needs the echo on (two-wire RS485) or off (four-wire RS422) and no flow control while its port
// is in use; a speed the model does not offer becomes "9600".
void TidyModemSettings(ModemSettings& modem, const ModemIdentity& identity,
                       const Rs485Settings& rs485);

// The self-dial settings as the page shows them: no second number without a first, "First
// Number Only" without a second number, one resend without an acknowledgement.
void TidySelfDialSettings(SelfDialSettings& self_dial);

// A general-purpose modem carries at most 33600: a higher fixed or highest auto-detect speed
// becomes "9600" (the check below reports it).
void ResetSpeedsAboveGeneralPurposeLimit(ModemSettings& modem, const ModemIdentity& identity);

// The whole configuration as the pages leave it for a write: the general modem settings, and
// on a self-dialing modem the self-dial settings.
void TidyConfiguration(Configuration& config, const ModemIdentity& identity);

// --- checks ------------------------------------------------------------------------------------
// Each answers the report the page shows ("The following errors were found:" and one line per
// problem, each with the setting it concerns); an empty report when the settings are fine.

ValidationReport ComSettingsProblems(const ComSettings& settings, int32_t model);
ValidationReport ModemSettingsProblems(const ModemSettings& modem,
                                       const SelfDialSettings& self_dial,
                                       const ModemIdentity& identity);
// With the retry rules of this country; always fine for models other than 2.
ValidationReport SelfDialSettingsProblems(const SelfDialSettings& settings,
                                          const ModemIdentity& identity,
                                          const std::string& country);
// Always fine for models other than 4.
ValidationReport LeasedLineSettingsProblems(const LeasedLineSettings& settings, int32_t model);
// Always fine for models other than 5.
ValidationReport AdvancedSettingsProblems(const AdvancedSettings& settings, int32_t model);

// The report of the first page whose checks fail, in the wizard's order (COM, general modem,
// self-dial, RS485/RS422, leased line, advanced); empty when every page passes.
ValidationReport ConfigurationProblems(const Configuration& config, const ModemIdentity& identity);

}  // namespace orvant
