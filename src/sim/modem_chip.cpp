/*
 * Interprets the AT command lines of a simulated modem chip whose settings depend on its model
 * (33.6K or 56K chip) and revision. Execute walks one line with a Cursor that starts after "AT"
 * and hands each command to ExecuteCommand. ExecuteCommand reads the command's name and either
 * routes it to a dedicated handler (S-registers, +MS, $SB, &Z, passwords) or parses a trailing
 * number for SetOrAct. Every handler returns a Step; Execute gathers the info text, stops at the
 * first refusal or final result, and appends the result code in the form that Q and V choose.
 * Settings are named integers in the active profile; &W and Z copy them to and from two stored
 * profiles, and &F rebuilds them from the tables.
 */
#include "sim/modem_chip.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "model/text_format.h"

namespace orvant {
namespace {

// Which chips know a setting: the 33.6K chip of models 1 to 3, the 56K chip of models 4 and 5.
enum ChipMask : uint8_t { kChip336 = 1, kChip56k = 2, kBothChips = 3 };

// A setting that a basic command changes ("E1", "&K3", "%DC0") and AT&V shows.
struct SettingEntry {
  // The command's name without its number, compared exactly with the upper-cased name that
  // ExecuteCommand builds.
  const char* name;
  // Inclusive range for the command's number; SetOrAct refuses values outside it, so "ATL4" is an
  // error because L stops at 3.
  int32_t min;
  int32_t max;
  int32_t factory;
  // ChipMask bits. A setting whose mask lacks this model's chip bit is left out of its factory
  // profile and refused, so "AT&L1" fails on a 33.6K chip.
  uint8_t chips;
};

// In the order AT&V shows them.
constexpr SettingEntry kSettings[] = {
    {"B", 0, 1, 0, kBothChips},   {"E", 0, 1, 1, kBothChips},
    {"L", 0, 3, 2, kBothChips},   {"M", 0, 3, 1, kBothChips},
    {"N", 0, 1, 1, kBothChips},   {"Q", 0, 1, 0, kBothChips},
    {"V", 0, 1, 1, kBothChips},   {"W", 0, 2, 0, kBothChips},
    {"X", 0, 4, 4, kBothChips},   {"Y", 0, 1, 0, kBothChips},
    {"&C", 0, 1, 1, kBothChips},  {"&D", 0, 3, 2, kBothChips},
    {"&G", 0, 2, 0, kBothChips},  {"&K", 0, 4, 3, kBothChips},
    {"&L", 0, 2, 0, kChip56k},    {"&S", 0, 1, 0, kBothChips},
    {"\\N", 0, 5, 3, kBothChips}, {"\\Q", 0, 3, 3, kBothChips},
    {"%C", 0, 3, 1, kBothChips},  {"%E", 0, 2, 1, kBothChips},
    {"%DC", 0, 1, 0, kChip56k},   {"$EB", 0, 1, 0, kChip56k},
    {"#P", 0, 2, 0, kChip56k},    {"$SB", 300, 230400, 57600, kChip56k},
};

// Factory values of the S-registers that are not 0.
struct SRegisterFactory {
  int32_t number;
  int32_t value;
};
// FactoryProfile applies these after it sets every existing register to 0, so registers not listed
// here start at 0.
constexpr SRegisterFactory kSRegisterFactory[] = {
    {0, 1},  {2, 43}, {3, 13}, {4, 10},  {5, 8},   {6, 2},
    {7, 50}, {8, 2},  {9, 6},  {10, 14}, {11, 95}, {12, 50},
};
// S-registers are numbered 0 to 99; SRegisterExists rejects anything outside that range.
constexpr int32_t kSRegisterCount = 100;
// The power-saving register: S24 on the 33.6K chip, S89 on the 56K chip.
constexpr int32_t kPowerSave336 = 24;
constexpr int32_t kPowerSave56k = 89;

// Serial rates the 56K chip can be fixed to with $SB.
constexpr int32_t kSerialRates[] = {300,   1200,  2400,  4800,  9600,   14400,
                                    19200, 28800, 38400, 57600, 115200, 230400};

// The modulations of +MS, by chip.
constexpr const char* kModulations336[] = {"V21",  "V22", "V22B", "V23C", "V32",
                                           "V32B", "V34", "B103", "B212"};
constexpr const char* kModulations56kOnly[] = {"V90", "V92", "K56"};
// The highest speed a +MS line may name; the 33.6K chip takes higher ones and stays at its own
// top speed.
constexpr int32_t kHighestSpeed = 56000;

// Verbose words used under V1. The return after the switch covers enum values outside the named
// cases.
const char* ResultWord(AtResult result) {
  switch (result) {
    case AtResult::Ok:
      return "OK";
    case AtResult::Connect:
      return "CONNECT";
    case AtResult::Ring:
      return "RING";
    case AtResult::NoCarrier:
      return "NO CARRIER";
    case AtResult::Error:
      return "ERROR";
    case AtResult::NoDialtone:
      return "NO DIALTONE";
  }
  return "ERROR";
}

// The cast to unsigned char keeps bytes above 0x7F from reaching toupper as negative values, which
// would be undefined.
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number at the cursor, at most seven digits; nothing when there are no digits.
// Eight or more digits do not fit any setting and count as a malformed number.
struct ParsedNumber {
  int32_t value = 0;
  bool had_digits = false;
  bool too_long = false;
};
// Moves pos past every digit, even those after the seventh, so an overlong number is consumed
// whole. Only the first seven digits count: "123456789" gives value 1234567 with too_long set.
ParsedNumber TakeNumber(std::string_view line, std::size_t& pos) {
  ParsedNumber number;
  std::size_t digits = 0;
  while (pos < line.size() && IsDigit(line[pos])) {
    // Seven digits reach at most 9999999, far inside int32_t, so the sum cannot overflow.
    if (digits < 7) {
      number.value = number.value * 10 + (line[pos] - '0');
    } else {
      number.too_long = true;
    }
    ++digits;
    ++pos;
  }
  number.had_digits = digits > 0;
  return number;
}

// Unlike TakeNumber, every character must be a digit. An empty field, a sign or an eighth digit
// gives nothing.
std::optional<int32_t> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 7) {
    return std::nullopt;
  }
  int32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// Splits at every comma and keeps empty fields: "V34,,300" gives three fields, and empty text
// gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // On the last field comma is npos, so the count is larger than what remains and substr takes
    // the rest of the text.
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) {
      return fields;
    }
    start = comma + 1;
  }
}

