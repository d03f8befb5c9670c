#pragma once

#include <QDialog>

#include "ui_FOProgramme.h"

class QKeyEvent;

namespace flipstrip {

// The about window: what the program is for, its web page as a link, who made it, where and when.
// Created hidden at start-up and shown modally from the main window's menu, as often as asked; only
// its close box closes it.
class TFOProgramme : public QDialog, public Ui::FOProgramme {
  Q_OBJECT

 public:
  explicit TFOProgramme(QWidget* parent = nullptr);

 public slots:
  void StaticText7Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern TFOProgramme* FOProgramme;

}  // namespace flipstrip
