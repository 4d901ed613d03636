#pragma once

#include <QComboBox>

#include "gui/qt_text.h"
#include "pages/list_control.h"

namespace orvant::gui {

// Copies a page model's list onto a combo box without echoing the change back as an edit.
inline void ShowList(QComboBox* box, const ListControl& list) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& entry : list.entries) {
    box->addItem(ToQt(entry));
  }
  box->setCurrentIndex(list.selected);
}

}  // namespace orvant::gui
