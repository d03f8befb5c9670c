// The number fields have no length limit of their own: however long a pasted text, all of it
// reaches the conversion, which alone says what it makes of it.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>

#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

// Longer than the 32,767 characters a QLineEdit keeps by default.
constexpr int kLongRun = 40000;

QLineEdit& Field(const char* name) { return *MainForm->findChild<QLineEdit*>(name); }
QPushButton& Button(const char* name) { return *MainForm->findChild<QPushButton*>(name); }

struct LongFieldCase {
  const char* name;
  const char* field;
  const char* button;  // the command that reads the field
  friend void PrintTo(const LongFieldCase& c, std::ostream* out) { *out << c.name; }
};

class LongField : public StartedProgram, public ::testing::WithParamInterface<LongFieldCase> {};

TEST_P(LongField, KeepsEveryPastedDigitAndItsCommandReportsTheNumberInFull) {
  const QString digits = QString("1234567890").repeated(kLongRun / 10);
  QLineEdit& field = Field(GetParam().field);
  Paste(field, digits);
  EXPECT_EQ(field.text().size(), kLongRun);
  EXPECT_EQ(field.text(), digits);

  QTest::mouseClick(&Button(GetParam().button), Qt::LeftButton);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text, "'" + digits + "' is not a valid integer value.");
}

INSTANTIATE_TEST_SUITE_P(Fields, LongField,
                         ::testing::Values(LongFieldCase{"SpriteWidth", "EWidth", "BitBtn1"},
                                           LongFieldCase{"SpriteHeight", "EHeight", "BitBtn1"},
                                           LongFieldCase{"Pause", "Edit1", "BitBtn3"},
                                           LongFieldCase{"RepeatDelay", "Edit2", "BitBtn4"}),
                         CaseName());

using LongNumber = StartedProgram;

TEST_F(LongNumber, LeadingZerosBeyondTheDefaultLimitStillReadAsTheNumberAfterThem) {
  // The count of sprites a width of 7 gives, typed the short way.
  Paste(*MainForm->EWidth, "7");
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  const QString count = MainForm->Lkol->text();
  ASSERT_NE(count, "18") << "the width changed the count";

  // Cut at the default limit, only zeros would be left.
  Paste(*MainForm->EWidth, "29");
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  Paste(*MainForm->EWidth, QString(kLongRun - 1, '0') + "7");
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(MainForm->Lkol->text(), count);
}

}  // namespace
}  // namespace flipstrip::testing
