#include "app/fonts.h"

#include <QStringList>

namespace flipstrip {

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                              QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                              QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
}

QFont DesignFont() { return QFont(QStringLiteral("MS Sans Serif"), 8); }

}  // namespace flipstrip
