/*
 * Opens a file as a picture or as sprite data by its first bytes; for data, it reads the data,
 * then finds and decodes the picture it names.
 */
#include "platform/strip_file.h"

#include "platform/picture_file.h"
#include "platform/sheet_data/sheet_data_reader.h"

namespace flipstrip {

StripFile DecodeStripFile(const std::string& path, TBitmap& out, const DecodeOptions& options) {
  if (FileContentOf(path) == FileContent::kPicture) {
    DecodePictureFile(path, out, options);
    return {nullptr, path};
  }
  auto sheet = std::make_shared<const SheetData>(ReadSheetDataFile(path));
  StripFile file{sheet, SheetPicturePath(path, *sheet)};
  DecodePictureFile(file.picture, out, options);
  // Needs the decoded picture's size, so it can only come after decoding.
  CheckSheetFitsPicture(*sheet, out.Width(), out.Height());
  return file;
}

}  // namespace flipstrip
