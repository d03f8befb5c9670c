#pragma once

#include <QChar>

class QLineEdit;

namespace flipstrip {

// What a number field does with a character typed into it.
enum class DigitKeyAction {
  Accept,        // "0" to "9": the field takes it
  EmptyAndDrop,  // "." or backspace: the field is emptied, the key dropped with a beep
  Drop,          // anything else, control characters included: dropped with a beep
};

DigitKeyAction DigitKeyActionFor(QChar key);

// The key-press handler of the four number fields: keeps typed text numeric, so that only pasted
// text can fail a conversion for anything but its size.
void DigitFilter(QLineEdit& field, QChar& key);

}  // namespace flipstrip
