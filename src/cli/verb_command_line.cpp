/*
 * Builds one verb's CLI11 parser from the Add calls and turns the outcome into a single mistake
 * text, or "" when the arguments are right. Every Add call must come before Parse: each registers
 * an option on app_, and some also record an entry in missing_texts_ or value_options_ that the
 * checks after parsing read. Parse sets aside the words after "--", lets CLI11 parse the rest, and
 * turns a CLI11 error into the tool's own wording when it names a registered option. CheckParsed
 * then checks leftovers, the FILE, empty values and ports in that order and answers the first
 * mistake found.
 */
#include "cli/verb_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iterator>

#include "model/visible_bytes.h"

namespace orvant::cli {

namespace {

// Answered when CLI11's error text contains "--com"; the entries in missing_texts_ are tried in
// the order they were registered, and the first that matches wins.
constexpr const char* kComMissing = "--com takes a port number from 1 to 9 (COM1 ... COM9), not ''";
constexpr const char* kPortMissing = "--port takes a device path, such as /dev/ttyUSB0";

}  // namespace

// allow_extras keeps unknown words in remaining() instead of making CLI11 throw, so CheckParsed
// can word them as "unknown option" or "unexpected argument".
VerbCommandLine::VerbCommandLine(std::string_view verb)
    : verb_(verb), app_(std::make_unique<CLI::App>()) {
  app_->name("orvant-cli " + verb_);
  app_->set_help_flag("--help,-h");
  app_->allow_extras();
}

VerbCommandLine::~VerbCommandLine() = default;

// expected(1) with allow_extra_args(false) makes each --com or --port take exactly one word, and
// TakeAll keeps every repetition. The one-port rule is not enforced here; CheckParsed applies it,
// and only after port_count_ has been set.
void VerbCommandLine::AddPortOptions(PortCount count) {
  port_count_ = count;
  app_->add_option("--com", com_values_)
      ->type_size(1)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app_->add_option("--port", port_values_)
      ->type_size(1)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  missing_texts_.emplace_back("--com", kComMissing);
  missing_texts_.emplace_back("--port", kPortMissing);
}

void VerbCommandLine::AddJsonOption() {
  app_->add_flag("--json", output_.json);
}

void VerbCommandLine::AddRawOption() {
  app_->add_flag("--raw", output_.raw);
}

void VerbCommandLine::AddLogOption() {
  AddValueOption("--log", log_, "--log needs a file name");
}

// Words after "--" are appended to files_ later, in CheckParsed, so the count of FILEs is checked
// there rather than by CLI11.
void VerbCommandLine::AddFileArgument() {
  takes_file_ = true;
  app_->add_option("FILE", files_);
}

void VerbCommandLine::AddFlagOption(const std::string& name, bool& value) {
  app_->add_flag(name, value);
}

// The callback writes into the caller's optional through a captured reference, so that optional
// must outlive Parse. TakeLast means "--out a --out b" leaves "b". The entry in value_options_
// lets CheckParsed catch a value that was given but empty.
void VerbCommandLine::AddValueOption(const std::string& name, std::optional<std::string>& value,
                                     const std::string& missing) {
  app_->add_option_function<std::string>(name, [&value](const std::string& text) { value = text; })
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  if (!missing.empty()) {
    missing_texts_.emplace_back(name, missing);
  }
  value_options_.emplace_back(name, &value);
}

std::string VerbCommandLine::Parse(const std::vector<std::string>& args) {
  // The mistake may quote an argument: its control bytes are shown, not sent to the terminal.
  return VisibleText(ParseArguments(args), TextKind::Name);
}

std::string VerbCommandLine::ParseArguments(const std::vector<std::string>& args) {
  // "--" ends the options: every word after it is an argument ("show -- -plant.qmx").
  const auto end_of_options = std::find(args.begin(), args.end(), "--");
  if (end_of_options != args.end()) {
    after_options_.assign(end_of_options + 1, args.end());
  }
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(std::make_reverse_iterator(end_of_options), args.rend());
  try {
    app_->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    help_asked_ = true;
    return {};
  } catch (const CLI::ParseError& error) {
    const std::string what = error.what();
    // The tool's own text is chosen when the error names a registered option; otherwise CLI11's
    // own text is returned unchanged.
    for (const auto& [name, missing] : missing_texts_) {
      if (what.find(name) != std::string::npos) {
        return missing;
      }
    }
    return what;
  }
  return CheckParsed();
}

std::string VerbCommandLine::CheckParsed() {
  // Only the first leftover is reported, since both branches return. A word counts as an option
  // only when it is longer than "-", so a lone "-" is reported as an argument. "--fast=3" is
  // reported as '--fast'.
  for (const std::string& extra : app_->remaining()) {
    if (extra.size() > 1 && extra.front() == '-') {
      return "unknown option '" + extra.substr(0, extra.find('=')) + "'";
    }
    return "unexpected argument '" + extra + "'";
  }
  // With a FILE argument, "show -- -plant.qmx" turns "-plant.qmx" into a FILE; without one, the
  // first word after "--" is the mistake.
  for (const std::string& word : after_options_) {
    if (!takes_file_) {
      return "unexpected argument '" + word + "'";
    }
    files_.push_back(word);
  }
  for (const auto& [name, value] : value_options_) {
    // Only an empty value that has a missing text fails; options registered without one keep the
    // "".
    if (*value && (*value)->empty()) {
      for (const auto& [missing_name, missing] : missing_texts_) {
        if (missing_name == name) {
          return missing;
        }
      }
    }
  }
  // When two or more are given, the first two are named, e.g. "more than one FILE given ('a.qmx',
  // 'b.qmx')". An empty word gets the same text as a missing FILE, but also sets file_given_empty_
  // so that callers can tell the two apart.
  if (takes_file_) {
    if (files_.empty()) {
      return "no configuration FILE given";
    }
    if (files_.size() > 1) {
      return "more than one FILE given ('" + files_[0] + "', '" + files_[1] + "')";
    }
    if (files_.front().empty()) {
      file_given_empty_ = true;
      return "no configuration FILE given";
    }
    file_ = files_.front();
  }
  // Without --log the log name is "".
  output_.log = log_.value_or("");
  // Port checks run only for verbs that called AddPortOptions. Under PortCount::One, two ports are
  // refused, with wording of its own for the terminal verb.
  if (port_count_) {
    ports_ = PortsFromValues(com_values_, port_values_);
    if (!ports_.error.empty()) {
      return ports_.error;
    }
    if (*port_count_ == PortCount::One && ports_.ports.size() > 1) {
      return verb_ == "terminal" ? "the terminal talks to one port" : verb_ + " takes one port";
    }
  }
  return {};
}

}  // namespace orvant::cli
