#include "app/dropped_file.h"

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
const QString kMozillaUrl = QStringLiteral("text/x-moz-url");

// A local file's path in the system's bytes as the address spells them: not toLocalFile, which
// decodes the escaped bytes as UTF-8 and loses those that are none.
std::string LocalPath(const QUrl& url) {
  const QString host = url.host(QUrl::FullyEncoded);
  return (host.isEmpty() ? std::string() : "//" + host.toStdString()) +
         QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

NamedFile Named(const QList<QUrl>& urls) {
  if (urls.size() != 1) return {};
  const QUrl& url = urls.constFirst();
  if (url.isLocalFile()) return {NamedFile::Kind::kLocal, LocalPath(url)};
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
    return {NamedFile::Kind::kWeb, url.toString().toStdString()};
  return {};
}

// "copy" or "cut", then one address a line.
QList<QUrl> GnomeCopiedFiles(const QByteArray& bytes) {
  QList<QUrl> urls;
  const QList<QByteArray> lines = bytes.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (!lines[i].trimmed().isEmpty()) urls << QUrl::fromEncoded(lines[i].trimmed());
  return urls;
}

// UTF-16: the address, then the page's title on a line of its own.
QList<QUrl> MozillaUrl(const QByteArray& bytes) {
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
  const QString address = text.section(QLatin1Char('\n'), 0, 0).trimmed();
  if (address.isEmpty()) return {};
  return {QUrl(address)};
}

}  // namespace

NamedFile NamedFileIn(const QMimeData& data) {
  if (data.hasUrls()) return Named(data.urls());
  if (data.hasFormat(kGnomeCopiedFiles)) return Named(GnomeCopiedFiles(data.data(kGnomeCopiedFiles)));
  if (data.hasFormat(kMozillaUrl)) return Named(MozillaUrl(data.data(kMozillaUrl)));
  return {};
}

void RefuseWebPicture(const std::string& address) {
  throw EFOpenError(FormatMessage(messages::kWebPicture, address));
}

}  // namespace flipstrip
