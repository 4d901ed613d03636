/*
 * Checks the COM rules without a page. It covers the converters from parity, stop-bit and
 * flow-control texts to serial-port codes, and ComSettingsProblems, whose report must put baud
 * problems before data-format problems under one heading. The report must also name the matching
 * field for each line. Cases run through a parameterized suite: each ComCase pairs a model and
 * settings with the exact report text and field list, and an empty text with an empty list means
 * the settings pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/device_lines.h"
#include "model/com_settings.h"
#include "model/modem_model.h"
#include "pages/com_page.h"
#include "protocol/configuration_rules.h"

namespace orvant {
namespace {

// Matching is exact and case-sensitive. An unrecognized text falls back to a fixed code: even
// parity (2), one stop bit (0) or no flow control (0). That is why "1.5" stop bits gives the same
// code as "1".
TEST(ComSettingsCodes, TextsConvertToSerialPortCodes) {
  EXPECT_EQ(ParityCode("None"), 0);
  EXPECT_EQ(ParityCode("Odd"), 1);
  EXPECT_EQ(ParityCode("Even"), 2);
  EXPECT_EQ(ParityCode("Mark"), 3);
  EXPECT_EQ(ParityCode("Space"), 4);
  EXPECT_EQ(ParityCode("none"), 2);  // unknown texts give even
  EXPECT_EQ(StopBitsCode("1"), 0);
  EXPECT_EQ(StopBitsCode("2"), 2);
  EXPECT_EQ(StopBitsCode("1.5"), 0);
  EXPECT_EQ(FlowControlCode("None"), 0);
  EXPECT_EQ(FlowControlCode("Hardware (RTS/CTS)"), 1);
  EXPECT_EQ(FlowControlCode("Software (Xon/Xoff)"), 2);
  EXPECT_EQ(FlowControlCode("Hardware"), 0);
}

using Fields = std::vector<SettingsField>;

struct ComCase {
  int32_t model;
  ComSettings settings;
  std::string problems;
  Fields fields;  // the setting each line names
};

class ComValidationTest : public ::testing::TestWithParam<ComCase> {};

// Text() and Fields() come from the same report, so the order of the lines and the order of the
// fields must agree.
TEST_P(ComValidationTest, ReportsBaudAndFormatProblemsInOrder) {
  const ValidationReport report = ComSettingsProblems(GetParam().settings, GetParam().model);
  EXPECT_EQ(report.Text(), GetParam().problems);
  EXPECT_EQ(report.Fields(), GetParam().fields);
}

constexpr SettingsField kBaud = SettingsField::ComBaudRate;
constexpr SettingsField kFormat = SettingsField::ComDataFormat;

// Each expected report is kHead followed by one bulleted line per problem, and each line ends in a
// newline.
const std::string kHead = "The following errors were found:\n\n";
const std::string kInvalidBaud = "* Invalid baud rate selected.\n";
// Self-dialing refuses three more formats (8E2, 8O2, 7N1) than the four-item list in kFormats.
const std::string kSelfDialFormats =
    "* The following communications combinations are not valid: (8S1, 8S2, 8M1, 8M2, 8E2, 8O2, "
    "7N1).\n";
const std::string kFormats =
    "* The following communications combinations are not valid: (8S1, 8S2, 8M1, 8M2).\n";

// Device and flow control stay at their ComSettings defaults, so only the four fields passed in
// vary between cases.
ComSettings With(std::string baud, std::string data, std::string parity, std::string stop) {
  ComSettings settings;
  settings.baud_rate = std::move(baud);
  settings.data_bits = std::move(data);
  settings.parity = std::move(parity);
  settings.stop_bits = std::move(stop);
  return settings;
}

// Traced cases: 8-Even-2 is refused on self-dialing but passes on the general-purpose and RS485
// models. 7N1 alone gives the singular wording on a leased line but passes on general-purpose.
// 115200 is invalid on the RS485 model while 57600 passes. When a case has both problems, the baud
// line comes first.
INSTANTIATE_TEST_SUITE_P(
    Models, ComValidationTest,
    ::testing::Values(
        ComCase{SelfDialing, With("1200", "8", "None", "1"), kHead + kInvalidBaud, {kBaud}},
        ComCase{GeneralPurpose,
                With("", "8", "None", "1"),
                kHead + "* No baud rate selected.\n",
                {kBaud}},
        ComCase{SelfDialing, With("9600", "8", "Even", "2"), kHead + kSelfDialFormats, {kFormat}},
        ComCase{GeneralPurpose, With("9600", "8", "Even", "2"), "", {}},
        ComCase{Rs485Port, With("9600", "8", "Even", "2"), "", {}},
        ComCase{LeasedLine,
                With("9600", "7", "None", "1"),
                kHead + "* The following communications combination is not valid: 7N1.\n",
                {kFormat}},
        ComCase{GeneralPurpose, With("9600", "7", "None", "1"), "", {}},
        ComCase{Rs485Port, With("57600", "8", "None", "1"), "", {}},
        ComCase{Rs485Port, With("115200", "8", "None", "1"), kHead + kInvalidBaud, {kBaud}},
        ComCase{Advanced56K, With("9600", "8", "Mark", "1"), kHead + kFormats, {kFormat}},
        ComCase{SelfDialing,
                With("300", "8", "Space", "2"),
                kHead + kInvalidBaud + kSelfDialFormats,
                {kBaud, kFormat}},
        ComCase{GeneralPurpose,
                [] {
                  ComSettings settings = With("9600", "8", "None", "1");
                  // A device equal to kComPortCount is refused, and the report names ComDevice.
                  settings.device = kComPortCount;  // from a damaged file
                  return settings;
                }(),
                kHead + "* Invalid COM port selected.\n",
                {SettingsField::ComDevice}}));

}  // namespace
}  // namespace orvant
