#include "gui/keyboard_access.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace orvant::gui {

namespace {

// The layout's items in reading order: a grid by row, then column; any other layout as built.
std::vector<QLayoutItem*> ItemsInReadingOrder(QLayout* layout) {
  std::vector<QLayoutItem*> items;
  for (int index = 0; index < layout->count(); ++index) {
    items.push_back(layout->itemAt(index));
  }
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    const auto cell = [grid](QLayoutItem* item) {
      int row = 0;
      int column = 0;
      int rows = 0;
      int columns = 0;
      grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
      return std::make_pair(row, column);
    };
    std::stable_sort(items.begin(), items.end(),
                     [&cell](QLayoutItem* a, QLayoutItem* b) { return cell(a) < cell(b); });
  }
  return items;
}

// Every widget of the layout, depth first in reading order (a group box, then its contents).
void CollectWidgets(QLayout* layout, std::vector<QWidget*>& widgets) {
  for (QLayoutItem* item : ItemsInReadingOrder(layout)) {
    if (QWidget* widget = item->widget()) {
      widgets.push_back(widget);
      if (widget->layout() != nullptr) {
        CollectWidgets(widget->layout(), widgets);
      }
    } else if (QLayout* inner = item->layout()) {
      CollectWidgets(inner, widgets);
    }
  }
}

bool TakesTab(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr;
}

// A label directly in front of a field names it, unless it names another already.
void NameFields(const std::vector<QWidget*>& widgets) {
  for (std::size_t index = 0; index + 1 < widgets.size(); ++index) {
    auto* label = qobject_cast<QLabel*>(widgets[index]);
    QWidget* field = widgets[index + 1];
    if (label != nullptr && !TakesTab(label) && label->buddy() == nullptr &&
        !label->text().isEmpty() && TakesTab(field) &&
        qobject_cast<QAbstractButton*>(field) == nullptr) {
      label->setBuddy(field);
    }
  }
}

QString CaptionOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->buddy() != nullptr ? label->text() : QString();
  }
  return {};
}

void SetCaption(QWidget* widget, const QString& caption) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(caption);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(caption);
  }
}

// The letter a caption marks with "&", if any.
QChar MarkedLetter(const QString& caption) {
  for (qsizetype index = 0; index + 1 < caption.size(); ++index) {
    if (caption[index] == QLatin1Char('&')) {
      if (caption[index + 1] != QLatin1Char('&')) {
        return caption[index + 1].toUpper();
      }
      ++index;
    }
  }
  return {};
}

// The caption with a free letter marked: the first letter of a word if one is free, else any
// free letter; the caption unchanged when none is.
QString WithMnemonic(const QString& caption, QString& used) {
  for (const bool word_starts : {true, false}) {
    for (qsizetype index = 0; index < caption.size(); ++index) {
      const QChar letter = caption[index];
      const bool word_start = index == 0 || !caption[index - 1].isLetterOrNumber();
      if (!letter.isLetter() || letter.unicode() > 0x7F || (word_starts && !word_start) ||
          used.contains(letter.toUpper())) {
        continue;
      }
      used += letter.toUpper();
      QString marked = caption;
      marked.insert(index, QLatin1Char('&'));
      return marked;
    }
  }
  return caption;
}

void GiveMnemonics(const std::vector<QWidget*>& widgets, const QString& taken) {
  QString used = taken.toUpper();
  std::vector<QWidget*> unmarked;
  for (QWidget* widget : widgets) {
    // Large image buttons carry their captions for the page model; they are reached by Tab.
    if (qobject_cast<QToolButton*>(widget) != nullptr) {
      continue;
    }
    const QString caption = CaptionOf(widget);
    if (caption.isEmpty()) {
      continue;
    }
    const QChar marked = MarkedLetter(caption);
    if (marked.isNull()) {
      unmarked.push_back(widget);
    } else {
      used += marked;
    }
  }
  for (QWidget* widget : unmarked) {
    SetCaption(widget, WithMnemonic(CaptionOf(widget), used));
  }
}

}  // namespace

void PrepareKeyboardAccess(QWidget* page, const QString& taken) {
  if (page->layout() == nullptr) {
    return;
  }
  std::vector<QWidget*> widgets;
  CollectWidgets(page->layout(), widgets);
  NameFields(widgets);
  GiveMnemonics(widgets, taken);
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (!TakesTab(widget)) {
      continue;
    }
    if (previous != nullptr) {
      QWidget::setTabOrder(previous, widget);
    }
    previous = widget;
  }
}

}  // namespace orvant::gui
