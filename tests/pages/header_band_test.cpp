/*
 * Checks that UpdateHeaderBand turns a ModemIdentity into the band's text and colours, with one
 * parameterised case per identity, and that model display names and ModelFromName map back and
 * forth. The cases show three outcomes. An identity with 0 in its second field gets white on red
 * and the detection prompt, whatever else it holds. A complete identity gets yellow on dark blue.
 * An identity missing its revision, or for some models its firmware, gets black on light yellow,
 * and for those models the band asks for a click to detect.
 */
#include <gtest/gtest.h>

#include "model/modem_model.h"
#include "pages/header_band.h"

namespace orvant {
namespace {

// One table row: a label that becomes the test name, the identity passed in, and the text and both
// colours the band must show.
struct BandCase {
  const char* what;
  ModemIdentity identity;
  std::string text;
  Rgb text_colour;
  Rgb background;
};

class HeaderBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(HeaderBandTest, ShowsTheIdentityInItsColours) {
  const BandCase& param = GetParam();
  const HeaderBand band = UpdateHeaderBand(param.identity);
  EXPECT_EQ(band.text, param.text);
  EXPECT_EQ(band.text_colour, param.text_colour);
  EXPECT_EQ(band.background, param.background);
}

// The two long model names, reused by the cases that append a revision or a prompt to them.
const std::string kModel2 = "ORVANT-2 (PLC Self-Dialing Modem)";
const std::string kModel4 = "ORVANT-4 (Leased Line Industrial Modem)";

// The cases pin down the edges. Model 4 with firmware 0 still counts as complete, while model 2
// with firmware 0 and model 5 with no revision get the prompt. Model 1 with no revision keeps the
// trailing ", " but changes colour. Firmware 0x020C is expected as V2.12, so the minor part is
// printed in decimal. A detected NoModel has no name, so the band is blank yet keeps the complete
// colours.
INSTANTIATE_TEST_SUITE_P(
    Identities, HeaderBandTest,
    ::testing::Values(
        BandCase{"not detected",
                 {SelfDialing, 0, "Rev 3", 0x0106},
                 "NO MODEM DETECTED. PLEASE CLICK HERE TO DETECT THE MODEM.",
                 colours::kWhite,
                 colours::kRed},
        BandCase{"model 1",
                 {GeneralPurpose, 1, "Rev 1", 0},
                 "ORVANT-1 (Industrial Modem), Rev 1",
                 colours::kYellow,
                 colours::kDarkBlue},
        BandCase{"model 1 without revision",
                 {GeneralPurpose, 1, "", 0},
                 "ORVANT-1 (Industrial Modem), ",
                 colours::kBlack,
                 colours::kLightYellow},
        BandCase{"model 2 without firmware",
                 {SelfDialing, 1, "Rev 3", 0},
                 kModel2 + " - Click Here to Detect Revision and Firmware",
                 colours::kBlack,
                 colours::kLightYellow},
        BandCase{"model 2 complete",
                 {SelfDialing, 1, "Rev 3", 0x0106},
                 kModel2 + ", Rev 3, Firmware V1.06",
                 colours::kYellow,
                 colours::kDarkBlue},
        BandCase{"model 3 two-digit minor",
                 {Rs485Port, 1, "Rev 2", 0x020C},
                 "ORVANT-3 (Modem with RS485 Port), Rev 2, Firmware V2.12",
                 colours::kYellow,
                 colours::kDarkBlue},
        BandCase{"model 4 firmware does not matter",
                 {LeasedLine, 1, "Rev 1", 0},
                 kModel4 + ", Rev 1",
                 colours::kYellow,
                 colours::kDarkBlue},
        BandCase{"model 5 without revision",
                 {Advanced56K, 1, "", 0x0105},
                 "ORVANT-5 (Advanced 56K Modem) - Click Here to Detect Revision and Firmware",
                 colours::kBlack,
                 colours::kLightYellow},
        BandCase{"detected model 0",
                 {NoModel, 1, "Rev 1", 0},
                 "",
                 colours::kYellow,
                 colours::kDarkBlue}),
    [](const ::testing::TestParamInfo<BandCase>& param_info) {
      // GoogleTest accepts only letters, digits and '_' in parameter names, so blanks and hyphens
      // become '_'. For example, "model 2 complete" becomes "model_2_complete".
      std::string name = param_info.param.what;
      for (char& c : name) {
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)))
          c = '_';
      }
      return name;
    });

TEST(ModelNames, DisplayNamesMapBackExactly) {
  // The loop walks every integer from GeneralPurpose to Advanced56K, so each one must have a
  // display name that maps back to the same value.
  for (int32_t model = GeneralPurpose; model <= Advanced56K; ++model) {
    EXPECT_EQ(ModelFromName(ModelDisplayName(model)), model);
  }
  // The auto-detect entry, the empty string and a lower-case spelling all give NoModel, so the
  // match is exact and case-sensitive. The value 6 lies past the last model and has no name.
  EXPECT_EQ(ModelFromName("AUTO-DETECT MODEM TYPE"), NoModel);
  EXPECT_EQ(ModelFromName(""), NoModel);
  EXPECT_EQ(ModelFromName("orvant-1 (industrial modem)"), NoModel);
  EXPECT_EQ(ModelDisplayName(6), "");
}

}  // namespace
}  // namespace orvant
