#pragma once

#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/byte_source.h"
#include "platform/decode_options.h"

namespace flipstrip {

// What a file holds, as its first bytes tell: a picture, for DecodePicture (which refuses whatever
// starts as no picture does), or a sprite tool's description of a sheet, for ReadSheetData (a JSON
// object: see StartsLikeSheetData).
enum class FileContent { kPicture, kSheetData };
// Reads no more than kSheetDataProbeBytes.
FileContent ContentOf(ByteSource& source);
// ContentOf the file at path; one that cannot be opened throws EFOpenError as DecodePictureFile does.
FileContent FileContentOf(const std::string& path);

// Decodes a picture whose reader is chosen by its first bytes, not by the file's name: "BM" for a
// BMP, the 8-byte PNG signature (89 50 4E 47 0D 0A 1A 0A) for a PNG. Any other start is refused as
// "Bitmap image is not valid" (kNoSignature) having read only those bytes. Otherwise as the reader
// it picks: on failure out holds unspecified content.
void DecodePicture(ByteSource& source, TBitmap& out, const DecodeOptions& options = {});

// The picture's size as its header gives it, having read no more than the header; refused as
// DecodePicture refuses a bad header.
PictureSize ReadPictureSize(ByteSource& source);

// Opens the file at path and decodes it into out. A file that cannot be opened (missing,
// unreadable, a directory, vanished since it was chosen) throws EFOpenError with
// FormatMessage(messages::kCannotOpenFile, path).
void DecodePictureFile(const std::string& path, TBitmap& out, const DecodeOptions& options = {});

// The name that stands for standard input where a strip's file is named: "flipstrip -".
inline constexpr std::string_view kStandardInputName = "-";

// Decodes standard input, read as a StreamSource: no further than the picture reaches, and never
// past the most that is read of a file.
void DecodeStandardInput(TBitmap& out, const DecodeOptions& options = {});

// As DecodePictureFile, or DecodeStandardInput for kStandardInputName ("./-" names a file).
void DecodePictureFileOrInput(const std::string& name, TBitmap& out, const DecodeOptions& options = {});

// Puts a decoded picture in place: target takes scratch's pixels, and scratch keeps target's old
// buffer for the next decode, unless it is far larger than this picture needs (see
// TBitmap::ReleaseIfMuchLargerThan), in which case it is given back.
void AdoptDecoded(TBitmap& target, TBitmap& scratch);

// Decodes the file at path into scratch and adopts it into target: on any failure target is left
// exactly as it was.
void LoadPictureFromFile(const std::string& path, TBitmap& target, TBitmap& scratch,
                         const DecodeOptions& options = {});

}  // namespace flipstrip
