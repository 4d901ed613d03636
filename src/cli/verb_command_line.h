#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_options.h"
#include "cli/port_options.h"

namespace CLI {
class App;
}

namespace orvant::cli {

// The command line of one verb, parsed by CLI11: the options the verbs share (the ports,
// --json, --raw, --log, the configuration FILE) and each verb's own, with every mistake said in the
// tool's own words ("unknown option '--fast'", "--out needs a file name", "--com takes a port
// number from 1 to 9 ...").
//
//   VerbCommandLine line("read-back");
//   line.AddFileArgument();
//   line.AddPortOptions(PortCount::One);
//   line.AddValueOption("--out", out, "--out needs a file name");
//   if (const std::string problem = line.Parse(args); !problem.empty()) { ... exit 2 }
class VerbCommandLine {
 public:
  enum class PortCount { One, Several };

  explicit VerbCommandLine(std::string_view verb);
  ~VerbCommandLine();
  VerbCommandLine(const VerbCommandLine&) = delete;
  VerbCommandLine& operator=(const VerbCommandLine&) = delete;

  // --com N and --port DEVICE; with PortCount::Several each may be repeated.
  void AddPortOptions(PortCount count);
  void AddJsonOption();
  void AddRawOption();
  void AddLogOption();
  // The configuration FILE: exactly one, not empty.
  void AddFileArgument();
  // A switch of the verb's own (--failed): set when given.
  void AddFlagOption(const std::string& name, bool& value);
  // An option of the verb's own with one value (the last given wins). `missing` is the mistake
  // when the value is missing or empty; without it an empty value is taken.
  void AddValueOption(const std::string& name, std::optional<std::string>& value,
                      const std::string& missing);

  // Parses the arguments that follow the verb. Answers "" when they are right, otherwise the
  // mistake. --help or -h anywhere before a "--" sets HelpAsked() instead; every word after
  // "--" is an argument, not an option.
  std::string Parse(const std::vector<std::string>& args);

  bool HelpAsked() const { return help_asked_; }
  // Whether the FILE was given as an empty word ("") rather than left out.
  bool FileGivenEmpty() const { return file_given_empty_; }
  const ParsedPortOptions& ports() const { return ports_; }
  const OutputOptions& output() const { return output_; }
  const std::string& file() const { return file_; }

 private:
  std::string ParseArguments(const std::vector<std::string>& args);
  std::string CheckParsed();

  std::string verb_;
  std::unique_ptr<CLI::App> app_;
  bool takes_file_ = false;
  std::optional<PortCount> port_count_;
  std::vector<std::string> com_values_;
  std::vector<std::string> port_values_;
  std::vector<std::string> files_;
  std::vector<std::string> after_options_;  // the words after "--"
  std::optional<std::string> log_;
  // Options whose value must not be empty, with what to say then.
  std::vector<std::pair<std::string, std::string>> missing_texts_;
  std::vector<std::pair<std::string, std::optional<std::string>*>> value_options_;
  bool help_asked_ = false;
  bool file_given_empty_ = false;
  ParsedPortOptions ports_;
  OutputOptions output_;
  std::string file_;
};

}  // namespace orvant::cli