std::string UpperText(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  return upper;
}

// Passwords and location passwords: 1 to 16 visible characters.
bool AcceptablePassword(std::string_view text) {
  // Visible means above space and below DEL, so spaces and control characters are refused.
  return !text.empty() && text.size() <= kPasswordLimit &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Linear scan of kSettings. Names must already be upper case, and a name missing from the table
// gives nullptr.
const SettingEntry* FindSetting(const std::string& name) {
  for (const SettingEntry& variant : kSettings) {
    if (name == variant.name) {
      return &variant;
    }
  }
  return nullptr;
}

std::string SRegisterName(int32_t number) {
  return "S" + std::to_string(number);
}

}  // namespace

std::string_view ModemChip::Cursor::TakeRest() {
  // At the end this returns an empty view instead of calling substr with pos past the size, which
  // would throw. Either way pos moves to the end, so the command loop stops after this command.
  const std::string_view rest = AtEnd() ? std::string_view() : line.substr(pos);
  pos = line.size();
  return rest;
}

ModemChip::ModemChip(const SimulatedModemVariant& variant)
    : variant_(CompleteModemVariant(variant)) {
  // FactoryProfile reads variant_, which the initializer list has already set. Both stored
  // profiles start as copies, so ATZ1 before any &W gives factory values.
  active_ = FactoryProfile();
  stored_ = {active_, active_};
}

