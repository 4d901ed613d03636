#pragma once

#include <cstdint>
#include <string_view>

#include "protocol/modem_writes.h"
#include "protocol/write_plan.h"

namespace orvant {

class WizardPages;

// "Write Configuration to the Modem": validates every configuration page (on a failure that
// page is shown with its report and nothing is sent), rebuilds the command slots, runs the
// write of the attached model and, when it succeeded, says so in an OK box. Each model's write
// sets the written flags of the pages it wrote; this function sets none itself. Answers
// whether everything was written.
bool WriteConfigurationToModem(WizardPages& sheet);

// Rebuilds the sheet's command slots from the pages' current configuration and the modem
// identity (see the record form in protocol/build_command_strings.h).
void BuildCommandStrings(WizardPages& sheet);

// The same without the success box, for front ends that report success their own way.
bool ValidateAndWriteConfiguration(WizardPages& sheet);

// The write plan of the sheet as it stands: its modem, COM settings, command slots (as they
// are, not rebuilt) and leased-line and advanced settings.
WritePlan SheetWritePlan(const WizardPages& sheet);

// Runs the write sequence of the sheet's model on the command slots as they are; no
// validation, no success box. Models 0 and unknown models write nothing and answer false.
// The outcome of a write that ran is kept in the sheet (last_write_failed) for the exit
// question.
bool WriteModelConfiguration(WizardPages& sheet);

}  // namespace orvant
