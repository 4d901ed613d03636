/*
 * Validates a modem spec, fills in its unset fields and derives facts from the model number.
 * CheckModemSpec returns an empty string for a usable spec, or the message for the first problem
 * found. CompleteModemSpec fills in the revision and the firmware, and VersionText picks the
 * chip's version string.
 */
#include "sim/simulated_modem_spec.h"

#include "wizard/text_format.h"

namespace orvant {

std::string CheckModemSpec(const SimulatedModemSpec& spec) {
  if (spec.model < 1 || spec.model > 5) {
    return FormatText("There is no modem model %d: the family has models 1 to 5.",
                      static_cast<int>(spec.model));
  }
  // An empty revision is judged as kDefaultRevision, the same value CompleteModemSpec fills in, so
  // the check and the completion agree.
  const std::string revision =
      spec.revision.empty() ? std::string(kDefaultRevision) : spec.revision;
  // "Rev 3" is accepted only on models without the 56K chip, that is models 1 to 3.
  const bool chip_revision_known = revision == "Rev 1" || revision == "Rev 2" ||
                                   (revision == "Rev 3" && !Has56kChip(spec.model));
  if (!chip_revision_known) {
    return Has56kChip(spec.model)
               ? FormatText("Model %d comes as \"Rev 1\" or \"Rev 2\", not \"%s\".",
                            static_cast<int>(spec.model), revision.c_str())
               : FormatText("Model %d comes as \"Rev 1\", \"Rev 2\" or \"Rev 3\", not \"%s\".",
                            static_cast<int>(spec.model), revision.c_str());
  }
  if (spec.firmware < 0 || spec.firmware > 0xFFFF) {
    return "A firmware version runs from 0.01 to 255.99.";
  }
  // Zero firmware passes on every model because it stands for unset; CompleteModemSpec replaces it
  // only on models 2 and 3.
  if (spec.firmware != 0 && MicrocontrollerOf(spec.model) == MicrocontrollerKind::None) {
    return FormatText("Model %d has no microcontroller, so it has no firmware version.",
                      static_cast<int>(spec.model));
  }
  return {};
}

SimulatedModemSpec CompleteModemSpec(SimulatedModemSpec spec) {
  if (spec.revision.empty()) {
    spec.revision = kDefaultRevision;
  }
  if (spec.firmware == 0) {
    switch (MicrocontrollerOf(spec.model)) {
      case MicrocontrollerKind::SelfDial:
        spec.firmware = kNewestSelfDialFirmware;
        break;
      case MicrocontrollerKind::Port:
        spec.firmware = kNewestPortFirmware;
        break;
      case MicrocontrollerKind::None:
        break;
    }
  }
  return spec;
}

MicrocontrollerKind MicrocontrollerOf(int32_t model) {
  if (model == 2) {
    return MicrocontrollerKind::SelfDial;
  }
  if (model == 3) {
    return MicrocontrollerKind::Port;
  }
  return MicrocontrollerKind::None;
}

bool Has56kChip(int32_t model) {
  return model == 4 || model == 5;
}

// The revision is compared as stored, with no default. On models 4 and 5 anything but "Rev 1"
// gives the second string; on the others anything but "Rev 1" or "Rev 3", an empty revision
// included, gives the last one.
std::string VersionText(const SimulatedModemSpec& spec) {
  if (Has56kChip(spec.model)) {
    return spec.revision == "Rev 1" ? "MT5634SMI V1.22-ORVANT 56K" : "MT9234SMI V1.28b-ORVANT 56K";
  }
  if (spec.revision == "Rev 1") {
    return "V1.14-ORVANT DM336";
  }
  if (spec.revision == "Rev 3") {
    return "V3.02-ORVANT DM336CX";
  }
  return "V2.06-ORVANT DM336P";
}

}  // namespace orvant
