#include "app/dropped_file.h"

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace flipstrip {

std::optional<std::string> SingleLocalFile(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return std::nullopt;
  // Not toLocalFile, which decodes the escaped bytes as UTF-8 and loses those that are none.
  const QUrl& url = urls.constFirst();
  const QString host = url.host(QUrl::FullyEncoded);
  return (host.isEmpty() ? std::string() : "//" + host.toStdString()) +
         QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace flipstrip
