#include "forms/UAvtor.h"

#include <QKeyEvent>

#include "forms/links.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/system_actions.h"

namespace flipstrip {

TFAvtor* FAvtor = nullptr;

TFAvtor::TFAvtor(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  Label11->setText(links::kAuthorEmail);
  // Only the main window's closing ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TFAvtor::showEvent(QShowEvent* event) {
  // The link is as wide as its text, so only the address itself takes the click. It is measured
  // here rather than when the window is made, hidden, at start-up: its bold face is not needed
  // before the main window is up.
  Label11->adjustSize();
  QDialog::showEvent(event);
}

void TFAvtor::keyPressEvent(QKeyEvent* event) {
  RunGuarded([&] {
    // QDialog closes on Escape; this window waits for its close box.
    if (event->matches(QKeySequence::Cancel)) return;
    QDialog::keyPressEvent(event);
  });
}

void TFAvtor::Label11Click() {
  RunGuarded([] { System().OpenAddress(QStringLiteral("mailto:") + links::kAuthorEmail); });
}

}  // namespace flipstrip
