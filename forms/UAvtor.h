#pragma once

#include <QDialog>

#include "ui_FAvtor.h"

class QKeyEvent;
class QShowEvent;

namespace flipstrip {

// The author window: a portrait, a few lines about the authors, and their e-mail address as a link.
// Created hidden at start-up and shown modally from the main window's menu, as often as asked; only
// its close box closes it.
class TFAvtor : public QDialog, public Ui::FAvtor {
  Q_OBJECT

 public:
  explicit TFAvtor(QWidget* parent = nullptr);

 public slots:
  void Label11Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

extern TFAvtor* FAvtor;

}  // namespace flipstrip
