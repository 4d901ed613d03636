/*
 * Brings clock times and typed dates to one UTC text, "YYYY-MM-DDTHH:MM:SSZ", so the two compare
 * as text. HistoryTimestamp splits the time with gmtime_r. ParseHistoryDate drops one trailing Z,
 * checks the day with ParseDay, then checks any time after a T or a space with ParseTimeOfDay, and
 * writes both through FormatDateTime.
 */
#include "history/history_dates.h"

#include <charconv>
#include <ctime>

#include "model/text_format.h"

namespace orvant {

namespace {

// The number in text[at, at + digits), or nothing when those are not all digits.
std::optional<int> DigitsAt(std::string_view text, std::size_t at, std::size_t digits) {
  // Checked first, so a short text gives nothing rather than a read past its end.
  if (at + digits > text.size()) {
    return std::nullopt;
  }
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + digits, value);
  // The end test refuses "1a" for two digits, where from_chars stops after the 1.
  if (error != std::errc() || end != first + digits) {
    return std::nullopt;
  }
  return value;
}

bool IsLeapYear(int year) {
  // 1900 is no leap year; 2000 is one.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<DateTime> ParseDay(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const auto year = DigitsAt(text, 0, 4);
  const auto month = DigitsAt(text, 5, 2);
  const auto day = DigitsAt(text, 8, 2);
  // The month is checked before DaysInMonth indexes by it; "2026-02-29" fails because that
  // February has 28 days.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  return DateTime{*year, *month, *day};
}

// "HH:MM" or "HH:MM:SS" into date.
bool ParseTimeOfDay(std::string_view text, DateTime& date) {
  if (text.size() != 5 && text.size() != 8) {
    return false;
  }
  const auto hour = DigitsAt(text, 0, 2);
  const auto minute = DigitsAt(text, 3, 2);
  // Without seconds, the time has zero seconds.
  std::optional<int> second = 0;
  if (text.size() == 8) {
    second = text[5] == ':' ? DigitsAt(text, 6, 2) : std::nullopt;
  }
  if (text[2] != ':' || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) {
    return false;
  }
  date.hour = *hour;
  date.minute = *minute;
  date.second = *second;
  return true;
}

std::string FormatDateTime(const DateTime& date) {
  return FormatText("%04d-%02d-%02dT%02d:%02d:%02dZ", date.year, date.month, date.day, date.hour,
                    date.minute, date.second);
}

}  // namespace

std::string HistoryTimestamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  // tm counts years from 1900 and months from 0, hence the additions.
  gmtime_r(&seconds, &utc);
  return FormatDateTime(DateTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                 utc.tm_min, utc.tm_sec});
}

std::optional<std::string> ParseHistoryDate(std::string_view text) {
  if (!text.empty() && text.back() == 'Z') {
    text.remove_suffix(1);
  }
  std::optional<DateTime> date = ParseDay(text);
  if (!date) {
    return std::nullopt;
  }
  // A bare day keeps the zero time, the start of that day; "2026-12-01 08:30" hands "08:30" on.
  if (text.size() > 10) {
    if ((text[10] != 'T' && text[10] != ' ') || !ParseTimeOfDay(text.substr(11), *date)) {
      return std::nullopt;
    }
  }
  return FormatDateTime(*date);
}

}  // namespace orvant
