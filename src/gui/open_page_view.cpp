/*
 * Builds the welcome page and relays its controls to sheet_.open_page. The locale name is handed
 * to the model before anything else is built. Then come the two large buttons, the modem-type
 * group with its note, the country list beside the licence button, and the clickable version text
 * at the bottom. Clicks and list choices call the model's handlers. Refresh copies the model's
 * Controls back through ShowList, which blocks the lists' signals, so redrawing never counts as a
 * choice.
 */
#include "gui/open_page_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/clickable_label.h"
#include "gui/large_button.h"
#include "gui/list_binding.h"
#include "gui/qt_text.h"
#include "res/messages.h"
#include "wizard/wizard_sheet.h"

namespace orvant::gui {

OpenPageView::OpenPageView(WizardSheet& sheet, const std::string& locale_name, QWidget* parent)
    : PageView(sheet, PageId::Open, parent) {
  // Given before the first Refresh, because the model uses it to pre-select the country.
  sheet_.open_page.SetLocaleName(locale_name);

  open_file_ = MakeLargeButton(ToQt(msg::kOpenConfigurationFile), "openButton", this);
  documentation_ = MakeLargeButton(ToQt(msg::kRunOnlineDocumentation), "documentationButton", this);
  auto* large_buttons = new QHBoxLayout;
  large_buttons->addWidget(open_file_);
  large_buttons->addWidget(documentation_);
  // Relies on the QVBoxLayout that the PageView constructor creates.
  static_cast<QVBoxLayout*>(layout())->addLayout(large_buttons);

  modem_type_ = new QComboBox(this);
  modem_type_->setObjectName(QStringLiteral("modemType"));
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("modemTypeNote"));
  note_->setWordWrap(true);
  // The "&" makes the title's first letter its mnemonic.
  auto* modem_group = new QGroupBox(QLatin1Char('&') + ToQt(msg::kModemTypeGroup), this);
  auto* modem_layout = new QVBoxLayout(modem_group);
  modem_layout->addWidget(modem_type_);
  modem_layout->addWidget(note_);
  layout()->addWidget(modem_group);

  country_ = new QComboBox(this);
  country_->setObjectName(QStringLiteral("country"));
  // The long country list shows twenty entries before its popup scrolls.
  country_->setMaxVisibleItems(20);
  licence_ = new QPushButton(ToQt(msg::kSoftwareLicense), this);
  licence_->setObjectName(QStringLiteral("licenceButton"));
  // Keeps Enter on the focused licence button from taking the window's default action.
  licence_->setAutoDefault(false);
  auto* country_group = new QGroupBox(QLatin1Char('&') + ToQt(msg::kCountryGroup), this);
  auto* country_layout = new QHBoxLayout(country_group);
  country_layout->addWidget(country_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(country_group, 2);
  // The country group takes the spare width; the licence button keeps its own size, level with the
  // bottom of the group.
  bottom->addWidget(licence_, 0, Qt::AlignBottom);
  static_cast<QVBoxLayout*>(layout())->addLayout(bottom);
  // The stretch pushes the version text to the bottom of the page.
  static_cast<QVBoxLayout*>(layout())->addStretch(1);

  version_ = new ClickableLabel(this);
  version_->setObjectName(QStringLiteral("versionText"));
  version_->setMinimumHeight(24);
  layout()->addWidget(version_);
  connect(version_, &ClickableLabel::clicked, this, [this] {
    sheet_.open_page.OnVersionTextClicked();
    // Emitted only after the model's handler, so whoever receives it sees the model's new state.
    emit versionTextClicked();
  });

  connect(open_file_, &QToolButton::clicked, this, [this] {
    sheet_.open_page.OnOpenConfigurationFile();
    // Opening a file can change what every page shows, so the window is asked to redraw.
    emit changed();
  });
  connect(documentation_, &QToolButton::clicked, this,
          [this] { sheet_.open_page.OnRunOnlineDocumentation(); });
  connect(licence_, &QPushButton::clicked, this, [this] { sheet_.open_page.OnSoftwareLicense(); });
  // A choice changes nothing else on the window; the lists are not redrawn from inside their
  // own change signal.
  connect(modem_type_, &QComboBox::currentIndexChanged, this,
          [this] { sheet_.open_page.OnModemTypeSelected(FromQt(modem_type_->currentText())); });
  // Passes the shown text, not the index. This fires only on a person's choice, because ShowList
  // blocks signals during Refresh.
  connect(country_, &QComboBox::currentIndexChanged, this,
          [this] { sheet_.open_page.OnCountrySelected(FromQt(country_->currentText())); });
}

void OpenPageView::Refresh() {
  PageView::Refresh();
  const OpenPageControls& controls = sheet_.open_page.Controls();
  // Showing what the model holds must not count as a choice: a country "chosen" here would
  // overwrite the retry delay a loaded file brought.
  ShowList(modem_type_, controls.modem_type);
  // ShowList also widens the box so its longest entry fits.
  ShowList(country_, controls.country);
  note_->setText(ToQt(controls.note));
  version_->SetFullText(ToQt(controls.version_text));
  // Both colours come from the model, so the text and its background change together.
  version_->SetColours(ColourOf(controls.version_text_colour),
                       ColourOf(controls.version_background));
}

}  // namespace orvant::gui
