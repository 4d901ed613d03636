/*
 * The general modem settings page: three group boxes, a user command line and a restore button,
 * kept in step with sheet_.general_modem_page. Refresh copies the model's controls onto the
 * widgets; the check boxes, lists and line edits each run CommitShownSettings, which reads every
 * such widget back into a copy of the controls, hands it to the model and refreshes, so the model
 * may correct what was entered. The speed-mode pair and the restore button call their own model
 * operations instead and then refresh. ControlOf maps a settings field to the widget that edits
 * it, or nullptr.
 */
#include "gui/general_modem_page_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/control_binding.h"
#include "gui/list_binding.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// Returns the widget's own type, so construction, naming and assignment fit in one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// One of the two speed-mode buttons: checkable, so that the pair shows which mode is chosen.
QPushButton* SpeedModeButton(std::string_view text, const char* name, QWidget* parent) {
  auto* button = Named(new QPushButton(ToQt(text), parent), name);
  // Checkable so the pair shows the chosen mode; auto-default is off so Enter does not press it.
  button->setCheckable(true);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

GeneralModemPageView::GeneralModemPageView(WizardSheet& sheet, QWidget* parent)
    : PageView(sheet, PageId::GeneralModem, parent) {
  AddHeaderBand();
  phone_number_1_ = Named(new QLineEdit(this), "phoneNumber1");
  auto_answer_ = Named(new QCheckBox(ToQt(msg::kModemAutoAnswer), this), "autoAnswer");
  rings_ = Named(new QComboBox(this), "rings");
  ignore_dtr_ = Named(new QCheckBox(ToQt(msg::kModemIgnoreDtr), this), "ignoreDtr");
  ignore_carrier_detect_ =
      Named(new QCheckBox(ToQt(msg::kModemIgnoreCarrierDetect), this), "ignoreCarrierDetect");
  disable_error_correction_ =
      Named(new QCheckBox(ToQt(msg::kModemDisableErrorCorrection), this), "disableErrorCorrection");
  disable_command_echo_ =
      Named(new QCheckBox(ToQt(msg::kModemDisableCommandEcho), this), "disableCommandEcho");
  disable_data_compression_ =
      Named(new QCheckBox(ToQt(msg::kModemDisableCompression), this), "disableDataCompression");
  flow_control_ = Named(new QComboBox(this), "flowControl");
  save_power_ = Named(new QCheckBox(ToQt(msg::kModemSavePower), this), "savePower");
  save_power_seconds_ = Named(new QComboBox(this), "savePowerSeconds");
  auto_speed_ = SpeedModeButton(msg::kModemAutoDetectSpeed, "autoSpeedButton", this);
  fixed_speed_button_ = SpeedModeButton(msg::kModemFixedSpeed, "fixedSpeedButton", this);
  // Exclusive, so clicking one speed button unchecks the other; Refresh still sets both from the
  // model afterwards.
  speed_mode_ = new QButtonGroup(this);
  speed_mode_->setExclusive(true);
  speed_mode_->addButton(auto_speed_);
  speed_mode_->addButton(fixed_speed_button_);
  auto_detect_maximum_ = Named(new QComboBox(this), "autoDetectMaximum");
  fixed_speed_ = Named(new QComboBox(this), "fixedSpeed");
  user_command_ = Named(new QLineEdit(this), "userCommand");

  auto* basic = new QGroupBox(ToQt(msg::kModemBasicGroup), this);
  auto* basic_grid = new QGridLayout(basic);
  basic_grid->addWidget(new QLabel(ToQt(msg::kModemPhoneNumber1Label), basic), 0, 0);
  // The phone number spans the ring count and its label's columns.
  basic_grid->addWidget(phone_number_1_, 0, 1, 1, 2);
  basic_grid->addWidget(auto_answer_, 1, 0);
  basic_grid->addWidget(rings_, 1, 1);
  basic_grid->addWidget(new QLabel(ToQt(msg::kModemRingsLabel), basic), 1, 2);
  basic_grid->addWidget(ignore_dtr_, 2, 0, 1, 3);
  basic_grid->addWidget(ignore_carrier_detect_, 3, 0, 1, 3);
  basic_grid->addWidget(new QLabel(ToQt(msg::kModemFlowControlLabel), basic), 4, 0);
  basic_grid->addWidget(flow_control_, 4, 1, 1, 2);

  auto* advanced = new QGroupBox(ToQt(msg::kModemAdvancedGroup), this);
  auto* advanced_grid = new QGridLayout(advanced);
  advanced_grid->addWidget(disable_error_correction_, 0, 0, 1, 3);
  advanced_grid->addWidget(disable_command_echo_, 1, 0, 1, 3);
  advanced_grid->addWidget(disable_data_compression_, 2, 0, 1, 3);
  advanced_grid->addWidget(save_power_, 3, 0);
  advanced_grid->addWidget(save_power_seconds_, 3, 1);
  advanced_grid->addWidget(new QLabel(ToQt(msg::kModemSecondsLabel), advanced), 3, 2);

  auto* speed = new QGroupBox(ToQt(msg::kModemSpeedGroup), this);
  auto* speed_grid = new QGridLayout(speed);
  speed_grid->addWidget(auto_speed_, 0, 0);
  speed_grid->addWidget(auto_detect_maximum_, 0, 1);
  speed_grid->addWidget(fixed_speed_button_, 1, 0);
  speed_grid->addWidget(fixed_speed_, 1, 1);

  // Basic settings on the left, advanced and speed stacked on the right.
  auto* groups = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(basic);
  auto* right = new QVBoxLayout;
  right->addWidget(advanced);
  right->addWidget(speed);
  groups->addLayout(left);
  groups->addLayout(right);
  // The cast assumes the base class installed a vertical layout on the page.
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addLayout(groups);

  auto* user_row = new QHBoxLayout;
  user_row->addWidget(new QLabel(ToQt(msg::kModemUserCommandLabel), this));
  user_row->addWidget(user_command_, 1);
  page->addLayout(user_row);
  auto* restore = Named(new QPushButton(ToQt(msg::kRestoreModemDefaults), this), "restoreButton");
  restore->setAutoDefault(false);
  // Restore sits at the left; the stretch below keeps the content at the top.
  page->addWidget(restore, 0, Qt::AlignLeft);
  page->addStretch(1);

  for (QCheckBox* box :
       {auto_answer_, ignore_dtr_, ignore_carrier_detect_, disable_error_correction_,
        disable_command_echo_, disable_data_compression_, save_power_}) {
    // clicked fires only for the person's clicks, not for setChecked in Refresh.
    connect(box, &QCheckBox::clicked, this, [this] { CommitShownSettings(); });
  }
  for (QComboBox* box :
       {rings_, flow_control_, save_power_seconds_, auto_detect_maximum_, fixed_speed_}) {
    // Any index change, by mouse, keyboard or wheel, commits the whole page.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { CommitShownSettings(); });
  }
  for (QLineEdit* edit : {phone_number_1_, user_command_}) {
    // textEdited fires only for typing, not for the setText that ShowLine does.
    connect(edit, &QLineEdit::textEdited, this, [this] { CommitShownSettings(); });
  }
  // The speed buttons are not read back in CommitShownSettings; the model is told which button was
  // clicked and decides the check states itself.
  connect(speed_mode_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
    sheet_.general_modem_page.OnSpeedModeClicked(button == auto_speed_ ? SpeedButton::AutoDetect
                                                                       : SpeedButton::Fixed);
    Refresh();
  });
  connect(restore, &QPushButton::clicked, this, [this] {
    sheet_.general_modem_page.OnRestoreModemDefaults();
    Refresh();
  });
}

