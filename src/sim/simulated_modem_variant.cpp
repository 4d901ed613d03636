/*
 * Checks a simulated modem variant and completes it before a SimulatedModem is built from it, and
 * maps a model number to its microcontroller kind and chip family. CheckModemVariant returns an
 * empty string when the variant is usable, or else a message for the first failed check: model,
 * revision, firmware range, then firmware on a model without a microcontroller.
 * CompleteModemVariant fills in the revision and firmware that were left unset.
 */
#include "sim/simulated_modem_variant.h"

#include "model/text_format.h"

namespace orvant {

std::string CheckModemVariant(const SimulatedModemVariant& variant) {
  if (variant.model < 1 || variant.model > 5) {
    return FormatText("There is no modem model %d: the family has models 1 to 5.",
                      static_cast<int>(variant.model));
  }
  // The revision is checked as it would be after completion, so an empty one is judged as
  // kDefaultRevision.
  const std::string revision =
      variant.revision.empty() ? std::string(kDefaultRevision) : variant.revision;
  // "Rev 1" and "Rev 2" are accepted on every model, and "Rev 3" only on models 1 to 3.
  const bool chip_revision_known = revision == "Rev 1" || revision == "Rev 2" ||
                                   (revision == "Rev 3" && !Has56kChip(variant.model));
  if (!chip_revision_known) {
    return Has56kChip(variant.model)
               ? FormatText("Model %d comes as \"Rev 1\" or \"Rev 2\", not \"%s\".",
                            static_cast<int>(variant.model), revision.c_str())
               : FormatText("Model %d comes as \"Rev 1\", \"Rev 2\" or \"Rev 3\", not \"%s\".",
                            static_cast<int>(variant.model), revision.c_str());
  }
  if (variant.firmware < 0 || variant.firmware > 0xFFFF) {
    return "A firmware version runs from 0.01 to 255.99.";
  }
  // Zero firmware stands for unset and passes here; any other value needs model 2 or 3.
  if (variant.firmware != 0 && MicrocontrollerOf(variant.model) == MicrocontrollerKind::None) {
    return FormatText("Model %d has no microcontroller, so it has no firmware version.",
                      static_cast<int>(variant.model));
  }
  return {};
}

SimulatedModemVariant CompleteModemVariant(SimulatedModemVariant variant) {
  if (variant.revision.empty()) {
    variant.revision = kDefaultRevision;
  }
  // Zero is replaced with the newest firmware of the model's microcontroller. On models 1, 4 and 5
  // it stays zero, which is the only value CheckModemVariant accepts for them.
  if (variant.firmware == 0) {
    switch (MicrocontrollerOf(variant.model)) {
      case MicrocontrollerKind::SelfDial:
        variant.firmware = kNewestSelfDialFirmware;
        break;
      case MicrocontrollerKind::Port:
        variant.firmware = kNewestPortFirmware;
        break;
      case MicrocontrollerKind::None:
        break;
    }
  }
  return variant;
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

// The revision is not defaulted here. An empty revision gives the second string on models 4 and 5,
// and the last one on models 1 to 3.
std::string VersionText(const SimulatedModemVariant& variant) {
  if (Has56kChip(variant.model)) {
    return variant.revision == "Rev 1" ? "MT5634SMI V1.22-ORVANT 56K"
                                       : "MT9234SMI V1.28b-ORVANT 56K";
  }
  if (variant.revision == "Rev 1") {
    return "V1.14-ORVANT DM336";
  }
  if (variant.revision == "Rev 3") {
    return "V3.02-ORVANT DM336CX";
  }
  return "V2.06-ORVANT DM336P";
}

}  // namespace orvant
