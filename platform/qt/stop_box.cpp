#include "platform/qt/stop_box.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace flipstrip {

namespace {

// Of the screen's width, what the text may take: the rest is the icon, margins and the frame.
constexpr double kTextShareOfScreen = 0.6;

}  // namespace

void SetUpStopBox(QMessageBox& box, const QString& title, const QString& text) {
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(title);
  box.setStandardButtons(QMessageBox::Ok);
  // Shown as it is: a pasted text is never taken for markup.
  box.setTextFormat(Qt::PlainText);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int widest = screen ? int(screen->availableGeometry().width() * kTextShareOfScreen) : 800;
  box.setText(QFontMetrics(box.font()).elidedText(text, Qt::ElideMiddle, widest));
}

}  // namespace flipstrip
