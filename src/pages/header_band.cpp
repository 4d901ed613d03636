/*
 * Builds the header band's text and colours from the modem identity. An undetected modem gets a
 * fixed white-on-red message. Otherwise one completeness check picks both the colours and, for
 * models 2 to 5, the wording. Incomplete identities show black on light yellow, complete ones
 * yellow on dark blue.
 */
#include "pages/header_band.h"

#include "model/modem_model.h"
#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {

std::string FirmwareText(int32_t firmware) {
  // Zero means the firmware was never read, so it yields no text rather than a zero version.
  if (firmware == 0) {
    return {};
  }
  // High byte then low byte: 0x0106 passes 1 and 6 to the format.
  return FormatText(msg::kFirmwareVersionFormat, (firmware >> 8) & 0xFF, firmware & 0xFF);
}

namespace {

// A model 2 or 3 carries a microcontroller whose firmware must be known; models 4 and 5 only
// need their revision.
bool IsIncomplete(const ModemIdentity& identity) {
  // An empty revision counts as incomplete for every model, the general-purpose one included.
  if (identity.revision.empty()) {
    return true;
  }
  return identity.firmware == 0 && (identity.model == SelfDialing || identity.model == Rs485Port);
}

std::string DetectedText(const ModemIdentity& identity, bool incomplete) {
  const std::string name = ModelDisplayName(identity.model);
  switch (identity.model) {
    case GeneralPurpose:
      return FormatText(msg::kHeaderBandNameRevision, name.c_str(), identity.revision.c_str());
    case SelfDialing:
    case Rs485Port:
      if (incomplete) {
        return FormatText(msg::kHeaderBandIncomplete, name.c_str());
      }
      return FormatText(msg::kHeaderBandNameRevisionFirmware, name.c_str(),
                        identity.revision.c_str(), FirmwareText(identity.firmware).c_str());
    case LeasedLine:
    case Advanced56K:
      if (incomplete) {
        return FormatText(msg::kHeaderBandIncomplete, name.c_str());
      }
      return FormatText(msg::kHeaderBandNameRevision, name.c_str(), identity.revision.c_str());
    // Model 0 and unknown models get an empty text but still take the detected colours chosen by
    // the caller.
    default:
      return {};
  }
}

}  // namespace

HeaderBand UpdateHeaderBand(const ModemIdentity& identity) {
  if (identity.detected == 0) {
    return {std::string(msg::kHeaderBandNotDetected), colours::kWhite, colours::kRed};
  }
  const bool incomplete = IsIncomplete(identity);
  HeaderBand band{DetectedText(identity, incomplete), colours::kYellow, colours::kDarkBlue};
  // Only the colours change here; DetectedText already chose the wording from the same flag.
  if (incomplete) {
    band.text_colour = colours::kBlack;
    band.background = colours::kLightYellow;
  }
  return band;
}

}  // namespace orvant