AtProfile ModemChip::FactoryProfile() const {
  const uint8_t chip = Has56kChip(variant_.model) ? kChip56k : kChip336;
  AtProfile profile;
  // Only settings of this model's chip get keys, which is why Setting gives -1 for the other
  // chip's names and ProfileReport leaves them out.
  for (const SettingEntry& setting : kSettings) {
    if ((setting.chips & chip) != 0) {
      profile.values[setting.name] = setting.factory;
    }
  }
  // Every existing register gets a key, so the values.at calls in ProfileReport find them.
  for (int32_t number = 0; number < kSRegisterCount; ++number) {
    if (SRegisterExists(number)) {
      profile.values[SRegisterName(number)] = 0;
    }
  }
  for (const SRegisterFactory& entry : kSRegisterFactory) {
    profile.values[SRegisterName(entry.number)] = entry.value;
  }
  if (Has56kChip(variant_.model)) {
    profile.modulation = "V92,1,0,0,0,56000";
  } else if (variant_.revision == "Rev 1") {
    profile.modulation = "11,1,300,33600";
  } else {
    profile.modulation = "V34,1,300,33600";
  }
  return profile;
}

void ModemChip::PowerOn() {
  // Numbers, passwords and callback security are left untouched; only the active profile and the
  // unlock state are reset.
  active_ = stored_[0];
  unlocked_ = false;
}

bool ModemChip::BlocksAfterPowerOn() const {
  if (!Has56kChip(variant_.model)) {
    return false;
  }
  // Both keys are in every profile of a 56K chip, because profiles start from FactoryProfile and
  // commands only overwrite existing names.
  const auto& values = stored_[0].values;
  return values.at("%DC") != 0 || values.at("&L") != 0;
}

int32_t ModemChip::Setting(const std::string& name) const {
  const auto found = active_.values.find(name);
  // -1 stands for a name this chip does not hold, such as "%DC" on a 33.6K chip.
  return found == active_.values.end() ? -1 : found->second;
}

int32_t ModemChip::StoredSetting(const std::string& name, int profile) const {
  const auto& values = StoredProfile(profile).values;
  const auto found = values.find(name);
  return found == values.end() ? -1 : found->second;
}

bool ModemChip::SRegisterExists(int32_t number) const {
  if (number < 0 || number >= kSRegisterCount) {
    return false;
  }
  // The power-saving register exists on only one chip: S24 on the 33.6K chip, S89 on the 56K chip.
  if (number == kPowerSave336) {
    return !Has56kChip(variant_.model);
  }
  if (number == kPowerSave56k) {
    return Has56kChip(variant_.model);
  }
  return true;
}

// The longest number that &Z keeps, by chip and revision; StoreNumber refuses longer ones.
std::size_t ModemChip::NumberCapacity() const {
  if (Has56kChip(variant_.model)) {
    return 40;
  }
  return variant_.revision == "Rev 3" ? 31 : 32;
}

// Q1 silences result codes. V0 gives the enum's number and a lone carriage return, so NoDialtone
// becomes "6\r". Otherwise the word sits between CR LF pairs.
std::string ModemChip::ResultText(AtResult result) const {
  if (Setting("Q") != 0) {
    return {};
  }
  if (Setting("V") == 0) {
    return std::to_string(static_cast<int>(result)) + "\r";
  }
  return std::string("\r\n") + ResultWord(result) + "\r\n";
}

std::string ModemChip::InfoText(const std::string& text) const {
  // Empty info adds nothing, so commands that show no text produce no blank line.
  if (text.empty()) {
    return {};
  }
  return Setting("V") == 0 ? text + "\r\n" : "\r\n" + text + "\r\n";
}

