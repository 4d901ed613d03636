/*
 * Maps the wizard's numeric string ids to their texts through one constant array sorted by id. A
 * compile-time check keeps that array strictly ascending, which lets Find locate an id by binary
 * search. Text converts the whole array into std::string copies on its first call and then returns
 * a reference into those copies, or a shared empty string for an unknown id. HasText runs the same
 * search and only reports whether it matched.
 */
#include "res/string_table.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "res/string_ids.h"

namespace orvant::res {
namespace {

// One table row: the id and a view of a string literal, so the text has static storage and nothing
// is copied when the array is built.
struct Entry {
  int id;
  std::string_view text;
};

// The string table, sorted by id. Texts are kept byte for byte as the wizard shows them,
// odd spellings and spacing included.
constexpr std::array kEntries{
    Entry{ids::kHeaderComTitle, "Communications Parameters"},
    Entry{ids::kHeaderComSubtitle,
          "Please specify the communications parameters for the modem. You may also run the "
          "terminal emulator to test \nthe modem or manually enter setup parameters."},
    Entry{ids::kHeaderModemTitle, "Modem Parameters"},
    Entry{ids::kHeaderModemSubtitle, "Please specify the required modem parameters."},
    Entry{ids::kHeaderSelfDialTitle, "Self-Dial Parameters"},
    Entry{ids::kHeaderSelfDialSubtitle,
          "Select the appropriate Self-Dial parameters for your modem."},
    Entry{ids::kHeaderRs485Title, "RS485/RS232 Modem Parameters"},
    Entry{ids::kHeaderRs485Subtitle,
          "Select the communications mode that will best optimize the serial communications on "
          "the modem."},
    Entry{ids::kHeaderOpenTitle, "Welcome to the Modem Wizard"},
    Entry{ids::kHeaderOpenSubtitle,
          "Open a saved configuration, or choose the modem type and country for a new one."},
    Entry{ids::kHeaderWriteTitle, "Save/Write Your Configuration"},
    Entry{ids::kHeaderWriteSubtitle,
          "Save the configuration to a file and write it into the modem."},
    Entry{ids::kHeaderLeasedLineTitle, "Leased Line Configuration"},
    Entry{ids::kHeaderLeasedLineSubtitle,
          "Select the modem to modem communications mode that best fits your application."},
    Entry{ids::kHeaderAdvancedTitle, "Advanced Feature Parameters"},
    Entry{ids::kHeaderAdvancedSubtitle,
          "Dynamically validate and set passwords and configure callback parameters."},

    Entry{ids::kModelName1, "ORVANT-1 (Industrial Modem)"},
    Entry{ids::kModelName2, "ORVANT-2 (PLC Self-Dialing Modem)"},
    Entry{ids::kModelName3, "ORVANT-3 (Modem with RS485 Port)"},
    Entry{ids::kModelName4, "ORVANT-4 (Leased Line Industrial Modem)"},
    Entry{ids::kModelName5, "ORVANT-5 (Advanced 56K Modem)"},

    // Held on Windows as "\Projects\*.qmx"; here with the native separator, since it is
    // appended to a native installation directory.
    Entry{ids::kProjectsFilePattern, "/Projects/*.qmx"},

    Entry{ids::kDialFirstNumberOnly, "First Number Only"},
    Entry{ids::kDialAlternate, "Alternate Between 1st and 2nd"},
    Entry{ids::kDialSecondAfterRetries, "Second Number After Retries"},

    Entry{ids::kBaud300, "300"},
    Entry{ids::kBaud1200, "1200"},
    Entry{ids::kBaud2400, "2400"},
    Entry{ids::kBaud4800, "4800"},
    Entry{ids::kBaud9600, "9600"},
    Entry{ids::kBaud14400, "14400"},
    Entry{ids::kBaud19200, "19200"},
    Entry{ids::kBaud28800, "28800"},
    Entry{ids::kBaud33600, "33600"},
    Entry{ids::kBaud36000, "36000"},
    Entry{ids::kBaud38400, "38400"},
    Entry{ids::kBaud40000, "40000"},
    Entry{ids::kBaud44000, "44000"},
    Entry{ids::kBaud48000, "48000"},
    Entry{ids::kBaud52000, "52000"},
    Entry{ids::kBaud56000, "56000"},
    Entry{ids::kBaud57600, "57600"},
    Entry{ids::kBaud115200, "115200"},

    Entry{ids::kParityEven, "Even"},
    Entry{ids::kParityOdd, "Odd"},
    Entry{ids::kParityNone, "None"},
    Entry{ids::kParityMark, "Mark"},
    Entry{ids::kParitySpace, "Space"},

    Entry{ids::kFlowNone, "None"},
    Entry{ids::kFlowHardware, "Hardware (RTS/CTS)"},
    Entry{ids::kFlowSoftware, "Software (Xon/Xoff)"},

    Entry{ids::kRs485Mode4WireRs422Full, "4 Wire RS422 Full Duplex"},
    Entry{ids::kRs485Mode2WireRs485Half, "2 Wire RS485 Half Duplex"},
    Entry{ids::kRs485Mode4WireRs485Half, "4 Wire RS485 Half Duplex"},
    Entry{ids::kRs485ModeDisabled, "RS422/RS485 Port Disabled"},

    Entry{ids::kDataBits8, "8"},
    Entry{ids::kDataBits7, "7"},
    Entry{ids::kStopBits1, "1"},
    Entry{ids::kStopBits2, "2"},

    Entry{ids::kAutoDetectModemType, "AUTO-DETECT MODEM TYPE"},

    Entry{ids::kMsgTimeoutOpeningPort,
          "ERROR: Timeout opening COM port. Make sure the device exists and is not in use."},

    Entry{ids::kAppTitle, "VELNOR ORVANT Wizard"},
};

// Lookups search the table by halves, so it must stay sorted with each id once.
constexpr bool IsSortedAndUnique() {
  // adjacent_find stops at the first neighbouring pair whose later id is not strictly greater; for
  // example 80, 81, 81 stops at the pair of 81s. Reaching the end therefore proves the ids are
  // strictly ascending, which also rules out duplicates.
  return std::adjacent_find(kEntries.begin(), kEntries.end(), [](const Entry& a, const Entry& b) {
           return a.id >= b.id;
         }) == kEntries.end();
}
// Adding an entry out of order, or reusing an id, fails the build here instead of silently
// breaking lookups at run time.
static_assert(IsSortedAndUnique(), "string table must be sorted by id, each id once");

const Entry* Find(int id) {
  // lower_bound returns the first entry whose id is not less than the requested one. For id 1 that
  // is the entry with id 2, so the equality test below is what turns a near match into a miss.
  const auto* it = std::lower_bound(kEntries.begin(), kEntries.end(), id,
                                    [](const Entry& e, int value) { return e.id < value; });
  if (it == kEntries.end() || it->id != id) {
    return nullptr;
  }
  return it;
}

}  // namespace

const std::string& Text(int id) {
  // std::string copies of the table, made once, so callers can hold references.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    out.reserve(kEntries.size());
    for (const Entry& e : kEntries) {
      out.emplace_back(e.text);
    }
    return out;
  }();
  // Unknown ids all get a reference to this one empty string, which lives as long as the texts do.
  static const std::string empty;
  const Entry* entry = Find(id);
  if (entry == nullptr) {
    return empty;
  }
  // The copies were made in the same order as kEntries, so the entry's offset in the array is also
  // its index here. For example, kHeaderComTitle is at offset 0.
  return texts[static_cast<std::size_t>(entry - kEntries.data())];
}

// Every text in the table is non-empty, but Text still returns an empty string for a missing id;
// this is the call that tells the two cases apart.
bool HasText(int id) {
  return Find(id) != nullptr;
}

}  // namespace orvant::res
