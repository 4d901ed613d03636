/*
 * Exercises the COM settings page through a shared sheet fixture. Each test sets the identity's
 * model, activates the page so it fills its lists, and then either reads the page's controls or
 * hands an edited copy back through one of the page's handlers. The assertions cover the entries
 * each model offers and the factory values selected. They also cover a stored speed the list
 * lacks, which is shown unselected, stored empty and refused by validation with a single focus
 * request. The remaining checks cover prefix selection in list controls, restoring defaults after
 * detection, and refilling the lists from the header band's detection dialog.
 */
#include <gtest/gtest.h>

#include "support/sheet_fixture.h"

namespace orvant {
namespace {

using testing::SheetFixture;

class ComPageTest : public SheetFixture {
 protected:
  // Shows the COM page for a model as the wizard would (activation fills the lists).
  const ComPageControls& ShowFor(int32_t model) {
    // The model is set before activation because activation is what fills the lists for that
    // model.
    sheet.identity.model = model;
    sheet.SetActivePage(PageId::Com);
    return sheet.com_page.Controls();
  }
};

// Each model gets a different speed list. Self-dialing starts at 2400 and lacks 300, 1200 and
// 115200. The 56K model lacks only 14400. NoModel gets all ten entries.
TEST_F(ComPageTest, BaudListsDependOnTheModel) {
  using Entries = std::vector<std::string>;
  EXPECT_EQ(ShowFor(SelfDialing).baud_rate.entries,
            (Entries{"2400", "4800", "9600", "14400", "19200", "38400", "57600"}));
  EXPECT_EQ(ShowFor(Advanced56K).baud_rate.entries,
            (Entries{"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
  EXPECT_EQ(ShowFor(NoModel).baud_rate.entries,
            (Entries{"300", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600",
                     "115200"}));
  // Data bits and parity are checked only on the general-purpose model.
  EXPECT_EQ(ShowFor(GeneralPurpose).data_bits.entries, (Entries{"7", "8"}));
  EXPECT_EQ(ShowFor(GeneralPurpose).parity.entries,
            (Entries{"Even", "Odd", "None", "Mark", "Space"}));
}

TEST_F(ComPageTest, FactoryValuesAreSelected) {
  // Nothing in sheet.com is set beforehand, so these selections come from its factory values.
  const ComPageControls& controls = ShowFor(GeneralPurpose);
  EXPECT_EQ(controls.device, 0);
  EXPECT_EQ(controls.baud_rate.SelectedText(), "9600");
  EXPECT_EQ(controls.parity.SelectedText(), "None");
  EXPECT_EQ(controls.data_bits.SelectedText(), "8");
  EXPECT_EQ(controls.stop_bits.SelectedText(), "1");
  EXPECT_EQ(controls.flow_control.SelectedText(), "Hardware (RTS/CTS)");
}

TEST_F(ComPageTest, AStoredSpeedTheModelLacksShowsNoSelectionAndIsRefused) {
  // 1200 is absent from the self-dialing list, which starts at 2400, so the list shows no
  // selection (-1).
  sheet.com.current.baud_rate = "1200";
  EXPECT_EQ(ShowFor(SelfDialing).baud_rate.selected, -1);

  // A copy of the shown controls is edited and passed back, as a person's choice would be. The
  // baud list still has no selection, so the handler stores an empty baud rate next to the new
  // parity.
  ComPageControls shown = sheet.com_page.Controls();
  shown.parity.selected = 1;  // the person picks "Odd"
  sheet.com_page.OnSelectionChanged(shown);
  EXPECT_EQ(sheet.com.current.baud_rate, "");
  EXPECT_EQ(sheet.com.current.parity, "Odd");
  // An edit leaves the settings neither written nor saved.
  EXPECT_EQ(sheet.com.written, 0);
  EXPECT_EQ(sheet.com.saved, 0);

  // Validation fails on the speed and asks for focus on the baud field exactly once; a second
  // TakeFieldToFocus returns nullopt.
  EXPECT_FALSE(sheet.com_page.ValidateComPage());
  EXPECT_EQ(ui.Messages().back(),
            "The following errors were found:\n\n"
            "* Invalid baud rate selected.\n");
  EXPECT_EQ(sheet.TakeFieldToFocus(), SettingsField::ComBaudRate);
  EXPECT_EQ(sheet.TakeFieldToFocus(), std::nullopt);  // named once
}

// SelectByText picks an entry that starts with the given text, ignoring case, so "11" finds 115200
// and "none" finds None. Text with no match and empty text both leave the selection at -1.
TEST_F(ComPageTest, ListsSelectByPrefixIgnoringCase) {
  ListControl list{{"300", "1200", "115200"}, -1};
  list.SelectByText("11");
  EXPECT_EQ(list.SelectedText(), "115200");
  ListControl parity{{"Even", "Odd", "None"}, -1};
  parity.SelectByText("none");
  EXPECT_EQ(parity.SelectedText(), "None");
  parity.SelectByText("Space");
  EXPECT_EQ(parity.selected, -1);
  parity.SelectByText("");
  EXPECT_EQ(parity.selected, -1);
}

TEST_F(ComPageTest, RestoreAfterDetectionSelectsTheFactoryValues) {
  // Non-factory values are stored first, so the restore visibly changes the device, the speed and
  // the flow control.
  sheet.com.current = {3, "19200", "Even", "7", "2", "None"};
  ShowFor(SelfDialing);
  // The identity is marked as detected before the restore. The restore then resets current to a
  // default-constructed ComSettings, clears written and shows one message.
  sheet.identity.detected = 1;
  sheet.com_page.OnRestoreDefaults();
  const ComPageControls& controls = sheet.com_page.Controls();
  EXPECT_EQ(controls.device, 0);
  EXPECT_EQ(controls.baud_rate.SelectedText(), "9600");
  EXPECT_EQ(controls.flow_control.SelectedText(), "Hardware (RTS/CTS)");
  EXPECT_EQ(sheet.com.current, ComSettings{});
  EXPECT_EQ(sheet.com.written, 0);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Factory defaults have been loaded."});
}

TEST_F(ComPageTest, HeaderBandDetectionRefillsTheListsAndCommits) {
  ShowFor(NoModel);
  // The detect dialog set here replaces the identity with the RS485-port model, revision "Rev 1"
  // and firmware 0x0103, which the band shows as V1.03.
  sheet.SetDetectModemDialog([&] { sheet.identity = {Rs485Port, 1, "Rev 1", 0x0103}; });
  sheet.com_page.OnHeaderBandClicked();
  const ComPageControls& controls = sheet.com_page.Controls();
  // The lists are refilled for the new model, whose speed list starts at 2400.
  EXPECT_EQ(controls.baud_rate.entries.front(), "2400");
  EXPECT_EQ(controls.band.text, "ORVANT-3 (Modem with RS485 Port), Rev 1, Firmware V1.03");
  EXPECT_EQ(sheet.com.saved, 0);  // the commit clears the page's flags
}

}  // namespace
}  // namespace orvant
