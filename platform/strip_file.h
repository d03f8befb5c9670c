#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/decode_options.h"
#include "platform/sheet_data/sheet_data.h"

namespace flipstrip {

// What a file opened as a strip turned out to hold.
struct StripFile {
  // The sheet its data describes, for a sprite tool's data file; none for a picture.
  std::shared_ptr<const SheetData> sheet;
  // The picture decoded: the file itself, or the one its data names (SheetPicturePath).
  std::string picture;
};

// Decodes the strip a file opens as, into out: a picture (DecodePictureFile), or for a sprite tool's
// data file (FileContentOf) its data read (ReadSheetDataFile), its picture found and decoded, and
// every frame checked to lie inside it (CheckSheetFitsPicture). Throws what those throw; on failure
// out holds unspecified content, as DecodePictureFile leaves it.
StripFile DecodeStripFile(const std::string& path, TBitmap& out, const DecodeOptions& options = {});

}  // namespace flipstrip
