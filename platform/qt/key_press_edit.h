#pragma once

#include <QChar>
#include <QLineEdit>

namespace flipstrip {

// An entry field whose typed characters pass through a key-press handler before the field sees them.
// The handler gets each character by reference and drops it by setting it to the null character; a
// dropped key acts neither as text nor as a shortcut. Keys that type no character (arrows, Home,
// End, Delete) and text that arrives otherwise (pasting, input methods) go straight to the field.
class KeyPressEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  void KeyPress(QChar& key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace flipstrip
