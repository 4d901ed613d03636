/*
 * Turns what a person typed into a field into an integer or a fixed-point number and checks it
 * against a length or a range, answering the message to show or nothing. ParseScaled is shared by
 * ParseFieldDecimal and CheckFieldDecimal. It trims blanks, takes a sign, and scales the whole and
 * fraction digits exactly into units of 1/scale. Its cut and negative flags let the range check
 * refuse a value that only truncation brought back onto a limit.
 */
#include "pages/form_field.h"

#include <charconv>
#include <limits>

#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
  // Only spaces and tabs count as blanks.
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// A decimal number scaled to whole units of 1/scale: the value truncated toward zero, and
// whether something was cut off (the exact value lies beyond the truncated one).
struct ScaledNumber {
  int64_t value = 0;
  bool cut = false;
  bool negative = false;
};

// The fraction digits times scale, exactly: Horner's rule from the last digit, each step
// truncating, gives the floor of the whole product (scale < 2^59 keeps every step in range).
ScaledNumber ScaleFraction(std::string_view digits, int64_t scale) {
  int64_t value = 0;
  bool cut = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Example: digits "55" at scale 600 give 3000, so 300, then 3000+300 = 3300, so 330, nothing
    // cut. Digits "01" at scale 10 give 10, so 1, then 0+1 = 1, so 0 with a remainder: cut.
    const int64_t sum = (*it - '0') * scale + value;
    cut = cut || sum % 10 != 0;
    value = sum / 10;
  }
  return ScaledNumber{value, cut, false};
}

std::optional<ScaledNumber> ParseScaled(std::string_view text, int64_t scale) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // A lone sign or "." carries no digits and is refused, while "5." and ".5" pass.
  if (whole.empty() && fraction.empty()) {
    return std::nullopt;
  }
  // Only digits may remain, which also refuses a second point, an inner sign or inner blanks.
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (!IsDigit(c)) {
        return std::nullopt;
      }
    }
  }
  int64_t units = 0;
  if (!whole.empty()) {
    const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), units);
    // from_chars fails when the digits exceed 64 bits. The division check keeps units * scale
    // within int64_t.
    if (error != std::errc() || units > std::numeric_limits<int64_t>::max() / scale) {
      return std::nullopt;
    }
  }
  const ScaledNumber part = ScaleFraction(fraction, scale);
  // The total is checked again with the fraction added. For example, "1.55" at scale 600 is 600 +
  // 330 = 930.
  if (units * scale > std::numeric_limits<int64_t>::max() - part.value) {
    return std::nullopt;
  }
  const int64_t magnitude = units * scale + part.value;
  // Negating the magnitude afterwards makes negative values truncate toward zero too. negative is
  // kept apart because "-0.01" in tenths is 0, which carries no sign.
  return ScaledNumber{negative ? -magnitude : magnitude, part.cut, negative};
}

std::string RangeMessage(int64_t min, int64_t max, int64_t scale) {
  return FormatText(msg::kFieldNumberRange, FormatFieldDecimal(min, scale).c_str(),
                    FormatFieldDecimal(max, scale).c_str());
}

}  // namespace

std::optional<int32_t> ParseFieldInteger(std::string_view text) {
  text = Trimmed(text);
  // A leading "+" is removed because from_chars accepts only "-".
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "12a" or "1.5". from_chars also fails when the
  // value does not fit int32_t.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<int64_t> ParseFieldDecimal(std::string_view text, int64_t scale) {
  const auto number = ParseScaled(text, scale);
  if (!number) {
    return std::nullopt;
  }
  return number->value;
}

std::string FormatFieldDecimal(int64_t value, int64_t scale) {
  // The division goes through double, printed with up to 15 significant digits, so 930 at scale
  // 600 prints "1.55".
  return FormatText("%.15g", static_cast<double>(value) / static_cast<double>(scale));
}

std::optional<std::string> CheckFieldLength(std::string_view text, int32_t max_length) {
  // The length counted is the number of bytes in the text.
  if (text.size() <= static_cast<std::size_t>(max_length)) {
    return std::nullopt;
  }
  return FormatText(msg::kFieldMaxChars, max_length);
}

std::optional<std::string> CheckFieldInteger(std::string_view text, int32_t min, int32_t max) {
  const auto value = ParseFieldInteger(text);
  if (!value) {
    return std::string(msg::kFieldEnterInteger);
  }
  if (*value < min || *value > max) {
    return FormatText(msg::kFieldIntegerRange, min, max);
  }
  return std::nullopt;
}

std::optional<std::string> CheckFieldDecimal(std::string_view text, int64_t min, int64_t max,
                                             int64_t scale) {
  const auto number = ParseScaled(text, scale);
  if (!number) {
    return std::string(msg::kFieldEnterNumber);
  }
  // A truncated positive number lies just above its value, a negative one just below.
  const bool negative_cut = number->cut && number->negative;
  const bool positive_cut = number->cut && !number->negative;
  // Examples with min 0 and max 65535 in tenths: "-0.01" gives 0 but was cut from a negative, so
  // it is below. "6553.51" gives 65535 cut from a positive, so it is above. "6553.5" is exactly
  // the limit and passes.
  const bool below = number->value < min || (number->value == min && negative_cut);
  const bool above = number->value > max || (number->value == max && positive_cut);
  if (below || above) {
    return RangeMessage(min, max, scale);
  }
  return std::nullopt;
}

}  // namespace orvant
