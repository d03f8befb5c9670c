#include "forms/UOProgramme.h"

#include <QKeyEvent>

#include "forms/links.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/system_actions.h"

namespace flipstrip {

TFOProgramme* FOProgramme = nullptr;

TFOProgramme::TFOProgramme(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  StaticText7->setText(links::kWebPage);
  // Only the main window's closing ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TFOProgramme::keyPressEvent(QKeyEvent* event) {
  RunGuarded([&] {
    // QDialog closes on Escape; this window waits for its close box.
    if (event->matches(QKeySequence::Cancel)) return;
    QDialog::keyPressEvent(event);
  });
}

void TFOProgramme::StaticText7Click() {
  // The link opens what it shows.
  RunGuarded([this] { System().OpenAddress(QStringLiteral("http://") + StaticText7->text()); });
}

}  // namespace flipstrip
