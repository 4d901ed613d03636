/*
 * Shows a VerifyResult in two ways: as one JSON object and as indented lines under a title. Both
 * pass the sent and read values through ModemValue, which turns the modem's Windows-1252 bytes
 * into UTF-8. The console lines also pass those values, and the failure message, through
 * VisibleText.
 */
#include "cli/verify_output.h"

#include <ostream>

#include "model/text_encoding.h"
#include "model/visible_bytes.h"

namespace orvant::cli {

namespace {

std::string ModemValue(const std::string& bytes) {
  return Windows1252ToUtf8(bytes);
}

}  // namespace

nlohmann::json VerifyJson(const VerifyResult& verify) {
  nlohmann::json differences = nlohmann::json::array();
  for (const FieldDifference& difference : verify.differences) {
    differences.push_back({{"field", difference.field},
                           {"sent", ModemValue(difference.sent)},
                           {"read", ModemValue(difference.read)}});
  }
  // Every key is present whatever the outcome, so a reader of the JSON needs no checks for missing
  // keys.
  return {{"result", std::string(VerifyOutcomeWord(verify.outcome))},
          {"differences", differences},
          {"verified", verify.verified},
          {"not_verifiable", verify.not_verifiable},
          {"message", verify.message}};
}

void PrintVerifyLines(const std::string& title, const VerifyResult& verify, std::ostream& out) {
  out << title << ": ";
  switch (verify.outcome) {
    case VerifyOutcome::Verified:
      out << "verified\n";
      break;
    case VerifyOutcome::Different:
      out << "differs from what was sent\n";
      for (const FieldDifference& difference : verify.differences) {
        out << "  " << difference.field << ": sent \""
            << VisibleText(ModemValue(difference.sent), TextKind::Name) << "\", read \""
            << VisibleText(ModemValue(difference.read), TextKind::Name) << "\"\n";
      }
      break;
    // Returning here means the "not verifiable" line is never printed under a failed read-back.
    case VerifyOutcome::Failed:
      out << "not verified: " << VisibleText(verify.message) << "\n";
      return;
  }
  // The items are joined with ", ": {"a", "b"} gives "a, b". An empty list prints nothing.
  std::string items;
  for (const std::string& item : verify.not_verifiable) {
    items += (items.empty() ? "" : ", ") + item;
  }
  if (!items.empty()) {
    out << "  not verifiable: " << items << "\n";
  }
}

}  // namespace orvant::cli
