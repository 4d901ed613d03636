/*
 * Implements the ports verb: builds a row for each COM port from the saved mapping and the serial
 * devices found, then describes every serial device, passing along the devices the rows stand for.
 * The lists are printed either as aligned text, with every system-given name made visible, or as
 * one JSON document. Parse errors exit with 2; otherwise the status comes from FinishOutput.
 */
#include "cli/ports_verb.h"

#include <ostream>
#include <string_view>

#include "cli/output_options.h"
#include "cli/printed_text.h"
#include "cli/verb_command_line.h"
#include "link/device_lines.h"
#include "link/serial_device_facts.h"
#include "model/text_format.h"
#include "model/visible_bytes.h"

namespace orvant::cli {

namespace {

// Printed to standard output for --help and after a parse mistake on standard error.
constexpr std::string_view kUsage =
    "Usage: orvant-cli ports [--json]\n"
    "Lists COM1 ... COM9 with the device each stands for and where that comes from (the\n"
    "environment ORVANT_COM<n>, the mapping saved in the Ports dialog, or found on the machine),\n"
    "then every serial device: its /dev/serial/by-id name, driver, USB vendor, product and\n"
    "serial number where the system has them, and whether another program holds it.\n"
    "  --json   print the lists as one JSON document\n";

// PortSource::None and any value not listed fall out of the switch to "none".
std::string SourceWord(PortSource source) {
  switch (source) {
    case PortSource::Environment:
      return "environment";
    case PortSource::Saved:
      return "saved";
    case PortSource::Found:
      return "found";
    case PortSource::None:
      break;
  }
  return "none";
}

// Empty text becomes JSON null, so a reader can tell a missing fact from one that is present.
nlohmann::json OrNull(const std::string& text) {
  return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

nlohmann::json DeviceJson(const SerialDeviceFacts& facts) {
  // usb stays null unless a vendor id is known; product_id is kept as a string even when empty,
  // while the named strings fall back to null.
  nlohmann::json usb = nullptr;
  if (!facts.usb_vendor_id.empty()) {
    usb = {{"vendor_id", facts.usb_vendor_id},
           {"product_id", facts.usb_product_id},
           {"manufacturer", OrNull(facts.usb_manufacturer)},
           {"product", OrNull(facts.usb_product)},
           {"serial", OrNull(facts.usb_serial)}};
  }
  return {{"device", facts.device},
          {"kernel_name", OrNull(facts.kernel_name)},
          {"by_id", OrNull(facts.by_id)},
          {"driver", OrNull(facts.driver)},
          {"usb", usb},
          {"state", DeviceUseWord(facts.use)},
          {"state_text", DeviceUseText(facts)},
          {"modem_manager", OrNull(ModemManagerText(facts.modem_manager))}};
}

// Names from the system and from devices (a process that holds a port, a USB product string)
// may hold control bytes: they are shown, never sent to the terminal.
std::string Shown(const std::string& line) {
  return VisibleText(line, TextKind::Name);
}

void PrintText(const std::vector<PortRow>& rows, const std::vector<SerialDeviceFacts>& devices,
               std::ostream& out) {
  // The width starts at 1, the width of the "-" shown for a row without a device; the widest
  // device name then sets the column.
  std::size_t width = 1;
  for (const PortRow& row : rows) {
    width = std::max(width, row.in_use.device.size());
  }
  for (const PortRow& row : rows) {
    const std::string device = row.in_use.device.empty() ? "-" : row.in_use.device;
    // The whole formatted line goes through Shown, since the source text may also come from the
    // system.
    out << Shown(FormatText("%-5s %-*s  %s", row.port_name.c_str(), static_cast<int>(width),
                            device.c_str(), row.source_text.c_str()))
        << "\n";
  }
  // The heading is always printed; " none found" is added when no serial device was found.
  out << "\nSerial devices:" << (devices.empty() ? " none found" : "") << "\n";
  for (const SerialDeviceFacts& facts : devices) {
    out << Shown(facts.device) << "\n";
    for (const std::string& line : DeviceFactLines(facts)) {
      out << "    " << Shown(line) << "\n";
    }
  }
}

}  // namespace

int RunPortsVerb(const std::vector<std::string>& args, CliStreams& io) {
  VerbCommandLine line("ports");
  line.AddJsonOption();
  if (const std::string problem = line.Parse(args); !problem.empty()) {
    io.err << "orvant-cli ports: " << problem << "\n" << kUsage;
    // A mistake in the arguments prints the usage on standard error and exits with 2.
    return 2;
  }
  // Help is checked only after a successful parse, so bad arguments given with --help still exit
  // with 2.
  if (line.HelpAsked()) {
    io.out << kUsage;
    return 0;
  }
  const OutputOptions& output = line.output();
  const std::vector<PortRow> rows = PortRows(LoadPortMapping(), FindSerialDevices());
  std::vector<std::string> in_use;
  for (const PortRow& row : rows) {
    in_use.push_back(row.in_use.device);
  }
  const std::vector<SerialDeviceFacts> devices = DescribeSerialDevices(in_use);
  if (!output.json) {
    PrintText(rows, devices, io.out);
    return FinishOutput("ports", io);
  }
  nlohmann::json com_ports = nlohmann::json::array();
  for (const PortRow& row : rows) {
    com_ports.push_back({{"port", row.port_name},
                         {"device", OrNull(row.in_use.device)},
                         {"source", SourceWord(row.in_use.source)},
                         {"source_text", row.source_text}});
  }
  nlohmann::json device_list = nlohmann::json::array();
  for (const SerialDeviceFacts& facts : devices) {
    device_list.push_back(DeviceJson(facts));
  }
  // One document holds both lists: com_ports in row order and the described devices.
  PrintJson({{"verb", "ports"}, {"com_ports", com_ports}, {"devices", device_list}}, io.out);
  return FinishOutput("ports", io);
}

}  // namespace orvant::cli
