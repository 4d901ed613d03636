#pragma once

#include <QToolButton>

namespace orvant::gui {

// A large image button of the open and write pages: the picture its object name calls for
// (see icons.h) on the left, the caption, of one or more lines, beside it. A line too long for
// the button (a long file name) is shortened with "…" in its middle, never widening the window;
// the button's tooltip then holds the whole text.
class LargeButton : public QToolButton {
  Q_OBJECT

 public:
  explicit LargeButton(QWidget* parent = nullptr);
  // The whole caption, and what the tooltip says when the caption has to be shortened (the
  // caption itself when empty).
  void SetCaption(const QString& caption, const QString& whole = QString());
  QString Caption() const { return caption_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The caption's lines shortened to the room beside the picture.
  void ShowCaption();
  int TextRoom(int width) const;

  QString caption_;
  QString whole_;
};

LargeButton* MakeLargeButton(const QString& caption, const char* name, QWidget* parent);

}  // namespace orvant::gui
