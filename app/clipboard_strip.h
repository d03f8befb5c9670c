#pragma once

#include <optional>

#include "app/strip_origin.h"

class QMimeData;

namespace flipstrip {

// Whether what the clipboard offers can open as the strip: a picture as PNG or BMP, or one
// address (a copied file; a web address, which is then refused). Looks at the types offered only,
// asking for no data.
bool OffersStrip(const QMimeData& data);

// What pasting opens: a copied local file (NamedFileIn), else the PNG picture, else the BMP one,
// as the clipboard gives their bytes for our own readers. Each type is asked for only when it is
// offered, and no other is, since on some desktops every type asked for costs a round trip to the
// program that copied. Nothing for none of them; a web address throws RefuseWebPicture's message.
std::optional<StripOrigin> StripOnClipboard(const QMimeData& data);

}  // namespace flipstrip
