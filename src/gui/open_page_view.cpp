#include "gui/open_page_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/locale_name.h"
#include "app/version.h"
#include "gui/qt_text.h"
#include "res/countries.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

namespace {

QGroupBox* GroupWith(const QString& title, QWidget* content, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(content);
  return group;
}

}  // namespace

OpenPageView::OpenPageView(CModemWizardSheet& sheet, const std::string& locale_name,
                           QWidget* parent)
    : PageView(sheet, PageId::Open, parent) {
  modem_type_ = new QComboBox(this);
  modem_type_->setObjectName(QStringLiteral("modemType"));
  modem_type_->addItem(ToQt(res::Text(ids::kAutoDetectModemType)));
  for (int model = GeneralPurpose; model <= Advanced56K; ++model) {
    modem_type_->addItem(ToQt(ModelDisplayName(model)));
  }
  country_ = new QComboBox(this);
  country_->setObjectName(QStringLiteral("country"));
  for (const std::string& country : res::CountryList()) {
    country_->addItem(ToQt(country));
  }
  country_->setCurrentIndex(PreselectCountry(res::CountryList(), locale_name));

  version_ = new QLabel(ToQt(VersionText()), this);
  version_->setObjectName(QStringLiteral("versionText"));
  version_->setAlignment(Qt::AlignCenter);
  version_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  version_->setStyleSheet(
      QStringLiteral("QLabel { color: rgb(255,255,0); background-color: rgb(0,78,152); }"));

  layout()->addWidget(GroupWith(QStringLiteral("Modem Type"), modem_type_, this));
  layout()->addWidget(GroupWith(QStringLiteral("Country"), country_, this));
  static_cast<QVBoxLayout*>(layout())->addStretch(1);
  layout()->addWidget(version_);

  connect(modem_type_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    sheet_.open_page.OnModemTypeSelected(FromQt(text));
    emit changed();
  });
  connect(country_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { sheet_.open_page.OnCountrySelected(FromQt(text)); });
}

void OpenPageView::Refresh() {
  const QSignalBlocker block(modem_type_);
  modem_type_->setCurrentText(ToQt(sheet_.open_page.ModemTypeText()));
}

}  // namespace orvant::gui