AtAnswer ModemChip::Execute(std::string_view line) {
  AtAnswer answer;
  // The limit counts the leading "AT"; a line that is too long changes no setting.
  if (line.size() > kCommandLineLimit) {
    answer.bytes = ResultText(AtResult::Error);
    return answer;
  }
  // Execute expects the line to begin with "AT"; position 2 skips those two characters.
  Cursor cursor{line, 2};
  AtResult result = AtResult::Ok;
  while (!cursor.AtEnd()) {
    // Spaces between commands are skipped, so "ATE0 V1" runs both commands.
    if (cursor.Peek() == ' ') {
      ++cursor.pos;
      continue;
    }
    const Step step = ExecuteCommand(cursor);
    answer.bytes += InfoText(step.info);
    // The first refused command ends the line with ERROR. Commands before it keep their effect,
    // and later ones do not run.
    if (!step.ok) {
      result = AtResult::Error;
      break;
    }
    // D, A and O end the line. Their delay replaces the default reply delay, so a dial answers
    // after kCallAttemptMs.
    if (step.final) {
      result = step.result;
      answer.delay_ms = step.delay_ms;
      break;
    }
  }
  // A bare "AT" reaches here with result still Ok.
  answer.bytes += ResultText(result);
  return answer;
}

ModemChip::Step ModemChip::ExecuteCommand(Cursor& cursor) {
  // Execute calls this only when the cursor is not at the end, so this read stays in range.
  const char first = Upper(cursor.line[cursor.pos++]);
  std::string name(1, first);
  switch (first) {
    // D and A consume the rest of the line; with no telephone line, dialing ends NO DIALTONE and
    // answering ends NO CARRIER.
    case 'D':  // dial: the rest of the line is the dial string
    case 'A': {
      cursor.TakeRest();
      Step step;
      step.final = true;
      step.result = first == 'D' ? AtResult::NoDialtone : AtResult::NoCarrier;
      step.delay_ms = kCallAttemptMs;
      return step;
    }
    case 'S':
      return SRegister(cursor);
    case '+': {
      std::string extended = "+";
      // Reads letters only, so in "+MS=V34" the name is "+MS". Every other extended command is
      // refused.
      while (!cursor.AtEnd() && std::isalpha(static_cast<unsigned char>(cursor.Peek()))) {
        extended += Upper(cursor.line[cursor.pos++]);
      }
      return extended == "+MS" ? Modulation(cursor) : Refused();
    }
    case '&':
    case '\\':
      // At the end of the line Peek gives '\0', which matches no setting, so a bare "&" is
      // refused.
      name += Upper(cursor.Peek());
      ++cursor.pos;
      if (name == "&Z") {
        return StoreNumber(cursor);
      }
      break;
    case '%':
      // "%DC" is tested before single letters so that "%DC1" is not read as "%D" followed by other
      // text.
      if (cursor.line.size() >= cursor.pos + 2 &&
          UpperText(cursor.line.substr(cursor.pos, 2)) == "DC") {
        name = "%DC";
        cursor.pos += 2;
      } else {
        name += Upper(cursor.Peek());
        ++cursor.pos;
      }
      break;
    case '$':
      // std::min keeps substr from throwing when pos is already past the end. pos may then pass
      // the size, which AtEnd treats as the end.
      name += UpperText(cursor.line.substr(std::min(cursor.pos, cursor.line.size()), 2));
      cursor.pos += 2;
      if (name == "$SB") {
        return SerialRate(cursor);
      }
      break;
    case '#':
      // "#CBN" is tested before "#S" and the generic one-letter form such as "#P".
      if (UpperText(cursor.line.substr(std::min(cursor.pos, cursor.line.size()), 3)) == "CBN") {
        cursor.pos += 3;
        return LocationPasswordCommand(cursor);
      }
      if (Upper(cursor.Peek()) == 'S') {
        ++cursor.pos;
        return PasswordCommand(cursor);
      }
      name += Upper(cursor.Peek());
      ++cursor.pos;
      break;
    default:
      // A first character that is neither a letter nor a special prefix, as in "AT?", is refused.
      if (!std::isalpha(static_cast<unsigned char>(first))) {
        return Refused();
      }
      break;
  }
  // A missing number gives value 0, so "ATE" acts like "ATE0"; had_digits tells the two apart only
  // for T and P.
  const ParsedNumber number = TakeNumber(cursor.line, cursor.pos);
  if (number.too_long) {
    return Refused();
  }
  return SetOrAct(name, number.value, number.had_digits);
}

