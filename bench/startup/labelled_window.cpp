// The least a window with text does before it is shown, for comparison: the minimal window with one
// label of Russian text, in a face the system has, sized before the window is shown. Laying the
// label out reads the font configuration, fills Qt's font database, loads a font and shapes the text;
// setting its text makes Qt set up accessibility, which looks for the session bus. The minimal window
// does none of this before it is mapped.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  QWidget window;
  window.setWindowTitle("Labelled");
  auto* label = new QLabel(QStringLiteral("Количество спрайтов:"), &window);
  label->move(17, 18);
  label->adjustSize();
  window.resize(600, 600);
  window.show();
  return app.exec();
}
