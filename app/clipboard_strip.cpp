#include "app/clipboard_strip.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/dropped_file.h"

namespace flipstrip {

namespace {

// The picture types, in the order they are asked for: PNG keeps transparency.
const QStringList& PictureTypes() {
  static const QStringList types{QStringLiteral("image/png"), QStringLiteral("image/bmp")};
  return types;
}

const QStringList& AddressTypes() {
  static const QStringList types{QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files"),
                                 QStringLiteral("text/x-moz-url")};
  return types;
}

}  // namespace

bool OffersStrip(const QMimeData& data) {
  const QStringList offered = data.formats();
  for (const QStringList* types : {&AddressTypes(), &PictureTypes()})
    for (const QString& type : *types)
      if (offered.contains(type)) return true;
  return false;
}

std::optional<StripOrigin> StripOnClipboard(const QMimeData& data) {
  const NamedFile named = NamedFileIn(data);
  if (named.kind == NamedFile::Kind::kLocal) return StripOrigin::File(named.name);
  // A browser's copied picture may offer its address beside its pixels: the pixels are what is
  // wanted then.
  for (const QString& type : PictureTypes()) {
    if (!data.hasFormat(type)) continue;
    const QByteArray bytes = data.data(type);
    return StripOrigin::Clipboard(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  if (named.kind == NamedFile::Kind::kWeb) RefuseWebPicture(named.name);
  return std::nullopt;
}

}  // namespace flipstrip
