// The number fields take digits only, and only from the keyboard: pasted text goes straight in.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "forms/digit_filter.h"
#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

// Each row pairs a character with the action DigitKeyActionFor must choose for it. PrintTo shows
// the character's numeric code, because a char16_t has no readable printing of its own.
struct KeyActionCase {
  char16_t key;
  DigitKeyAction action;
  friend void PrintTo(const KeyActionCase& c, std::ostream* out) { *out << "code " << int(c.key); }
};

// A row's name: an ASCII letter or digit as itself, any other character by its code.
std::string KeyName(char16_t key) {
  // isalnum is only reached for codes under 128, so the cast stays in its range. For example, u'5'
  // gives "Key5".
  if (key < 128 && std::isalnum(int(key))) return std::string("Key") + char(key);
  char code[8];
  // "%04X" pads to four hex digits, so any char16_t fits in the buffer with its terminator. For
  // example, u'.' gives "Code002E" and u'ж' gives "Code0436", keeping every test name unique and
  // alphanumeric.
  std::snprintf(code, sizeof code, "%04X", unsigned(key));
  return std::string("Code") + code;
}

class DigitKeyActionTable : public ::testing::TestWithParam<KeyActionCase> {};

TEST_P(DigitKeyActionTable, DecidesWhatTheFieldDoesWithTheCharacter) {
  // The streamed code names the failing character, since the parameter name alone may be hard to
  // read in the output.
  EXPECT_EQ(DigitKeyActionFor(QChar(GetParam().key)), GetParam().action) << "code " << int(GetParam().key);
}

// Three outcomes are covered. Digits 0 to 9 are accepted, the period and backspace empty the field
// and are dropped, and every other character tried is simply dropped.
INSTANTIATE_TEST_SUITE_P(
    Characters, DigitKeyActionTable,
    ::testing::Values(KeyActionCase{u'0', DigitKeyAction::Accept}, KeyActionCase{u'5', DigitKeyAction::Accept},
                      KeyActionCase{u'9', DigitKeyAction::Accept},
                      KeyActionCase{u'.', DigitKeyAction::EmptyAndDrop},
                      KeyActionCase{u'\b', DigitKeyAction::EmptyAndDrop},
                      // The neighbours of the digits' codes.
                      KeyActionCase{u'/', DigitKeyAction::Drop}, KeyActionCase{u':', DigitKeyAction::Drop},
                      KeyActionCase{u'-', DigitKeyAction::Drop}, KeyActionCase{u'+', DigitKeyAction::Drop},
                      KeyActionCase{u',', DigitKeyAction::Drop}, KeyActionCase{u' ', DigitKeyAction::Drop},
                      KeyActionCase{u'a', DigitKeyAction::Drop}, KeyActionCase{u'\r', DigitKeyAction::Drop},
                      KeyActionCase{u'\x1b', DigitKeyAction::Drop},
                      // Ctrl+C, Ctrl+V and Ctrl+X type control characters.
                      KeyActionCase{u'\x03', DigitKeyAction::Drop}, KeyActionCase{u'\x16', DigitKeyAction::Drop},
                      KeyActionCase{u'\x18', DigitKeyAction::Drop},
                      // Digits of other scripts are no digits to a conversion.
                      KeyActionCase{u'\u0663', DigitKeyAction::Drop}, KeyActionCase{u'\uff11', DigitKeyAction::Drop},
                      KeyActionCase{u'ж', DigitKeyAction::Drop}),
    [](const auto& info) { return KeyName(info.param.key); });

