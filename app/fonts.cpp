#include "app/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

namespace flipstrip {

QFont DesignFont() {
  const QStringList faces{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                          QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                          QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")};
  // A face counts as installed when the font database lists any style for it, so the list order is
  // the preference order.
  const auto present = std::find_if(faces.cbegin(), faces.cend(),
                                    [](const QString& face) { return !QFontDatabase::styles(face).isEmpty(); });
  // With none of them, Qt finds the closest face to the designed one itself.
  return QFont(present != faces.cend() ? *present : faces.first(), 8);
}

void InstallFontSubstitutes() {
  // Qt turns to these when a style asks for Times New Roman and the system lacks it.
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                              QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
}

}  // namespace flipstrip
