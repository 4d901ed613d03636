/*
 * Tracks how far a write has got through its planned parts and turns that into sentences about
 * what the modem now holds. Plan sets the parts and resets progress. Done moves the done count
 * forward to a named part, SentSomething marks the next part as begun, and Stopped keeps the step
 * of the first stop. ModemHolds and InterruptedText only read this state.
 */
#include "link/job_journal.h"

#include <utility>

#include "model/text_format.h"
#include "res/messages.h"

namespace orvant {

namespace {

// "a", "a and b", "a, b and c".
std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n > 0) {
      // " and " goes before the last name and ", " before the others; an empty list gives "".
      text += n + 1 == names.size() ? " and " : ", ";
    }
    text += names[n];
  }
  return text;
}

constexpr std::string_view kPartOf = "part of ";

// Part names that end in "s" are plural ("the general settings"); "part of ..." is not.
std::string WereSent(const std::vector<std::string>& names, bool sent) {
  const std::string& first = names.front();
  // Reads names.front(), so names must not be empty; both callers pass non-empty lists. A single
  // name counts as singular when it starts with "part of " or does not end in "s".
  const bool one = names.size() == 1 && (first.starts_with(kPartOf) || !first.ends_with('s'));
  return JoinedNames(names) + (one ? " was" : " were") + (sent ? " sent" : " not sent");
}

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  return text;
}

}  // namespace

void JobJournal::Plan(std::vector<JobPart> parts) {
  planned_ = std::move(parts);
  done_ = 0;
  part_begun_ = false;
}

void JobJournal::Done(std::string_view part) {
  // The search starts at done_, so the count only moves forward. An earlier part of the same name
  // is passed over, and naming a later part counts the parts between as done.
  for (std::size_t n = done_; n < planned_.size(); ++n) {
    if (planned_[n].name == part) {
      done_ = n + 1;
      part_begun_ = false;
      return;
    }
  }
}

void JobJournal::Stopped(std::string step) {
  // Only the first stop is kept; later calls change nothing.
  if (!interrupted_) {
    interrupted_ = true;
    step_ = std::move(step);
  }
}

std::string JobJournal::ModemHolds() const {
  if (planned_.empty()) {
    return {};
  }
  std::vector<std::string> sent;
  std::vector<std::string> not_sent;
  bool setting_sent = false;
  bool saved_after_last_setting = false;
  for (std::size_t n = 0; n < planned_.size(); ++n) {
    const JobPart& part = planned_[n];
    if (part.kind == PartKind::Save) {
      // A Save counts only when it is done and a setting was sent before it. Example: [Setting A,
      // Save, Setting B] with done_ = 3 ends with the flag false, because B came after the save,
      // so the text says "not saved".
      saved_after_last_setting = saved_after_last_setting || (n < done_ && setting_sent);
      continue;
    }
    // The part at done_ is reported as "part of ..." once one of its exchanges has gone through.
    // Stored parts are listed as sent or not sent but leave both setting flags alone.
    const bool in_part = n == done_ && part_begun_;
    if (n >= done_ && !in_part) {
      not_sent.push_back(part.name);
      continue;
    }
    sent.push_back(in_part ? std::string(kPartOf) + part.name : part.name);
    if (part.kind == PartKind::Setting) {
      setting_sent = true;
      saved_after_last_setting = false;
    }
  }
  if (sent.empty()) {
    return "None of the settings were sent to the modem.";
  }
  std::string text = WereSent(sent, true);
  if (setting_sent) {
    text += saved_after_last_setting ? "; the settings were saved in the modem"
                                     : "; the settings were not saved in the modem";
  }
  if (!not_sent.empty()) {
    text += "; " + WereSent(not_sent, false);
  }
  return Capitalized(text) + ".";
}

std::string JobJournal::InterruptedText() const {
  std::string text = FormatText(msg::kInterruptedBefore, step_.c_str());
  if (!planned_.empty()) {
    // planned_ is non-empty here, so ModemHolds always adds a sentence.
    text += " " + ModemHolds() + " " + std::string(msg::kWriteAgain);
  }
  return text;
}

}  // namespace orvant