// A key as the X server reports it: its code, its modifiers and the text it types.
struct TypedKeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char16_t* text;
  const char* fieldAfter;  // the field held "29", with the cursor at its end
  // The count of beeps the key must cause: 1 for every dropped or emptying key, 0 otherwise.
  int beeps;
  friend void PrintTo(const TypedKeyCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture gives each row a started program. Its system double records beeps, messages and
// opened addresses.
class TypedKey : public StartedProgram, public ::testing::WithParamInterface<TypedKeyCase> {};

TEST_P(TypedKey, ReachesTheFieldOnlyWhenItIsADigit) {
  // The clipboard holds "77", so a key that pastes shows up in the result. Only the Shift+Insert
  // row ends with "2977".
  QGuiApplication::clipboard()->setText("77");
  QLineEdit& field = *MainForm->EWidth;
  field.setFocus();
  // Without a selection, the cursor sits after "29", so an accepted digit appends: "29" then '5'
  // gives "295".
  field.end(false);
  // Key code, text and modifiers are passed separately, as a keyboard reports them. Rows can
  // therefore share a key but differ in the text typed, as Ctrl+V does.
  QTest::sendKeyEvent(QTest::Click, &field, GetParam().key, QString::fromUtf16(GetParam().text), GetParam().modifiers);
  EXPECT_EQ(field.text().toStdString(), GetParam().fieldAfter);
  EXPECT_EQ(system.beeps, GetParam().beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedKey,
    ::testing::Values(TypedKeyCase{"Digit", Qt::Key_5, {}, u"5", "295", 0},
                      TypedKeyCase{"Period", Qt::Key_Period, {}, u".", "", 1},
                      TypedKeyCase{"Backspace", Qt::Key_Backspace, {}, u"\b", "", 1},
                      TypedKeyCase{"Letter", Qt::Key_A, {}, u"a", "29", 1},
                      TypedKeyCase{"Minus", Qt::Key_Minus, {}, u"-", "29", 1},
                      TypedKeyCase{"Plus", Qt::Key_Plus, Qt::ShiftModifier, u"+", "29", 1},
                      TypedKeyCase{"Space", Qt::Key_Space, {}, u" ", "29", 1},
                      TypedKeyCase{"Enter", Qt::Key_Return, {}, u"\r", "29", 1},
                      TypedKeyCase{"Cyrillic", Qt::Key(0x0416), {}, u"ж", "29", 1},
                      TypedKeyCase{"CtrlV", Qt::Key_V, Qt::ControlModifier, u"\x16", "29", 1},
                      TypedKeyCase{"CtrlX", Qt::Key_X, Qt::ControlModifier, u"\x18", "29", 1},
                      // Keys that type nothing never meet the filter and edit as usual.
                      TypedKeyCase{"Delete", Qt::Key_Delete, {}, u"\x7f", "29", 0},
                      TypedKeyCase{"Home", Qt::Key_Home, {}, u"", "29", 0},
                      TypedKeyCase{"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, u"", "2977", 0}),
    CaseName());

using NumberFields = StartedProgram;

// Left then Delete removes the '9' after the cursor, leaving "2". Home then 7 inserts at the
// start, giving "72", with no beep along the way.
TEST_F(NumberFields, KeysThatTypeNothingStillEditTheField) {
  QLineEdit& field = *MainForm->EWidth;
  field.setFocus();
  field.end(false);
  QTest::keyClick(&field, Qt::Key_Left);
  // Delete is sent with the text "\x7f" that a keyboard attaches to it, and it still edits
  // normally.
  QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
  EXPECT_EQ(field.text(), "2");
  QTest::keyClick(&field, Qt::Key_Home);
  QTest::keyClick(&field, Qt::Key_7);
  EXPECT_EQ(field.text(), "72");
  EXPECT_EQ(system.beeps, 0);
}

// Each field is reset to "12" before each round. A period typed into one field must therefore
// empty only that field, with one beep per round.
TEST_F(NumberFields, EachOfTheFourFiltersItsOwnTypedKeys) {
  const std::vector<QLineEdit*> fields{MainForm->EWidth, MainForm->EHeight, MainForm->Edit1, MainForm->Edit2};
  for (QLineEdit* typedInto : fields) {
    for (QLineEdit* field : fields) field->setText("12");
    QTest::keyClick(typedInto, Qt::Key_Period);
    for (QLineEdit* field : fields)
      EXPECT_EQ(field->text(), field == typedInto ? "" : "12")
          << "typed into " << typedInto->objectName().toStdString() << ", looked at " << field->objectName().toStdString();
  }
  // Four rounds with one beep each.
  EXPECT_EQ(system.beeps, 4);
}

// Forty nines are appended after the field's starting "0". The full "0" plus 40 nines shows that
// nothing cuts the text short.
TEST_F(NumberFields, HaveNoLengthLimit) {
  QLineEdit& field = *MainForm->Edit2;
  field.setFocus();
  field.end(false);
  for (int i = 0; i < 40; ++i) QTest::keyClick(&field, Qt::Key_9);
  EXPECT_EQ(field.text(), "0" + QString(40, '9'));
  EXPECT_EQ(system.beeps, 0);
}

}  // namespace
}  // namespace flipstrip::testing
