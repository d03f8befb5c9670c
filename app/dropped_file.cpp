#include "app/dropped_file.h"

#include <QList>
#include <QMimeData>
#include <QUrl>

namespace flipstrip {

std::optional<QString> SingleLocalFile(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return std::nullopt;
  return urls.constFirst().toLocalFile();
}

}  // namespace flipstrip
