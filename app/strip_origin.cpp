/*
 * Turns a strip's origin into the texts the windows show: the progress text while it loads and the
 * main window's title while it shows. A clipboard or standard-input origin gets its own wording,
 * while a file or the sample falls out of each switch to a shared line.
 */
#include "app/strip_origin.h"

#include <QFileInfo>

#include "platform/qt/file_names.h"

namespace flipstrip {

QString LoadingText(const StripOrigin& origin) {
  switch (origin.kind) {
    case StripOrigin::Kind::kClipboard:
      return QStringLiteral("Загрузка из буфера обмена…");
    case StripOrigin::Kind::kStandardInput:
      return QStringLiteral("Загрузка из стандартного ввода…");
    case StripOrigin::Kind::kFile:
    case StripOrigin::Kind::kSample:
      break;
  }
  // Only the name after the last separator goes in the text, so ".../c.bmp" shows as «c.bmp».
  return QStringLiteral("Загрузка «%1»…").arg(QFileInfo(FileNameText(origin.path)).fileName());
}

QString TitleShowing(const QString& title, StripOrigin::Kind kind) {
  switch (kind) {
    case StripOrigin::Kind::kClipboard:
      return QStringLiteral("%1 — из буфера обмена").arg(title);
    case StripOrigin::Kind::kStandardInput:
      return QStringLiteral("%1 — из стандартного ввода").arg(title);
    case StripOrigin::Kind::kFile:
    case StripOrigin::Kind::kSample:
      break;
  }
  return title;
}

}  // namespace flipstrip
