#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Fixed texts of the wizard that have no string id: messages, captions, labels, item names of
// modem exchanges and progress captions. Texts with a string id are in res/string_ids.h.
// Texts containing printf conversions ("%s", "%d") are formats for the caller to fill.

namespace orvant::msg {

// ---------------------------------------------------------------------------------------------
// Header band at the top of every configuration page and the write page.
inline constexpr std::string_view kHeaderBandNotDetected =
    "NO MODEM DETECTED. PLEASE CLICK HERE TO DETECT THE MODEM.";
// Filled with the model's display name.
inline constexpr std::string_view kHeaderBandIncomplete =
    "%s - Click Here to Detect Revision and Firmware";
// Filled with display name and revision.
inline constexpr std::string_view kHeaderBandNameRevision = "%s, %s";
// Filled with display name, revision and the firmware text.
inline constexpr std::string_view kHeaderBandNameRevisionFirmware = "%s, %s, %s";
// Filled with the firmware's major and minor version.
inline constexpr std::string_view kFirmwareVersionFormat = "Firmware V%d.%2.2d";

// Revision texts the wizard records for a detected modem.
inline constexpr std::string_view kRevision1 = "Rev 1";
inline constexpr std::string_view kRevision2 = "Rev 2";
inline constexpr std::string_view kRevision3 = "Rev 3";
inline constexpr std::string_view kRevisionUnknown = "Unknown";
// An advanced 56K modem of this version (any letter case) is offered only the speeds up to
// 33600 on the general modem page.
inline constexpr std::string_view kRevisionVersion128b = "Version 1.28b";

// ---------------------------------------------------------------------------------------------
// Restoring a page's factory values (button captions per page, and the confirmation).
inline constexpr std::string_view kRestoreComDefaults = "Restore Factory COM Defaults";
inline constexpr std::string_view kRestoreModemDefaults = "Restore Factory Modem Defaults";
inline constexpr std::string_view kRestoreSelfDialDefaults = "Restore Factory Self-Dial Defaults";
inline constexpr std::string_view kRestoreRs485Defaults = "Restore Factory RS485 Defaults";
inline constexpr std::string_view kRestoreLeasedLineDefaults = "Restore Factory Defaults";
inline constexpr std::string_view kFactoryDefaultsLoaded = "Factory defaults have been loaded.";

// ---------------------------------------------------------------------------------------------
// Validation report of a page: the heading, then one line per problem.
inline constexpr std::string_view kValidationHeading = "The following errors were found:\n\n";
inline constexpr std::string_view kValidationLinePrefix = "* ";
inline constexpr std::string_view kValidationLineEnd = "\n";

// ---------------------------------------------------------------------------------------------
// Leaving the wizard (Finish, Cancel, the close box) while settings are unsaved or unwritten,
// or after a write to the modem failed.
inline constexpr std::string_view kExitQuestionTitle = "Exit Dalmore?";
inline constexpr std::string_view kExitNotSaved =
    "Settings have not been saved. Do you wish to exit?";
inline constexpr std::string_view kExitNotSavedNotWritten =
    "Settings have not been saved or written. Do you wish to exit?";
inline constexpr std::string_view kExitNotWritten =
    "Settings have not been written. Do you wish to exit?";
inline constexpr std::string_view kExitLastWriteFailed =
    "The last write to the modem failed. Do you wish to exit?";
// The same facts as statements, for an end without a question (a signal to the wizard).
inline constexpr std::string_view kLeftNotSaved = "Settings have not been saved.";
inline constexpr std::string_view kLeftNotSavedNotWritten =
    "Settings have not been saved or written.";
inline constexpr std::string_view kLeftNotWritten = "Settings have not been written.";
inline constexpr std::string_view kLeftLastWriteFailed = "The last write to the modem failed.";

// ---------------------------------------------------------------------------------------------
// Welcome/open page.
inline constexpr std::string_view kOpenConfigurationFile = "Open Configuration File";
inline constexpr std::string_view kRunOnlineDocumentation = "Run On-line Modem Documentation";
inline constexpr std::string_view kModemTypeGroup = "Modem Type";
inline constexpr std::string_view kModemTypeNote =
    "NOTE:\nAuto-detection is required before a configuration can be written to the modem. If "
    "you choose to select a modem type, you may auto-detect at any time from the configuration "
    "screens.";
inline constexpr std::string_view kCountryGroup = "Country";
inline constexpr std::string_view kSoftwareLicense = "Software License";
inline constexpr std::string_view kVersionInfo = "Version Info";
// Followed by the path given on the command line.
inline constexpr std::string_view kFileNotFound = "File not found: ";
// A file handed over by a second copy of the wizard while this one holds unsaved settings: the
// question is titled kOpenConfigurationFile, and %s is the file's path.
inline constexpr std::string_view kOpenHandedOverNotSaved =
    "Settings have not been saved. Do you wish to open %s?";
// A configuration file that exists but cannot be read (error box): its path, then the reason
// the system gave.
inline constexpr std::string_view kConfigurationNotOpened =
    "The configuration could not be read from %s:\n%s";

// The wizard's own help window, used when no help file lies beside the program.
inline constexpr std::string_view kHelpUserGuide = "User Guide";
// A document that is not installed: its title, this, its file name, the second part, then one
// line per folder searched.
inline constexpr std::string_view kHelpDocumentMissing = " could not be found: no file ";
inline constexpr std::string_view kHelpDocumentMissingFolders =
    " in any of the folders where the wizard looks for it:";

// Configuration file dialog (open and save as).
inline constexpr std::string_view kFileDialogDescriptionLabel = "Description:";
inline constexpr std::string_view kConfigurationFileExtension = "qmx";
inline constexpr std::string_view kConfigurationFileFilter =
    "Industrial Modem Files (*.qmx)|*.qmx||";

// Countries with their own self-dial retry limits; "Australia" also has the longer retry delay.
inline constexpr std::string_view kCountryUnitedStates = "United States of America";
inline constexpr std::string_view kCountryCanada = "Canada";
inline constexpr std::string_view kCountryAustralia = "Australia";

// ---------------------------------------------------------------------------------------------
// Save/write page.
inline constexpr std::string_view kSaveConfigurationFile = "Save Configuration File";
inline constexpr std::string_view kSaveConfigurationFileAs = "Save Configuration File As";
// A save that failed (error box): the file's path, then the reason the system gave.
inline constexpr std::string_view kConfigurationNotSaved =
    "The configuration could not be saved to %s:\n%s";
inline constexpr std::string_view kRunTerminalEmulator = "Run Terminal Emulator";
inline constexpr std::string_view kWriteConfiguration = "Write Configuration to the Modem";
// The save button shows the file name on a second line: caption, this, name, closing bracket.
inline constexpr std::string_view kSaveButtonFileNameOpen = "\r (";
inline constexpr std::string_view kSaveButtonFileNameClose = ")";

// Success boxes after writing a configuration into the modem, by model.
inline constexpr std::string_view kGeneralPurposeConfigurationLoaded =
    "General Purpose Modem Configuration Loaded";
inline constexpr std::string_view kSelfDialingConfigurationLoaded =
    "Self-Dialing Modem Configuration Loaded";
inline constexpr std::string_view kRs485ConfigurationLoaded =
    "RS485/RS422 Modem Configuration Loaded";
inline constexpr std::string_view kLeasedLineConfigurationLoaded =
    "Leased Line Modem Configuration Loaded";
inline constexpr std::string_view kCallbackSecurityConfigurationLoaded =
    "Callback Security Configuration Loaded";

// ---------------------------------------------------------------------------------------------
// Skin Selection dialog.
inline constexpr std::string_view kSkinSelectionTitle = "Skin Selection";
// Page list entries: the application title plus this, page titles plus " Page", and the
// detection dialog's own entry.
inline constexpr std::string_view kSkinHeaderFooterSuffix = " Header/Footer";
inline constexpr std::string_view kSkinPageSuffix = " Page";
inline constexpr std::string_view kSkinDetectModemWindow = "Detect Modem Window";
inline constexpr std::string_view kSkinNoGraphic = "No Graphic";
inline constexpr std::string_view kSkinStoneGraphic = "Stone Graphic";
inline constexpr std::string_view kSkinWizardGraphic = "Wizard Graphic";
inline constexpr std::string_view kSkinBrowseFilter = "All Files (*.*)|*.*|";
inline constexpr std::string_view kSkinTextColor = "Text Color";
inline constexpr std::string_view kSkinDisabledTextColor = "Disabled Text Color";
inline constexpr std::string_view kSkinTrackLook = "Track Look";
inline constexpr std::string_view kSkinHyperLook = "Hyper Look";
// Preview buttons of the five check and option graphics.
inline constexpr std::string_view kSkinPreviewOn = "ON";
inline constexpr std::string_view kSkinPreviewOff = "OFF";
inline constexpr std::string_view kSkinPreviewSelected = "Selected";
inline constexpr std::string_view kSkinPreviewUnselected = "Unselected";
inline constexpr std::string_view kSkinPreviewDisabled = "Disabled";
// Background placements, indexed by the stored background style (0 to 10).
inline constexpr std::array<std::string_view, 11> kSkinBackgroundStyles = {
    "Tile",   "Stretch",     "TopLeft",    "TopCenter",    "TopRight",   "LeftCenter",
    "Center", "RightCenter", "BottomLeft", "BottomCenter", "BottomRight"};
// Group and field captions of the Skin Selection dialog.
inline constexpr std::string_view kSkinPagesGroup = "Wizard Part";
inline constexpr std::string_view kSkinBackgroundGroup = "Background";
inline constexpr std::string_view kSkinPictureLabel = "Picture File:";
inline constexpr std::string_view kSkinBrowseButton = "Browse...";
inline constexpr std::string_view kSkinStyleLabel = "Placement:";
inline constexpr std::string_view kSkinButtonsGroup = "Image Buttons";
inline constexpr std::string_view kSkinGraphicsGroup = "Check Box and Option Button Graphics";
inline constexpr std::string_view kSkinPreviewGroup = "Preview";
// A save of the skin settings that failed (error box): the file's path, then the reason.
inline constexpr std::string_view kSkinsNotSaved =
    "The skin settings could not be saved to %s:\n%s";
// Browse caption of the background picture, and the note shown when the picture cannot be read.
inline constexpr std::string_view kSkinBrowseCaption = "Background Picture";
inline constexpr std::string_view kSkinPictureUnreadable =
    "This file is not a picture the wizard can read; the built-in graphic is shown instead.";

// ---------------------------------------------------------------------------------------------
// A form field whose value is refused on the way in (the caller keeps the old value).
inline constexpr std::string_view kFieldEnterInteger = "Please enter an integer.";
inline constexpr std::string_view kFieldEnterNumber = "Please enter a number.";
// Filled with the lowest and highest integer.
inline constexpr std::string_view kFieldIntegerRange = "Please enter an integer between %d and %d.";
// Filled with the lowest and highest number as texts ("1", "6553.5").
inline constexpr std::string_view kFieldNumberRange = "Please enter a number between %s and %s.";
// Filled with the longest length.
inline constexpr std::string_view kFieldMaxChars = "Please enter no more than %d characters.";

// ---------------------------------------------------------------------------------------------
// Serial port names: filled with the port index + 1 ("COM1" ... "COM9").
inline constexpr std::string_view kComPortNameFormat = "COM%d";

// ---------------------------------------------------------------------------------------------
// Progress window of a modem job and the messages of a failed exchange.
inline constexpr std::string_view kAccessingModemCaption = "Accessing Modem...";
// Status line while sending: prefix, item name, suffix.
inline constexpr std::string_view kSendingPrefix = "Sending ";
// Status line while reading back: prefix, item name, suffix.
inline constexpr std::string_view kReadingPrefix = "Reading ";
inline constexpr std::string_view kStatusSuffix = "...";
// Filled with item name, command and reply.
inline constexpr std::string_view kSendFailedWithReply =
    "ERROR: Problems encountered while sending %s %s\nReturn Value: %s";
// Filled with item name and command (a failed query does not show the reply).
inline constexpr std::string_view kQueryFailed = "ERROR: Problems encountered while sending %s %s";
inline constexpr std::string_view kCouldNotSendCommands =
    "ERROR: Could not send commands to modem.";
// A save-profile command that the modem did not answer; filled with the command.
inline constexpr std::string_view kSaveNotConfirmed =
    "The modem did not confirm saving its settings (%s).";
// What happened to the line when an exchange failed there, added below the exchange's message.
inline constexpr std::string_view kLineGone =
    "The line to the modem is gone: the device was removed or the line hung up.";
inline constexpr std::string_view kLineRefusedCommand =
    "The command did not leave the computer: the line did not take it in time (check the cable "
    "and the flow control).";
inline constexpr std::string_view kLineSilent =
    "The line stopped answering: the modem sent nothing back.";
inline constexpr std::string_view kReplyLostToLineError =
    "The modem's reply was lost to a line error.";
// The parts of a write, as messages name them when a write stopped part-way.
inline constexpr std::string_view kPartFactoryReset = "the factory reset";
inline constexpr std::string_view kPartGeneralSettings = "the general settings";
inline constexpr std::string_view kPartSaveProfile = "the save of the settings";
inline constexpr std::string_view kPartSelfDialSettings = "the self-dial settings";
inline constexpr std::string_view kPartSelfDialBlockSetup =
    "the self-dial setup with its block bit";
inline constexpr std::string_view kPartRs485Settings = "the RS485/RS422 settings";
inline constexpr std::string_view kPartRs485FinalSetup = "the final RS485/RS422 setup";
inline constexpr std::string_view kPartLeasedLineSettings = "the leased-line settings";
inline constexpr std::string_view kPartCallbackSecuritySettings = "the callback security settings";
// A write that a stop request ended: the step it stopped before, what the modem holds, and
// what to do about it.
inline constexpr std::string_view kInterruptedBefore = "Interrupted before %s.";
inline constexpr std::string_view kWriteAgain = "The modem should be written again.";

// Job captions of the progress window.
inline constexpr std::string_view kJobWritingModemConfiguration = "Writing Modem Configuration";
inline constexpr std::string_view kJobDetectingModemType = "Detecting Modem Type";
inline constexpr std::string_view kJobReadingModemVersion = "Reading Modem Version";
inline constexpr std::string_view kJobWritingSelfDialConfiguration =
    "Writing Self-Dial Configuration";
inline constexpr std::string_view kJobReadingSelfDialConfiguration =
    "Reading Self-Dial Configuration";
inline constexpr std::string_view kJobReadingModemInformation = "Reading Modem Information";
inline constexpr std::string_view kJobReadingStoredPhoneNumbers = "Reading Stored Phone Numbers";
// Also the caption of the RS485/RS422 read-back.
inline constexpr std::string_view kJobWritingRs485Configuration =
    "Writing RS485/RS422 Configuration";
inline constexpr std::string_view kJobWritingLeasedLineConfiguration =
    "Writing Leased Line Modem Configuration";
inline constexpr std::string_view kJobPasswordValidation = "Password Validation";
inline constexpr std::string_view kJobChangePassword = "Change Password";
inline constexpr std::string_view kJobSetCallbackInformation = "Set Callback Information";
inline constexpr std::string_view kJobWritingCallbackSecurity =
    "Writing Callback Security Configuration";

// Status lines set directly by the detection run.
inline constexpr std::string_view kStatusSendingModemAttention =
    "Sending Modem Attention String...";
inline constexpr std::string_view kStatusClearingModemBuffer = "Clearing Modem Buffer...";
inline constexpr std::string_view kStatusReadingModemVersion = "Reading Modem Version String";

// Item names of the exchanges, shown in the status line and in error messages.
inline constexpr std::string_view kItemModemAttention = "Modem Attention String";
inline constexpr std::string_view kItemMicrocontrollerAttention =
    "Microcontroller Attention String";
inline constexpr std::string_view kItemMicrocontroller = "Microcontroller String";
inline constexpr std::string_view kItemMicrocontrollerReadback = "Microcontroller Readback String";
inline constexpr std::string_view kItemMicrocontrollerExit = "Microcontroller Exit String";
inline constexpr std::string_view kItemMicrocontrollerReset = "Microcontroller Reset String";
inline constexpr std::string_view kItemModemVersion = "Modem Version String";
// Shown as written, with both ampersands.
inline constexpr std::string_view kItemStoredSettingsResponse = "AT&&V Response";
inline constexpr std::string_view kItemModemInitialization = "Modem Initialization String";
inline constexpr std::string_view kItemModemSetup = "Modem Setup String";
inline constexpr std::string_view kItemModemPhone1 = "Modem Phone1 String";
inline constexpr std::string_view kItemModemPhone2 = "Modem Phone2 String";
inline constexpr std::string_view kItemModemSpeed = "Modem Speed String";
inline constexpr std::string_view kItemUserCommand = "User Command String";
inline constexpr std::string_view kItemModemSaveProfile = "Modem Save Profile String";
inline constexpr std::string_view kItemSelfDialSetup = "Self-Dial Setup String";
inline constexpr std::string_view kItemSelfDialNonBlockingSetup =
    "Self-Dial Non-Blocking Setup String";
inline constexpr std::string_view kItemSelfDialId = "Self-Dial ID String";
inline constexpr std::string_view kItemSelfDialAcknowledge = "Self-Dial Acknowledge String";
inline constexpr std::string_view kItemSelfDialMemoryContents = "Self-Dial Memory Contents";
// The detection run names the RS485/RS422 setup string without "/RS422".
inline constexpr std::string_view kItemRs485SetupDetection = "RS485 Setup String";
inline constexpr std::string_view kItemRs485Setup = "RS485/RS422 Setup String";
inline constexpr std::string_view kItemRs485Exit = "RS485/RS422 Exit String";
inline constexpr std::string_view kItemRs485Reset = "RS485/RS422 Reset String";
inline constexpr std::string_view kItemLeasedLineMode = "Leased Line Mode String";
inline constexpr std::string_view kItemBlockComPort = "Block COM Port String";
inline constexpr std::string_view kItemPasswordValidation = "Password Validation String";
inline constexpr std::string_view kItemPassword = "Password String";
inline constexpr std::string_view kItemCallbackSecurityEnable =
    "Callback Security Enable/Disable String";
inline constexpr std::string_view kItemLocationPassword = "Location Password String";
inline constexpr std::string_view kItemCallbackPhoneNumber = "Callback Phone Number String";

// ---------------------------------------------------------------------------------------------
// Terminal emulator.
inline constexpr std::string_view kTerminalCaption = "Terminal";
inline constexpr std::string_view kTerminalSend = "Send";
inline constexpr std::string_view kTerminalSendSelfDial = "Send SD";
inline constexpr std::string_view kTerminalSendPort = "Send MP";
inline constexpr std::string_view kTerminalClose = "Close";
inline constexpr std::string_view kTerminalHelp = "&Help";
// The command list's predefined entries, in list order.
inline constexpr std::array<std::string_view, 5> kTerminalPredefinedCommands = {
    "ATE0 - (Echo Off)", "ATE1 - (Echo On)", "ATD<Phone#> - (Dial Phone#)",
    "AT&V - (View Current Configuration and Profiles)",
    "AT&F<#> - (Restore Factory Default Profile 0 or 1)"};
// An entry's command ends where this begins ("ATE0 - (Echo Off)" sends "ATE0").
inline constexpr std::string_view kTerminalCommandNoteMarker = " - (";
// An entry that begins with this is the separator and cannot be sent.
inline constexpr std::string_view kTerminalSeparatorPrefix = "----------";
inline constexpr std::size_t kTerminalSeparatorLength = 150;
inline constexpr auto kTerminalSeparatorChars = [] {
  std::array<char, kTerminalSeparatorLength> chars{};
  chars.fill('-');
  return chars;
}();
// The separator between the predefined entries and the history: 150 dashes.
inline constexpr std::string_view kTerminalSeparator{kTerminalSeparatorChars.data(),
                                                     kTerminalSeparatorChars.size()};
static_assert(kTerminalSeparator.starts_with(kTerminalSeparatorPrefix));

// ---------------------------------------------------------------------------------------------
// COM parameters page.
inline constexpr std::string_view kComDeviceLabel = "Device:";
inline constexpr std::string_view kComFlowControlLabel = "Flow Control:";
inline constexpr std::string_view kComBaudRateLabel = "Baud Rate:";
inline constexpr std::string_view kComParityLabel = "Parity:";
inline constexpr std::string_view kComDataBitsLabel = "Data Bits:";
inline constexpr std::string_view kComStopBitsLabel = "Stop Bits:";
inline constexpr std::string_view kComPortSettingsGroup = "Computer COM Port Settings:";
inline constexpr std::string_view kComModemPortSettingsGroup = "Computer/Modem Port Settings:";
// The note: heading on the first line, text on the second.
inline constexpr std::string_view kComNoteHeading = "NOTE:";
inline constexpr std::string_view kComNote =
    "Make sure these settings match the COM settings in the field device that will be "
    "connected to the modem.";
// Validation lines.
inline constexpr std::string_view kComInvalidBaudRate = "* Invalid baud rate selected.\n";
inline constexpr std::string_view kComNoBaudRate = "* No baud rate selected.\n";
// A port index outside COM1 ... COM9 (possible from a hand-edited configuration file).
inline constexpr std::string_view kComInvalidPort = "* Invalid COM port selected.\n";
inline constexpr std::string_view kComInvalidCombinationsSelfDial =
    "* The following communications combinations are not valid: (8S1, 8S2, 8M1, 8M2, 8E2, 8O2, "
    "7N1).\n";
inline constexpr std::string_view kComInvalidCombinations =
    "* The following communications combinations are not valid: (8S1, 8S2, 8M1, 8M2).\n";
inline constexpr std::string_view kComInvalidCombination7N1 =
    "* The following communications combination is not valid: 7N1.\n";

// ---------------------------------------------------------------------------------------------
// Detect Modem dialog.
inline constexpr std::string_view kDetectCaption = "Detect Modem";
inline constexpr std::string_view kDetectIntro =
    "The wizard will now attempt to auto-detect your modem. Make sure your modem is connected to "
    "the correct COM port before continuing.";
// Power-cycle note: heading on the first line, text on the second.
inline constexpr std::string_view kDetectPowerCycleNoteHeading = "NOTE: ";
inline constexpr std::string_view kDetectPowerCycleNote =
    "You must cycle power on a Leased Line or Advanced 56K modem and hit \"Detect Modem\" within "
    "5 seconds to auto-detect these modems.";
inline constexpr std::string_view kDetectChooseModel =
    "The wizard has detected your modem as either a Leased Line or Advanced 56K modem. You must "
    "specify which modem you have before continuing.";
// Block-mode note: heading on the first line, text on the second.
inline constexpr std::string_view kDetectBlockModeNoteHeading = "NOTE:";
inline constexpr std::string_view kDetectBlockModeNote =
    "The Block COM port mode has been temporarily disabled. Leased Line modems have been set back "
    "to Standard telephone mode. These modes will be automatically set based on your selections "
    "when the configuration is written to the modem.";
inline constexpr std::string_view kDetectButton = "Detect Modem";
inline constexpr std::string_view kDetectCancel = "Cancel";
inline constexpr std::string_view kDetectLeasedLineButton = "Leased Line Modem";
inline constexpr std::string_view kDetectAdvancedButton = "Advanced 56K Modem";
// Closing without a model: a model was chosen on the open page, or not.
inline constexpr std::string_view kNoModemDetectedMayContinue =
    "No Modem was detected. You may continue to edit the configuration, but you will not be able "
    "to write a configuration to the modem until it has been detected.";
inline constexpr std::string_view kNoModemDetectedSelectModem =
    "No Modem was detected. Please select a modem before continuing.";

// ---------------------------------------------------------------------------------------------
// General modem page.
inline constexpr std::string_view kModemAutoAnswer = "Enable Auto-Answer on";
inline constexpr std::string_view kModemIgnoreDtr = "Ignore DTR (assume ON)";
inline constexpr std::string_view kModemIgnoreCarrierDetect = "Ignore Carrier Detect (force ON)";
inline constexpr std::string_view kModemDisableErrorCorrection = "Disable Error Correction";
inline constexpr std::string_view kModemDisableCommandEcho = "Disable Command Echo";
inline constexpr std::string_view kModemDisableCompression = "Disable Data Compression";
inline constexpr std::string_view kModemSavePower = "Save Power After";
inline constexpr std::string_view kModemAutoDetectSpeed = "Auto detect Speed to:";
inline constexpr std::string_view kModemFixedSpeed = "Fixed Speed:";
inline constexpr std::string_view kModemUserCommandLabel = "User-Defined \"AT\" String:";
inline constexpr std::string_view kModemPhoneNumber1Label = "Phone Number 1:";
inline constexpr std::string_view kModemRingsLabel = "Rings";
inline constexpr std::string_view kModemFlowControlLabel = "Flow Control:";
inline constexpr std::string_view kModemSecondsLabel = "Seconds";
inline constexpr std::string_view kModemBasicGroup = "Basic Modem Parameters:";
inline constexpr std::string_view kModemAdvancedGroup = "Advanced Modem Parameters:";
inline constexpr std::string_view kModemSpeedGroup = "Modem to Modem Speed:";
// Validation lines.
inline constexpr std::string_view kModemPhone1TooLong =
    "* Phone Number 1 cannot exceed 31 characters.\n";
inline constexpr std::string_view kModemFixedSpeedReset = "* Fixed speed has been reset to 9600.\n";
inline constexpr std::string_view kModemAutodetectSpeedReset =
    "* Autodetect speed has been reset to 9600.\n";
// A number of rings outside the list (possible from a hand-edited configuration file).
inline constexpr std::string_view kModemRingsOutOfRange = "* Rings must be between 1 and 255.\n";
// A text that goes to the modem as it is, holding a control character (possible from a
// hand-edited or damaged configuration file): the field's name fills in.
inline constexpr std::string_view kFieldHoldsControlCharacters =
    "* %s cannot contain control characters.\n";
inline constexpr std::string_view kFieldPhoneNumber1 = "Phone Number 1";
inline constexpr std::string_view kFieldPhoneNumber2 = "Phone Number 2";
inline constexpr std::string_view kFieldUserCommand = "User-Defined \"AT\" String";
inline constexpr std::string_view kFieldValidationPassword = "Current Password";
inline constexpr std::string_view kFieldNewPassword = "New Password";
inline constexpr std::string_view kFieldLocationPassword = "Location Password";
inline constexpr std::string_view kFieldCallbackPhoneNumber = "Callback Phone Number";

// ---------------------------------------------------------------------------------------------
// Self-dial page.
inline constexpr std::string_view kSelfDialEnable = "Enable Self-Dial";
inline constexpr std::string_view kSelfDialFirstPhoneLabel = "First Phone #:";
inline constexpr std::string_view kSelfDialSecondPhoneLabel = "Second Phone #:";
inline constexpr std::string_view kSelfDialTransmitId = "Transmit an ID";
inline constexpr std::string_view kSelfDialIdMessageLabel = "ID Message:";
inline constexpr std::string_view kSelfDialSendIdDelayLabel = "Send ID Delay:";
inline constexpr std::string_view kSelfDialAckMessageLabel = "ACK Message:";
inline constexpr std::string_view kSelfDialResendIdCountLabel = "Resend ID Count:";
inline constexpr std::string_view kSelfDialResendIdDelayLabel = "Resend ID Delay:";
inline constexpr std::string_view kSelfDialRetryCountLabel = "Self-Dial Retry Count:";
inline constexpr std::string_view kSelfDialRetryDelayLabel = "Self-Dial Retry Delay:";
inline constexpr std::string_view kSelfDialSecondsUnit = "Sec";
inline constexpr std::string_view kSelfDialMinutesUnit = "Min";
inline constexpr std::string_view kSelfDialContinuousConnection = "Continuous Connection Option";
inline constexpr std::string_view kSelfDialReadBack = "Read Back Self-Dial Parameters";
// The acknowledgement that accepts any answer; the ACK list offers it after an empty entry.
inline constexpr std::string_view kAnyAcknowledgement = "***Any Acknowledgement***";
inline constexpr std::array<std::string_view, 2> kSelfDialAckChoices = {"", kAnyAcknowledgement};
// Validation lines.
inline constexpr std::string_view kSelfDialNoPhoneNumber =
    "* When self-dial is enabled, at least one phone number must be specified.\n";
inline constexpr std::string_view kSelfDialFirstPhoneTooLong =
    "* First Phone Number cannot exceed 31 characters.\n";
inline constexpr std::string_view kSelfDialSecondPhoneTooLong =
    "* Second Phone Number cannot exceed 31 characters.\n";
inline constexpr std::string_view kSelfDialContinuousNeedsFirmware =
    "* Continuous Connect mode requires firmware version 1.05 or greater.\n";
inline constexpr std::string_view kSelfDialBlockNeedsFirmware =
    "* 'Block Com Port Until Connected' requires firmware version 1.06 or greater.\n";
inline constexpr std::string_view kSelfDialReadBackDone =
    "Self-Dial Parameters were read back successfully.\n\nNOTE: Modem Parameters are NOT read "
    "back.";
// Range lines for stored values that the page's fields would refuse (a hand-edited or foreign
// configuration file): such a value would not fit its place in the microcontroller's strings.
inline constexpr std::string_view kSelfDialSendIdDelayOutOfRange =
    "* Send ID Delay must be between 1.0 and 6553.5 seconds.\n";
inline constexpr std::string_view kSelfDialResendIdDelayOutOfRange =
    "* Resend ID Delay must be between 1.0 and 6553.5 seconds.\n";
inline constexpr std::string_view kSelfDialResendIdCountOutOfRange =
    "* Resend ID Count must be between 1 and 255.\n";
// Filled with the highest retry count allowed (255, or the country's limit).
inline constexpr std::string_view kSelfDialRetryCountOutOfRange =
    "* Self-Dial Retry Count must be between 0 and %d.\n";
// Filled with the shortest retry delay allowed in minutes ("1.0", or "15.0" for Australia).
inline constexpr std::string_view kSelfDialRetryDelayOutOfRange =
    "* Self-Dial Retry Delay must be between %s and 100.0 minutes.\n";
inline constexpr std::string_view kSelfDialIdMessageTooLong =
    "* ID Message cannot exceed 32 characters.\n";
inline constexpr std::string_view kSelfDialAckMessageTooLong =
    "* ACK Message cannot exceed 32 characters.\n";
// A microcontroller memory dump that ends before the fields the read-back needs.
inline constexpr std::string_view kMemoryDumpIncomplete =
    "ERROR: The microcontroller's memory contents arrived incomplete. Nothing was read back.";

// Check box shared by the self-dial, RS485/RS422, leased-line and advanced pages.
inline constexpr std::string_view kBlockComPortTillConnected = "Block Com Port Till Connected";

// ---------------------------------------------------------------------------------------------
// RS485/RS422 page.
inline constexpr std::string_view kRs485EndStation =
    "End Station on Network (termination recommended)";
inline constexpr std::string_view kRs485MasterStation =
    "Master Station on Network (biasing recommended)";
inline constexpr std::string_view kRs485DipSwitchLabel = "Recommended DIP switch settings:";
inline constexpr std::string_view kRs485SwitchOnLegend = "On (Closed)";
inline constexpr std::string_view kRs485SwitchOffLegend = "Off (Open)";
// What the DIP-switch picture says while the port is disabled.
inline constexpr std::string_view kRs485DipSwitchDontCare = "Don't Care";
// Port line before the page fills it in.
inline constexpr std::string_view kRs485PortLineInitial =
    "Baud Rate, Data Bits, Parity, Stop Bits = 9600, 8, None, 1";
// Filled with the COM page's baud rate, data bits and stop bits texts.
inline constexpr std::string_view kRs485PortLineFormat =
    "Baud Rate = %s, Data Bits = %s, Stop Bits = %s";
inline constexpr std::string_view kRs485Note =
    "Make sure these settings match the COM settings of the field device(s) that will be "
    "connected to the modem. To change these settings go back to the COM Parameters page.";
inline constexpr std::string_view kRs485ReadBack = "Read Back RS485/RS422 Parameters";
inline constexpr std::string_view kRs485ModeGroup = "Communication Mode:";
inline constexpr std::string_view kRs485PortSettingsGroup = "Computer/Modem Port Settings:";
inline constexpr std::string_view kRs485ReadBackDone =
    "RS485/RS422 Parameters were read back successfully.\n\nNOTE: Modem Parameters are NOT read "
    "back.";

// ---------------------------------------------------------------------------------------------
// Leased-line page: the three modes, indexed by the stored mode value (0, 1, 2).
inline constexpr std::string_view kLeasedLineStandardDialup = "Standard Dialup Mode";
inline constexpr std::string_view kLeasedLineMaster = "Leased Line Master";
inline constexpr std::string_view kLeasedLineSlave = "Leased Line Slave";
inline constexpr std::string_view kLeasedLineGroup = "Leased Line Configuration:";
// Labels of the link diagram: the PC, the serial lines, the leased line and the far device.
inline constexpr std::string_view kLeasedLineDiagramPc = "PC or other device";
inline constexpr std::string_view kLeasedLineDiagramRs232 = "RS232";
inline constexpr std::string_view kLeasedLineDiagramLeasedLine = "Leased Line";
inline constexpr std::string_view kLeasedLineDiagramThirdParty = "3rd Party Device";
// Validation line: a mode other than 0, 1 or 2 (possible from a hand-edited configuration file).
inline constexpr std::string_view kLeasedLineUnknownMode =
    "* Choose Standard Dialup Mode, Leased Line Master or Leased Line Slave.\n";

// ---------------------------------------------------------------------------------------------
// Advanced features page.
// The configuration password a modem has when it leaves the factory.
inline constexpr std::string_view kFactoryConfigPassword = "KELPWORT";
inline constexpr std::string_view kAdvancedFactoryPasswordNote = "Factory Password = KELPWORT";
inline constexpr std::string_view kAdvancedCurrentPasswordLabel = "Current Password:";
inline constexpr std::string_view kAdvancedNewPasswordLabel = "New Password:";
inline constexpr std::string_view kAdvancedLocationPasswordLabel = "Location Password:";
inline constexpr std::string_view kAdvancedCallbackPhoneLabel = "Callback Phone #:";
inline constexpr std::string_view kAdvancedValidatePassword = "Validate Password";
inline constexpr std::string_view kAdvancedWritePassword = "Write Password";
inline constexpr std::string_view kAdvancedEnableCallback = "Enable Remote Callback Security";
inline constexpr std::string_view kAdvancedWriteCallback = "Write Callback Security Settings";
inline constexpr std::string_view kAdvancedValidationGroup =
    "Setup/Remote Configuration Password Validation:";
inline constexpr std::string_view kAdvancedChangePasswordGroup =
    "Change Setup/Remote Configuration Password:";
inline constexpr std::string_view kAdvancedCallbackGroup = "Callback Password and Phone Number:";
inline constexpr std::string_view kAdvancedPasswordChanged =
    "Setup/Remote Configuration Password has been changed";
inline constexpr std::string_view kAdvancedCallbackUpdated =
    "Callback Information has been updated";
// Validation lines.
inline constexpr std::string_view kAdvancedNoValidationPassword =
    "* The validation password must be specified.\n";
inline constexpr std::string_view kAdvancedNoLocationPassword =
    "* When remote callback security is enabled, the location password must be specified.\n";
inline constexpr std::string_view kAdvancedNoCallbackPhone =
    "* When remote callback security is enabled, the phone number must be specified.\n";

}  // namespace orvant::msg
