#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "platform/controls.h"

namespace flipstrip {

// An entry field's text or a label's caption, for any widget with text() and setText(); the engine's
// texts are UTF-8.
template <class Widget>
class WidgetText : public TextControl {
 public:
  explicit WidgetText(Widget& widget) : widget_(widget) {}

  std::string Text() const override { return widget_.text().toStdString(); }
  void SetText(const std::string& text) override { widget_.setText(QString::fromStdString(text)); }

 private:
  Widget& widget_;
};

// Enabling and disabling a widget.
class WidgetEnable : public EnableControl {
 public:
  explicit WidgetEnable(QWidget& widget) : widget_(widget) {}

  bool Enabled() const override { return widget_.isEnabled(); }
  void SetEnabled(bool enabled) override { widget_.setEnabled(enabled); }

 private:
  QWidget& widget_;
};

}  // namespace flipstrip
