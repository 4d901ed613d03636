#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvant {

// The checks a dialog form applies to a field as its value is taken in: a text no longer than
// its limit, an integer or a decimal number inside its range. A refused value is reported with
// the message people know from such forms ("Please enter an integer between 1 and 255.") and
// the caller keeps the value it had.

// An integer as typed (blanks around it allowed); nothing when the text is not one or does not
// fit 32 bits.
std::optional<int32_t> ParseFieldInteger(std::string_view text);

// A decimal number as typed ("2", "2.3", "-1", ".5"; blanks around it allowed), exactly, in
// tenths, hundredths ... as the unit given: the value times `scale`, any further fraction
// dropped (toward zero). So "1.55" with scale 600 is 930. Nothing when the text is not a
// number or the result does not fit 64 bits.
std::optional<int64_t> ParseFieldDecimal(std::string_view text, int64_t scale);

// "2" for 20 tenths, "2.3" for 23 tenths, "1.55" for 930 with scale 600: the shortest text
// that reads back as the value (up to 15 significant digits).
std::string FormatFieldDecimal(int64_t value, int64_t scale);

// The message for a refused value, or nothing when the field takes it.
std::optional<std::string> CheckFieldLength(std::string_view text, int32_t max_length);
// Integer field: the text must be an integer from min to max.
std::optional<std::string> CheckFieldInteger(std::string_view text, int32_t min, int32_t max);
// Decimal field whose limits are given in 1/scale of its unit (10 to 65535 with scale 10 is
// 1.0 to 6553.5): the number typed must lie from min to max.
std::optional<std::string> CheckFieldDecimal(std::string_view text, int64_t min, int64_t max,
                                             int64_t scale);

}  // namespace orvant
