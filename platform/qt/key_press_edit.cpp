#include "platform/qt/key_press_edit.h"

#include <QKeyEvent>

namespace flipstrip {

void KeyPressEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // X11 reports the Delete key with the character DEL, but Delete edits, it types nothing.
  if (typed.isEmpty() || event->key() == Qt::Key_Delete) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QString kept;
  for (QChar key : typed) {
    emit KeyPress(key);
    if (!key.isNull()) kept += key;
  }
  if (kept == typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // The field gets what is left, and the key goes no further: not to the field's shortcuts (a
  // dropped Ctrl+V pastes nothing) nor to the window.
  if (!kept.isEmpty()) {
    QKeyEvent rest(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat());
    QLineEdit::keyPressEvent(&rest);
  }
  event->accept();
}

}  // namespace flipstrip
