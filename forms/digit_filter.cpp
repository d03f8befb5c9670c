#include "forms/digit_filter.h"

#include <QLineEdit>

#include "platform/qt/system_actions.h"

namespace flipstrip {

namespace {

constexpr char16_t kBackspace = 8;

}  // namespace

DigitKeyAction DigitKeyActionFor(QChar key) {
  // Only the ASCII digits: QChar::isDigit would also let through digits of other scripts, which no
  // conversion accepts.
  if (key >= u'0' && key <= u'9') return DigitKeyAction::Accept;
  if (key == u'.' || key == kBackspace) return DigitKeyAction::EmptyAndDrop;
  return DigitKeyAction::Drop;
}

void DigitFilter(QLineEdit& field, QChar& key) {
  const DigitKeyAction action = DigitKeyActionFor(key);
  if (action == DigitKeyAction::Accept) return;
  if (action == DigitKeyAction::EmptyAndDrop) field.setText(QString());
  key = QChar::Null;
  System().Beep();
}

}  // namespace flipstrip
