#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace orvant::cli {

// Why the configuration file named on the command line cannot be read ("no such file", "is a
// folder, not a file", "cannot be read", "not a regular file"), or nothing when it can. Opens
// without blocking, so a named pipe at that path cannot hang the tool.
std::optional<std::string> UnreadableReason(const std::string& path);

// For a verb's FILE argument: says on err why the file cannot be read ("orvant-cli VERB:
// 'FILE': reason") and answers false; answers true when it can be read.
bool CheckReadableFile(std::string_view verb, const std::string& path, std::ostream& err);

// For a file's own COM port (no --com or --port given): what is wrong with a "Device=" outside
// COM1 ... COM9 ("FILE names no COM port from COM1 to COM9 ..."); nothing for a port in range.
std::optional<std::string> FilePortProblem(const std::string& file, int32_t device);

// "COM3", or the device given with --port, for messages that name where the modem hangs.
std::string PortNameForMessages(int32_t device, const std::string& port_device);

// The model's display name, or "no known model".
std::string ModelNameForMessages(int32_t model);

}  // namespace orvant::cli
