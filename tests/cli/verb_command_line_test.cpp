/*
 * Tests how VerbCommandLine turns a verb's words into ports, a FILE, option values and one problem
 * string. ParseLine builds a "write" verb with every kind of option, parses the words and copies
 * out what the tests compare. Parse returns an empty string when it accepts the words, or else the
 * text of the problem it found. The cases check the order of repeated ports, that the last value
 * given wins, the exact wording of each mistake, "--" ending the options, paths that lead to one
 * device, help asked anywhere, and a verb that takes one port.
 */
#include "cli/verb_command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace orvant::cli {
namespace {

// A verb with every kind of option: FILE, several ports, a value of its own, --json, --raw,
// --log.
struct Parsed {
  // Empty when Parse accepted the words; otherwise the exact message the tests compare.
  std::string problem;
  bool help = false;
  std::vector<std::string> ports;
  std::string file;
  // Stays unset unless --out is given; Parse writes into this field itself.
  std::optional<std::string> out;
  OutputOptions output;
};

Parsed ParseLine(const std::vector<std::string>& args) {
  VerbCommandLine line("write");
  // Declared before the options are added because AddValueOption is handed parsed.out, and Parse
  // fills it directly; nothing copies it back afterwards.
  Parsed parsed;
  line.AddFileArgument();
  line.AddPortOptions(VerbCommandLine::PortCount::Several);
  line.AddValueOption("--out", parsed.out, "--out needs a file name");
  line.AddJsonOption();
  line.AddRawOption();
  line.AddLogOption();
  // All Add calls come first, so Parse knows every option the verb accepts.
  parsed.problem = line.Parse(args);
  parsed.help = line.HelpAsked();
  // PortLabel gives a --port path as it was typed and --com N as "COMN", in the order the options
  // were given.
  for (const PortOptions& port : line.ports().ports) {
    parsed.ports.push_back(PortLabel(port));
  }
  parsed.file = line.file();
  parsed.output = line.output();
  return parsed;
}

// The FILE sits between options, and values come both as a separate word and after "=".
TEST(VerbCommandLine, TakesRepeatedPortsInOrderAndEveryFormOfValue) {
  const Parsed parsed =
      ParseLine({"--port", "/dev/ttyUSB1", "a.qmx", "--port=/dev/ttyUSB0", "--json",
                 "--log=line.log", "--out", "b.qmx", "--out", "c.qmx", "--raw"});
  EXPECT_EQ(parsed.problem, "");
  EXPECT_EQ(parsed.ports, (std::vector<std::string>{"/dev/ttyUSB1", "/dev/ttyUSB0"}));
  EXPECT_EQ(parsed.file, "a.qmx");
  EXPECT_TRUE(parsed.output.json);
  EXPECT_TRUE(parsed.output.raw);
  EXPECT_EQ(parsed.output.log, "line.log");
  EXPECT_EQ(parsed.out, "c.qmx");  // the last one given wins
  // --raw is off when it is not given.
  EXPECT_FALSE(ParseLine({"a.qmx"}).output.raw);
  // Both forms of --com give labels in the order given: 3, then 1.
  EXPECT_EQ(ParseLine({"a.qmx", "--com", "3", "--com=1"}).ports,
            (std::vector<std::string>{"COM3", "COM1"}));
}

TEST(VerbCommandLine, SaysEveryMistakeInItsOwnWords) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // An empty word counts as no FILE; "--fast=yes" is reported by its name only; "--out=" counts as
  // no value; --com quotes the rejected word, even an empty one. Control characters in a --port
  // path are not a parse problem, but a FILE quoted back shows ESC as \x1B and LF as \n.
  for (const Case& c : std::vector<Case>{
           {{}, "no configuration FILE given"},
           {{""}, "no configuration FILE given"},
           {{"a.qmx", "b.qmx"}, "more than one FILE given ('a.qmx', 'b.qmx')"},
           {{"a.qmx", "--fast"}, "unknown option '--fast'"},
           {{"a.qmx", "--fast=yes"}, "unknown option '--fast'"},
           {{"a.qmx", "--out"}, "--out needs a file name"},
           {{"a.qmx", "--out="}, "--out needs a file name"},
           {{"a.qmx", "--log"}, "--log needs a file name"},
           {{"a.qmx", "--com"}, "--com takes a port number from 1 to 9 (COM1 ... COM9), not ''"},
           {{"a.qmx", "--com", "10"},
            "--com takes a port number from 1 to 9 (COM1 ... COM9), not '10'"},
           {{"a.qmx", "--port="}, "--port takes a device path, such as /dev/ttyUSB0"},
           {{"a.qmx", "--com", "1", "--port", "/dev/ttyS0"},
            "give either --com or --port, not both"},
           {{"a.qmx", "--port", "/dev/ttyS0", "--port", "/dev/ttyS0"},
            "/dev/ttyS0 is given more than once"},
           {{"a.qmx", "--", "b.qmx"}, "more than one FILE given ('a.qmx', 'b.qmx')"},
           // An argument quoted back is shown, never sent to the terminal as it is.
           {{"a.qmx", "--port", "/dev/x\n\033[2J"}, ""},
           {{"a.qmx", "\033[2J\n"}, "more than one FILE given ('a.qmx', '\\x1B[2J\\n')"},
       }) {
    // The failing word list is printed beside the mismatch.
    EXPECT_EQ(ParseLine(c.args).problem, c.problem) << ::testing::PrintToString(c.args);
  }
}

