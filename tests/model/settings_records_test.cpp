#include <gtest/gtest.h>

#include "model/advanced_settings.h"
#include "model/leased_line_settings.h"
#include "model/modem_settings.h"
#include "model/rs485_settings.h"
#include "model/self_dial_settings.h"

namespace orvant {
namespace {

// Each record compares all its fields: equal to its copy, unequal once one field changes (the
// last field of each record, so a comparison that stops early is caught too).
TEST(SettingsRecordsTest, CompareEqualOnlyWhenEveryFieldMatches) {
  auto check = [](auto record, auto change) {
    const auto copy = record;
    EXPECT_EQ(record, copy);
    change(record);
    EXPECT_NE(record, copy);
  };
  check(ModemSettings{}, [](ModemSettings& s) { s.user_command = "ATM0"; });
  check(SelfDialSettings{}, [](SelfDialSettings& s) { s.continuous_connection = 1; });
  check(Rs485Settings{}, [](Rs485Settings& s) { s.block_com_port = 1; });
  check(LeasedLineSettings{},
        [](LeasedLineSettings& s) { s.leased_line_mode = kLeasedLineSlaveMode; });
  check(AdvancedSettings{}, [](AdvancedSettings& s) { s.callback_phone_number = "5551234"; });
}

}  // namespace
}  // namespace orvant
