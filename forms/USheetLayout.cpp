#include "forms/USheetLayout.h"

#include <QLineEdit>
#include <QString>

#include "forms/digit_filter.h"
#include "platform/convert.h"
#include "platform/qt/exception_box.h"

namespace flipstrip {

namespace {

std::int32_t ValueOf(QLineEdit& field) {
  // An empty field means 0, as an empty size field does.
  if (field.text().isEmpty()) field.setText(QStringLiteral("0"));
  return StrToInt(field.text().toStdString());
}

void Show(QLineEdit& field, std::int32_t value) { field.setText(QString::fromStdString(IntToStr(value))); }

}  // namespace

TFSheetLayout::TFSheetLayout(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  // Only the main window's closing ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  for (QLineEdit* field : {EMarginLeft, EMarginTop, EGapX, EGapY}) field->setAcceptDrops(false);
}

void TFSheetLayout::ShowSpacing(const SheetSpacing& spacing) {
  Show(*EMarginLeft, spacing.MarginLeft);
  Show(*EMarginTop, spacing.MarginTop);
  Show(*EGapX, spacing.GapX);
  Show(*EGapY, spacing.GapY);
  EMarginLeft->setFocus();
  EMarginLeft->selectAll();
}

void TFSheetLayout::EMarginLeftKeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*EMarginLeft, key); });
}

void TFSheetLayout::EMarginTopKeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*EMarginTop, key); });
}

void TFSheetLayout::EGapXKeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*EGapX, key); });
}

void TFSheetLayout::EGapYKeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*EGapY, key); });
}

void TFSheetLayout::BitBtn1Click() {
  RunGuarded([this] {
    // Text that is no number ends here, shown by the default display: the window stays open and the
    // values taken before stay as they were. Braces convert the fields in reading order.
    spacing_ = SheetSpacing{ValueOf(*EMarginLeft), ValueOf(*EMarginTop), ValueOf(*EGapX), ValueOf(*EGapY)};
    accept();
  });
}

}  // namespace flipstrip