ModemChip::Step ModemChip::SetOrAct(const std::string& name, int32_t value, bool had_digits) {
  if (name == "I") {
    return Information(value);
  }
  // These take only 0 or 1, which for Z and &W selects the stored profile. &Y and H are accepted
  // and change nothing.
  if (name == "Z" || name == "&W" || name == "&F" || name == "&V" || name == "&Y" || name == "H") {
    if (value > 1) {
      return Refused();
    }
    if (name == "Z") {
      active_ = stored_[value];
    } else if (name == "&W") {
      stored_[value] = active_;
    } else if (name == "&F") {
      active_ = FactoryProfile();
    } else if (name == "&V") {
      Step step;
      step.info = StoredSettingsReport();
      return step;
    }
    return Step{};
  }
  if (name == "O") {
    // Not connected: there is no call to return to.
    Step step;
    step.final = true;
    step.result = AtResult::NoCarrier;
    return step;
  }
  // T and P take no number; with digits they are refused.
  if (name == "T" || name == "P") {
    return had_digits ? Refused() : Step{};
  }
  const SettingEntry* setting = FindSetting(name);
  const uint8_t chip = Has56kChip(variant_.model) ? kChip56k : kChip336;
  if (setting == nullptr || (setting->chips & chip) == 0 || value < setting->min ||
      value > setting->max) {
    return Refused();
  }
  active_.values[name] = value;
  return Step{};
}

// Handles "Sn?", "Sn=v" and a bare "Sn". The register must exist on this chip.
ModemChip::Step ModemChip::SRegister(Cursor& cursor) {
  const ParsedNumber number = TakeNumber(cursor.line, cursor.pos);
  if (!number.had_digits || number.too_long || !SRegisterExists(number.value)) {
    return Refused();
  }
  const std::string name = SRegisterName(number.value);
  if (cursor.Peek() == '?') {
    ++cursor.pos;
    Step step;
    // The value is zero-padded to three digits: S7 at factory value 50 shows "050".
    step.info = FormatText("%03d", static_cast<int>(active_.values[name]));
    return step;
  }
  if (cursor.Peek() != '=') {
    // A bare "S7" is accepted and changes nothing.
    return Step{};  // selects the register; nothing to do here
  }
  ++cursor.pos;
  // "S7=" with no digits sets the register to 0. Values above 255 are refused.
  const ParsedNumber value = TakeNumber(cursor.line, cursor.pos);
  if (value.too_long || value.value > 255) {
    return Refused();
  }
  active_.values[name] = value.value;
  return Step{};
}

// "&Z=555" fills slot 0 and "&Z1=555" fills slot 1; a slot digit above 1 or a missing "=" is
// refused.
ModemChip::Step ModemChip::StoreNumber(Cursor& cursor) {
  int slot = 0;
  if (IsDigit(cursor.Peek())) {
    slot = cursor.Peek() - '0';
    ++cursor.pos;
  }
  if (slot > 1 || cursor.Peek() != '=') {
    return Refused();
  }
  ++cursor.pos;
  // The number is the rest of the line, including any spaces or semicolons, so no command can
  // follow it.
  const std::string_view number = cursor.TakeRest();
  if (number.size() > NumberCapacity()) {
    return Refused();
  }
  // A dropped slot still answers OK but keeps its old number.
  if (!numbers_dropped_[static_cast<std::size_t>(slot)]) {
    numbers_[static_cast<std::size_t>(slot)] = std::string(number);
  }
  return Step{};
}

