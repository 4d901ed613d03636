/*
 * Checks lookups in the resource string table by id: fixed texts at known ids, model display names
 * at id 79 plus the model number, a baud-rate id range in ascending order, empty text for unknown
 * ids, and the size, ends and order of the country list.
 */
#include <gtest/gtest.h>

#include <string>

#include "res/commands.h"
#include "res/countries.h"
#include "res/messages.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::res {
namespace {

TEST(StringTableTest, AnchorsHaveTheirTexts) {
  EXPECT_EQ(Text(ids::kAppTitle), "VELNOR ORVANT Wizard");
  // The title is also reachable by its raw numeric id and must give the same text.
  EXPECT_EQ(Text(57344), "VELNOR ORVANT Wizard");
  EXPECT_EQ(Text(24000),
            "ERROR: Timeout opening COM port. Make sure the device exists and is not in use.");
  EXPECT_EQ(Text(ids::kAutoDetectModemType), "AUTO-DETECT MODEM TYPE");
  EXPECT_EQ(Text(ids::kProjectsFilePattern), "/Projects/*.qmx");
  // The subtitle carries a real line break after "test ".
  EXPECT_NE(Text(ids::kHeaderComSubtitle).find("test \nthe modem"), std::string::npos);
}

TEST(StringTableTest, DisplayNameOfModelIsString79PlusModel) {
  const char* const names[] = {"ORVANT-1 (Industrial Modem)", "ORVANT-2 (PLC Self-Dialing Modem)",
                               "ORVANT-3 (Modem with RS485 Port)",
                               "ORVANT-4 (Leased Line Industrial Modem)",
                               "ORVANT-5 (Advanced 56K Modem)"};
  for (int m = 1; m <= 5; ++m) {
    SCOPED_TRACE(m);
    // For example, model 3 maps to id 82, whose text is "ORVANT-3 (Modem with RS485 Port)".
    EXPECT_EQ(ids::ModelNameId(m), 79 + m);
    EXPECT_EQ(Text(79 + m), names[m - 1]);
  }
}

TEST(StringTableTest, BaudIdsHoldAscendingSpeeds) {
  // Starting from 0 means the first speed must be positive. std::stol throws on a text that is not
  // a number, which fails the test.
  long previous = 0;
  for (int id = ids::kBaudFirst; id <= ids::kBaudLast; ++id) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(HasText(id));
    const long speed = std::stol(Text(id));
    EXPECT_GT(speed, previous);
    previous = speed;
  }
  EXPECT_EQ(Text(ids::kBaudFirst), "300");
  EXPECT_EQ(Text(ids::kBaudLast), "115200");
  // Ids the pages pick one by one out of the range.
  EXPECT_EQ(Text(23204), "9600");
  EXPECT_EQ(Text(23210), "38400");
  EXPECT_EQ(Text(23215), "56000");
  EXPECT_EQ(Text(23216), "57600");
}

TEST(StringTableTest, UnknownIdGivesEmptyText) {
  // Ids 79 and 85 sit just outside the model-name ids 80 to 84, and negative ids and 0 must also
  // give empty text.
  for (int id : {-1, 0, 1, 14, 79, 85, 23218, 99999}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(HasText(id));
    EXPECT_EQ(Text(id), "");
  }
}

TEST(CountryListTest, HasTheOpenPageEntriesInOrder) {
  const auto& countries = CountryList();
  ASSERT_EQ(countries.size(), 111u);
  EXPECT_EQ(countries.front(), "Argentina");
  EXPECT_EQ(countries.back(), "Zimbabwe");
  // Locale pre-selection picks the first entry that begins with the locale's country.
  EXPECT_EQ(countries[43], "India");
  EXPECT_EQ(countries[44], "Indonesia");
}

}  // namespace
}  // namespace orvant::res
