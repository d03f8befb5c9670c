#pragma once

#include <QChar>
#include <QDialog>

#include "engine/sheet_layout.h"
#include "ui_FSheetLayout.h"

namespace flipstrip {

// The sheet layout window, "Разметка листа…" in the strip view's menu: the margin at the left and at
// the top of the sheet and the gap between cells across and down, in four digit-only fields, taken
// with "ОК". Made once with the main window and shown modally on it, as often as asked; Escape or
// its close box leave everything as it was.
class TFSheetLayout : public QDialog, public Ui::FSheetLayout {
  Q_OBJECT

 public:
  explicit TFSheetLayout(QWidget* parent = nullptr);

  // Puts spacing into the fields, before the window is shown.
  void ShowSpacing(const SheetSpacing& spacing);
  // What the fields held when "ОК" last closed the window.
  const SheetSpacing& Spacing() const { return spacing_; }

 public slots:
  void EMarginLeftKeyPress(QChar& key);
  void EMarginTopKeyPress(QChar& key);
  void EGapXKeyPress(QChar& key);
  void EGapYKeyPress(QChar& key);
  void BitBtn1Click();

 private:
  SheetSpacing spacing_;
};

}  // namespace flipstrip