ModemChip::Step ModemChip::Modulation(Cursor& cursor) {
  if (cursor.Peek() == '?') {
    ++cursor.pos;
    Step step;
    step.info = "+MS: " + active_.modulation;
    return step;
  }
  if (cursor.Peek() != '=') {
    return Refused();
  }
  ++cursor.pos;
  // The parameters run to the end of the line or to the ";" before the next command.
  const std::size_t end = std::min(cursor.line.find(';', cursor.pos), cursor.line.size());
  const std::string_view text = cursor.line.substr(cursor.pos, end - cursor.pos);
  // Skipping the ";" lets the next command follow, as in "AT+MS=V34;E0".
  cursor.pos = end < cursor.line.size() ? end + 1 : end;

  const std::vector<std::string_view> fields = SplitFields(text);
  // SplitFields returns at least one field, so fields[0] always exists. More than six fields are
  // refused.
  if (fields.size() > 6) {
    return Refused();
  }
  const bool chip_56k = Has56kChip(variant_.model);
  const std::string modulation = UpperText(fields[0]);
  // A numeric modulation from 0 to 127 is accepted alongside the named ones.
  bool known = WholeNumber(modulation).has_value() && *WholeNumber(modulation) <= 127;
  for (const char* name : kModulations336) {
    known = known || modulation == name;
  }
  // V90, V92 and K56 count only on a 56K chip.
  for (const char* name : kModulations56kOnly) {
    known = known || (chip_56k && modulation == name);
  }
  if (!known) {
    return Refused();
  }
  if (fields.size() > 1) {
    // The second field must be 0 or 1; an empty field is refused because WholeNumber rejects empty
    // text.
    const std::optional<int32_t> automode = WholeNumber(fields[1]);
    if (!automode || *automode > 1) {
      return Refused();
    }
  }
  // Every later field is a speed of at most kHighestSpeed: "V34,1,300,33600" passes, while
  // "V34,1,300,64000" is refused.
  for (std::size_t i = 2; i < fields.size(); ++i) {
    const std::optional<int32_t> speed = WholeNumber(fields[i]);
    if (!speed || *speed > kHighestSpeed) {
      return Refused();
    }
  }
  // The whole text is kept upper-cased but otherwise as given, so "+MS?" shows the fields exactly
  // as they were set.
  active_.modulation = UpperText(text);
  return Step{};
}

ModemChip::Step ModemChip::SerialRate(Cursor& cursor) {
  // Only a 56K chip takes $SB, and only with a rate from kSerialRates: "$SB57600" is accepted,
  // "$SB56000" is refused.
  const ParsedNumber rate = TakeNumber(cursor.line, cursor.pos);
  if (!Has56kChip(variant_.model) || !rate.had_digits || rate.too_long ||
      std::find(std::begin(kSerialRates), std::end(kSerialRates), rate.value) ==
          std::end(kSerialRates)) {
    return Refused();
  }
  active_.values["$SB"] = rate.value;
  return Step{};
}

ModemChip::Step ModemChip::PasswordCommand(Cursor& cursor) {
  // Only model 5 has a password. Without "=", the rest of the line is the password, compared
  // case-sensitively.
  if (variant_.model != 5) {
    return Refused();
  }
  if (cursor.Peek() != '=') {
    // AT#S<password>: opens the setup for this power-on; a wrong password closes it again.
    unlocked_ = cursor.TakeRest() == password_;
    return unlocked_ ? Step{} : Refused();
  }
  ++cursor.pos;
  // The rest of the line is taken before the unlock check, so a refused line is consumed whole.
  const std::string_view value = cursor.TakeRest();
  if (!unlocked_) {
    return Refused();
  }
  // AT#S=CBS<n> switches callback security (0 off, 1 and 2 on); anything else is a new password.
  if (value.size() == 4 && UpperText(value.substr(0, 3)) == "CBS") {
    const char mode = value[3];
    if (mode < '0' || mode > '2') {
      return Refused();
    }
    callback_security_ = mode - '0';
    return Step{};
  }
  // Any other value becomes the new password if it is 1 to 16 visible characters.
  if (!AcceptablePassword(value)) {
    return Refused();
  }
  password_ = std::string(value);
  return Step{};
}

