#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orvant {

// Which modem of the family a simulation stands for: the model (1 general purpose, 2 self-
// dialing, 3 RS485/RS422 port, 4 leased line, 5 advanced 56K), the revision of its modem chip
// and, for models 2 and 3, the firmware of the microcontroller beside the modem.
struct SimulatedModemVariant {
  SimulatedModemVariant() = default;
  // {2}, {1, "Rev 3"}, {3, "Rev 2", 0x0102}.
  SimulatedModemVariant(int32_t model_number, std::string chip_revision = {},
                        int32_t firmware_version = 0)
      : model(model_number), revision(std::move(chip_revision)), firmware(firmware_version) {}

  int32_t model = 1;
  // "Rev 1", "Rev 2" or "Rev 3" (models 1 to 3); "Rev 1" (MT5634SMI chip) or "Rev 2" (MT9234SMI
  // chip) for models 4 and 5. Empty picks "Rev 2".
  std::string revision;
  // major * 256 + minor (0x0106 is V1.06); 0 picks the newest firmware of models 2 and 3.
  // Models 1, 4 and 5 have no microcontroller and keep 0.
  int32_t firmware = 0;

  bool operator==(const SimulatedModemVariant&) const = default;
};

inline constexpr std::string_view kDefaultRevision = "Rev 2";
// The newest firmware of each microcontroller: V1.06 (self-dial), V1.03 (RS485/RS422 port).
inline constexpr int32_t kNewestSelfDialFirmware = 0x0106;
inline constexpr int32_t kNewestPortFirmware = 0x0103;

// Empty when the variant names a modem of the family, otherwise why not, in a technician's words.
std::string CheckModemVariant(const SimulatedModemVariant& variant);

// The variant with the defaults filled in (revision, newest firmware).
SimulatedModemVariant CompleteModemVariant(SimulatedModemVariant variant);

// The microcontroller beside the modem: the self-dial one (model 2), the RS485/RS422 port one
// (model 3), or none.
enum class MicrocontrollerKind { None, SelfDial, Port };
MicrocontrollerKind MicrocontrollerOf(int32_t model);

// Models 4 and 5 carry the 56K chip (MT5634SMI / MT9234SMI); models 1 to 3 the 33.6K chip.
bool Has56kChip(int32_t model);

// The identification text of the modem chip, as "ATI3" shows it. Models 1 to 3 carry a "V"
// (revision 1), a "P" (revision 2) or "CX" (revision 3); models 4 and 5 name their chip and
// carry a "V".
std::string VersionText(const SimulatedModemVariant& variant);

}  // namespace orvant