void GeneralModemPageView::Refresh() {
  // The base class's parts are refreshed before this page's own controls.
  PageView::Refresh();
  const GeneralModemPageControls& controls = sheet_.general_modem_page.Controls();
  ShowLine(phone_number_1_, controls.phone_number_1);
  ShowCheck(auto_answer_, controls.auto_answer);
  ShowList(rings_, controls.rings);
  // The lists take their enabled flag separately from their items and selection.
  rings_->setEnabled(controls.rings_enabled);
  ShowCheck(ignore_dtr_, controls.ignore_dtr, controls.ignore_dtr_enabled);
  ShowCheck(ignore_carrier_detect_, controls.ignore_carrier_detect,
            controls.ignore_carrier_detect_enabled);
  ShowCheck(disable_error_correction_, controls.disable_error_correction);
  ShowCheck(disable_command_echo_, controls.disable_command_echo,
            controls.disable_command_echo_enabled);
  ShowCheck(disable_data_compression_, controls.disable_data_compression,
            controls.disable_data_compression_enabled);
  ShowList(flow_control_, controls.flow_control);
  flow_control_->setEnabled(controls.flow_control_enabled);
  ShowCheck(save_power_, controls.save_power);
  ShowList(save_power_seconds_, controls.save_power_seconds);
  save_power_seconds_->setEnabled(controls.save_power_seconds_enabled);
  // Both buttons are set from the model, so the group's own unchecking never leaves the pair out
  // of step with it.
  ShowCheck(auto_speed_, controls.auto_speed_checked);
  ShowCheck(fixed_speed_button_, controls.fixed_speed_checked);
  ShowList(auto_detect_maximum_, controls.auto_detect_maximum);
  auto_detect_maximum_->setEnabled(controls.auto_detect_maximum_enabled);
  ShowList(fixed_speed_, controls.fixed_speed);
  fixed_speed_->setEnabled(controls.fixed_speed_enabled);
  ShowLine(user_command_, controls.user_command);
}

