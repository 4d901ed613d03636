#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvant {

// How a part of a write stays in the modem.
enum class PartKind {
  Setting,  // an AT setting: held by the modem only until a power cycle, unless saved after it
  Save,     // the save-profile command: keeps the settings sent before it
  Stored,   // a microcontroller string: kept by the microcontroller at once
};

// One part of a write, named as the person reads it ("the general settings").
struct JobPart {
  std::string name;
  PartKind kind = PartKind::Setting;
  bool operator==(const JobPart&) const = default;
};

// What a write has done to the modem so far: the parts it is made of, in order, and how many
// of them went through; and, when a stop request ended it, the step it stopped at. The write
// plans its parts once and its passes mark each part done as its last exchange is confirmed;
// a failure or a stop can then say what the modem holds now.
class JobJournal {
 public:
  void Plan(std::vector<JobPart> parts);
  // Marks the next planned part of that name done (a part not planned is ignored).
  void Done(std::string_view part);
  // A setting exchange of the part under way went through: the part is sent in part.
  void SentSomething() { part_begun_ = true; }
  // A stop request ended the job before `step` (an exchange, or a whole job not started).
  void Stopped(std::string step);

  bool interrupted() const { return interrupted_; }
  const std::string& step() const { return step_; }
  const std::vector<JobPart>& planned() const { return planned_; }
  std::size_t done_count() const { return done_; }

  // What the modem holds now, as one sentence: "The factory reset and the general settings were
  // sent; the settings were not saved in the modem; the leased-line settings were not sent."
  // Empty when no parts were planned.
  std::string ModemHolds() const;
  // What a person reads about a job that a stop request ended: "Interrupted before Modem Setup
  // String.", then for a write what the modem holds and that it should be written again.
  std::string InterruptedText() const;

 private:
  std::vector<JobPart> planned_;
  std::size_t done_ = 0;
  bool part_begun_ = false;
  bool interrupted_ = false;
  std::string step_;
};

}  // namespace orvant