ModemChip::Step ModemChip::LocationPasswordCommand(Cursor& cursor) {
  // Accepts only "#CBN0=<password>" on model 5, after "#S" has unlocked the setup.
  if (variant_.model != 5 || cursor.Peek() != '0') {
    return Refused();
  }
  ++cursor.pos;
  if (cursor.Peek() != '=') {
    return Refused();
  }
  ++cursor.pos;
  const std::string_view value = cursor.TakeRest();
  if (!unlocked_ || !AcceptablePassword(value)) {
    return Refused();
  }
  location_password_ = std::string(value);
  return Step{};
}

ModemChip::Step ModemChip::Information(int32_t which) const {
  Step step;
  switch (which) {
    // I0 to I4 give fixed texts. I2 shows nothing but answers OK, and any other number is refused.
    case 0:
      step.info = FormatText("ORVANT-%d", static_cast<int>(variant_.model));
      break;
    case 1:
      step.info = Has56kChip(variant_.model) ? "8A5E" : "2F6A";
      break;
    case 2:
      break;
    case 3:
      step.info = VersionText(variant_);
      break;
    case 4:
      step.info = "ORVANT Industrial Modem Family";
      break;
    default:
      step.ok = false;
      break;
  }
  return step;
}

// Settings appear in table order ("B0 E1 L2 ...") and only when the profile holds them. Then come
// S00 to S12 and the power-saving register, as in "S00:001 S01:000", and finally the +MS line.
std::string ModemChip::ProfileReport(const AtProfile& profile) const {
  std::string settings;
  for (const SettingEntry& setting : kSettings) {
    const auto found = profile.values.find(setting.name);
    if (found != profile.values.end()) {
      settings += FormatText("%s%s%d", settings.empty() ? "" : " ", setting.name,
                             static_cast<int>(found->second));
    }
  }
  std::string registers;
  const int32_t power_save = Has56kChip(variant_.model) ? kPowerSave56k : kPowerSave336;
  // S0 to S12 exist on both chips, so at() finds each of them.
  for (int32_t number = 0; number <= 12; ++number) {
    registers += FormatText("S%02d:%03d ", static_cast<int>(number),
                            static_cast<int>(profile.values.at(SRegisterName(number))));
  }
  registers += FormatText("S%02d:%03d", static_cast<int>(power_save),
                          static_cast<int>(profile.values.at(SRegisterName(power_save))));
  return settings + "\r\n" + registers + "\r\n+MS=" + profile.modulation + "\r\n";
}

std::string ModemChip::StoredSettingsReport() const {
  std::string report = "ACTIVE PROFILE:\r\n" + ProfileReport(active_);
  report += "\r\nSTORED PROFILE 0:\r\n" + ProfileReport(stored_[0]);
  report += "\r\nSTORED PROFILE 1:\r\n" + ProfileReport(stored_[1]);
  // Only model 5 reports callback security.
  if (variant_.model == 5) {
    report += FormatText("\r\nCALLBACK SECURITY: CBS%d\r\n", static_cast<int>(callback_security_));
  }
  // One line "0=<number> 1=<number>", which the wizard's read of the stored numbers parses.
  report += "\r\nTELEPHONE NUMBERS:\r\n0=" + numbers_[0] + " 1=" + numbers_[1];
  return report;
}

}  // namespace orvant