// "--" ends the options: a file whose name begins with a dash is a file.
TEST(VerbCommandLine, EndOfOptionsMakesEveryLaterWordAFile) {
  // An option given before "--" still counts.
  const Parsed dashed = ParseLine({"--json", "--", "-weird.qmx"});
  EXPECT_EQ(dashed.problem, "");
  EXPECT_EQ(dashed.file, "-weird.qmx");
  EXPECT_TRUE(dashed.output.json);
  // After "--", "--help" is taken as the file name, not as a request for help.
  const Parsed help_after = ParseLine({"--", "--help"});
  EXPECT_FALSE(help_after.help);
  EXPECT_EQ(help_after.file, "--help");
  // A verb without a FILE argument accepts "--" on its own, but any word after it is reported as
  // unexpected.
  VerbCommandLine no_file("detect");
  no_file.AddPortOptions(VerbCommandLine::PortCount::Several);
  EXPECT_EQ(no_file.Parse({"--"}), "");
  VerbCommandLine stray("detect");
  stray.AddPortOptions(VerbCommandLine::PortCount::Several);
  EXPECT_EQ(stray.Parse({"--", "x"}), "unexpected argument 'x'");
}

// One device under two names (a relative path and a link to it) is one modem given twice.
TEST(VerbCommandLine, TheSameDeviceUnderTwoNamesIsAMistake) {
  // An ordinary file is enough here: the check compares what the two paths lead to, not whether
  // they are devices.
  const std::string folder = ::testing::TempDir() + "/same_device";
  std::filesystem::create_directories(folder);
  const std::string device = folder + "/s1";
  std::ofstream(device) << "";
  // A link left by an earlier run is removed first, since create_symlink throws when the link
  // already exists.
  std::filesystem::remove(folder + "/link");
  std::filesystem::create_symlink(device, folder + "/link");
  // The message quotes both paths exactly as given, the target first.
  EXPECT_EQ(ParseLine({"a.qmx", "--port", device, "--port", folder + "/link"}).problem,
            "'" + device + "' and '" + folder +
                "/link' are the same device; give each modem's "
                "port once");
  // A path with "/./" in it leads to the same file as the plain path.
  EXPECT_EQ(ParseLine({"a.qmx", "--port", device, "--port", folder + "/./s1"}).problem,
            "'" + device + "' and '" + folder +
                "/./s1' are the same device; give each modem's "
                "port once");
  // Devices that are not there are told apart by name only.
  EXPECT_EQ(ParseLine({"a.qmx", "--port", folder + "/gone", "--port", folder + "/./gone"}).problem,
            "");
  std::filesystem::remove_all(folder);
}

TEST(VerbCommandLine, HelpAnywhereAsksForHelp) {
  // Help is noticed even after a complete, valid line.
  EXPECT_TRUE(ParseLine({"a.qmx", "--port", "/dev/ttyS0", "--help"}).help);
  EXPECT_TRUE(ParseLine({"-h"}).help);
  EXPECT_FALSE(ParseLine({"a.qmx"}).help);
}

TEST(VerbCommandLine, AVerbOfOnePortRefusesSeveral) {
  VerbCommandLine line("read-back");
  line.AddPortOptions(VerbCommandLine::PortCount::One);
  // The message starts with the name given to the constructor, and the second --com is refused
  // even though each value is valid on its own.
  EXPECT_EQ(line.Parse({"--com", "1", "--com", "2"}), "read-back takes one port");
}

}  // namespace
}  // namespace orvant::cli
