/*
 * Builds the advanced page's widgets, lays them out in three groups plus the block COM port box,
 * and keeps them in step with sheet_.advanced_page. Refresh copies the model's Controls() into the
 * widgets. Each user edit or click runs CommitShownSettings, which sends the widgets' values back
 * through OnAdvancedSettingChanged and then refreshes. The three buttons call their model action
 * directly and then refresh as well.
 */
#include "gui/advanced_page_view.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/control_binding.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

// Creates an edit owned by parent with a Qt object name, so findChild can find it by name; with
// hidden_input set, typed characters are masked.
QLineEdit* NamedEdit(const char* name, bool hidden_input, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  if (hidden_input) {
    edit->setEchoMode(QLineEdit::Password);
  }
  return edit;
}

}  // namespace

AdvancedPageView::AdvancedPageView(WizardSheet& sheet, QWidget* parent)
    : PageView(sheet, PageId::Advanced, parent) {
  AddHeaderBand();
  current_password_ = NamedEdit("currentPassword", true, this);
  validate_password_ = NamedButton(msg::kAdvancedValidatePassword, "validatePasswordButton", this);
  new_password_ = NamedEdit("newPassword", true, this);
  write_password_ = NamedButton(msg::kAdvancedWritePassword, "writePasswordButton", this);
  callback_security_ = new QCheckBox(ToQt(msg::kAdvancedEnableCallback), this);
  callback_security_->setObjectName(QStringLiteral("callbackSecurity"));
  location_password_ = NamedEdit("locationPassword", true, this);
  callback_phone_ = NamedEdit("callbackPhone", false, this);
  write_callback_ = NamedButton(msg::kAdvancedWriteCallback, "writeCallbackButton", this);
  block_com_port_ = new QCheckBox(ToQt(msg::kBlockComPortTillConnected), this);
  block_com_port_->setObjectName(QStringLiteral("blockComPort"));

  auto* validation = new QGroupBox(ToQt(msg::kAdvancedValidationGroup), this);
  auto* validation_form = new QFormLayout(validation);
  validation_form->addRow(ToQt(msg::kAdvancedCurrentPasswordLabel), current_password_);
  // Given two widgets, addRow puts the validate button in the label column and the factory
  // password note beside it.
  validation_form->addRow(validate_password_,
                          new QLabel(ToQt(msg::kAdvancedFactoryPasswordNote), validation));

  auto* change = new QGroupBox(ToQt(msg::kAdvancedChangePasswordGroup), this);
  auto* change_form = new QFormLayout(change);
  change_form->addRow(ToQt(msg::kAdvancedNewPasswordLabel), new_password_);
  change_form->addRow(write_password_);

  auto* callback = new QGroupBox(ToQt(msg::kAdvancedCallbackGroup), this);
  auto* callback_form = new QFormLayout(callback);
  callback_form->addRow(callback_security_);
  callback_form->addRow(ToQt(msg::kAdvancedLocationPasswordLabel), location_password_);
  callback_form->addRow(ToQt(msg::kAdvancedCallbackPhoneLabel), callback_phone_);
  callback_form->addRow(write_callback_);

  // static_cast does not check the type, so this is valid only while the page layout is a
  // QVBoxLayout; the stretch takes the spare height below the groups.
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addWidget(validation);
  page->addWidget(change);
  page->addWidget(callback);
  page->addWidget(block_com_port_);
  page->addStretch(1);

  // textEdited fires only for text the user types, not for text set from code, so values written
  // back by Refresh do not start another commit.
  for (QLineEdit* edit : {current_password_, new_password_, location_password_, callback_phone_}) {
    connect(edit, &QLineEdit::textEdited, this, [this] { CommitShownSettings(); });
  }
  // clicked, unlike toggled, is not emitted by setChecked, so a box set from code does not commit
  // either.
  for (QCheckBox* box : {callback_security_, block_com_port_}) {
    connect(box, &QCheckBox::clicked, this, [this] { CommitShownSettings(); });
  }
  // Each button runs its action on the model and then refreshes, because the action can change
  // values and which controls are enabled.
  connect(validate_password_, &QPushButton::clicked, this, [this] {
    sheet_.advanced_page.ValidatePassword();
    Refresh();
  });
  connect(write_password_, &QPushButton::clicked, this, [this] {
    sheet_.advanced_page.WritePassword();
    Refresh();
  });
  connect(write_callback_, &QPushButton::clicked, this, [this] {
    sheet_.advanced_page.WriteCallbackSettings();
    Refresh();
  });
}

// Pushes the model's current controls into the widgets; the current password and the block COM
// port box get no enabled flag here.
void AdvancedPageView::Refresh() {
  PageView::Refresh();
  const AdvancedPageControls& controls = sheet_.advanced_page.Controls();
  ShowLine(current_password_, controls.validation_password);
  validate_password_->setEnabled(controls.validate_password_enabled);
  ShowLine(new_password_, controls.new_password, controls.new_password_enabled);
  write_password_->setEnabled(controls.write_password_enabled);
  ShowCheck(callback_security_, controls.callback_security, controls.callback_security_enabled);
  ShowLine(location_password_, controls.location_password, controls.callback_fields_enabled);
  ShowLine(callback_phone_, controls.callback_phone_number, controls.callback_fields_enabled);
  write_callback_->setEnabled(controls.write_callback_enabled);
  ShowCheck(block_com_port_, controls.block_com_port);
}

void AdvancedPageView::CommitShownSettings() {
  // Starts from the model's full controls so that fields the page does not edit, such as the
  // enabled flags, pass through unchanged; only the shown values are overwritten.
  AdvancedPageControls shown = sheet_.advanced_page.Controls();
  shown.validation_password = FromQt(current_password_->text());
  shown.new_password = FromQt(new_password_->text());
  shown.callback_security = callback_security_->isChecked();
  shown.location_password = FromQt(location_password_->text());
  shown.callback_phone_number = FromQt(callback_phone_->text());
  shown.block_com_port = block_com_port_->isChecked();
  sheet_.advanced_page.OnAdvancedSettingChanged(shown);
  // Refreshing after the model has taken the change shows whatever the model made of it, including
  // changed enabled flags.
  Refresh();
}

// Maps a settings field to the edit that shows it; only the four text fields have one, and any
// other field gives nullptr.
QWidget* AdvancedPageView::ControlOf(SettingsField field) const {
  switch (field) {
    case SettingsField::ValidationPassword:
      return current_password_;
    case SettingsField::NewPassword:
      return new_password_;
    case SettingsField::LocationPassword:
      return location_password_;
    case SettingsField::CallbackPhoneNumber:
      return callback_phone_;
    default:
      return nullptr;
  }
}

}  // namespace orvant::gui
