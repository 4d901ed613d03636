#pragma once

#include <QLabel>

namespace orvant::gui {

// A one-line text that never widens its window (a device path, the modem's identity): shortened
// with "…" to the room it is given, the whole text in its tooltip when shortened.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  void SetFullText(const QString& text);
  QString FullText() const { return full_text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFitted();

  QString full_text_;
};

}  // namespace orvant::gui
