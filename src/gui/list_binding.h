#pragma once

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "gui/qt_text.h"
#include "pages/list_control.h"

namespace orvant::gui {

// Makes the box wide enough to show its longest entry whole ("Alternate Between 1st and 2nd"):
// the text plus what the style draws around the text (frame, arrow). Where the window is
// narrower, the page scrolls rather than cutting the entry.
inline void FitLongestEntry(QComboBox* box) {
  int longest = 0;
  for (int entry = 0; entry < box->count(); ++entry) {
    longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(entry)));
  }
  QStyleOptionComboBox option;
  option.initFrom(box);
  const int probe = 1000;
  option.rect = QRect(0, 0, probe, box->sizeHint().height());
  const QRect text_area =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  box->setMinimumWidth(longest + probe - text_area.width() + 4);
}

// Copies a page model's list onto a combo box without echoing the change back as an edit.
inline void ShowList(QComboBox* box, const ListControl& list) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& entry : list.entries) {
    box->addItem(ToQt(entry));
  }
  box->setCurrentIndex(list.selected);
  FitLongestEntry(box);
}

}  // namespace orvant::gui