void GeneralModemPageView::CommitShownSettings() {
  // Starting from the model's controls keeps what is not read back (enabled flags, list items,
  // speed-mode checks) as the model has them; only selections, checks and texts are overwritten.
  GeneralModemPageControls shown = sheet_.general_modem_page.Controls();
  shown.phone_number_1 = FromQt(phone_number_1_->text());
  shown.auto_answer = auto_answer_->isChecked();
  // An empty list reports index -1.
  shown.rings.selected = rings_->currentIndex();
  shown.ignore_dtr = ignore_dtr_->isChecked();
  shown.ignore_carrier_detect = ignore_carrier_detect_->isChecked();
  shown.disable_error_correction = disable_error_correction_->isChecked();
  shown.disable_command_echo = disable_command_echo_->isChecked();
  shown.disable_data_compression = disable_data_compression_->isChecked();
  shown.flow_control.selected = flow_control_->currentIndex();
  shown.save_power = save_power_->isChecked();
  shown.save_power_seconds.selected = save_power_seconds_->currentIndex();
  shown.auto_detect_maximum.selected = auto_detect_maximum_->currentIndex();
  shown.fixed_speed.selected = fixed_speed_->currentIndex();
  shown.user_command = FromQt(user_command_->text());
  // The model may change what was entered; the Refresh that follows shows its result.
  sheet_.general_modem_page.OnModemSettingChanged(shown);
  Refresh();
}

QWidget* GeneralModemPageView::ControlOf(SettingsField field) const {
  // Fields with no widget on this page give nullptr.
  switch (field) {
    case SettingsField::FirstPhoneNumber:
      return phone_number_1_;
    case SettingsField::Rings:
      return rings_;
    case SettingsField::FixedSpeed:
      return fixed_speed_;
    case SettingsField::AutoDetectMaximum:
      return auto_detect_maximum_;
    case SettingsField::UserCommand:
      return user_command_;
    default:
      return nullptr;
  }
}

}  // namespace orvant::gui
