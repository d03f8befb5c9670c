#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/byte_source.h"
#include "platform/decode_options.h"

namespace flipstrip {

// Decodes a PNG file into out (straight pixels 0xAARRGGBB, rows top-down), reading source in
// order as it goes, a block at a time, never the whole file first, and stopping at its IEND chunk.
//
// Reads every colour type at every bit depth, palettes with or without tRNS, a tRNS colour key, and
// Adam7 interlacing. Reads every file by one rule: samples as stored (gamma, colour profiles,
// significant bits and the background chunk are ignored), each pixel straight, its colour and
// alpha as the file has them (see png::RowConverter for 16-bit samples); a pixel of alpha 0, a tRNS
// key colour among them, is 0x00000000. A palette index past the palette is opaque black.
// out.Opaque() is false exactly when some pixel has alpha below 0xFF.
//
// Refuses (see Refuse) a file without the PNG signature as "Bitmap image is not valid", one that
// ends before its IEND chunk as "Stream read error", one whose header, chunks, checksums or image
// data are broken as "PNG image is corrupt", and a picture beyond options.maxPixels or the bitmap's
// bound as "Out of system resources", each with its reason; the size is refused before anything is
// allocated. Reports progress in rows (of every pass, for an interlaced file). On any failure out
// holds some valid but unspecified content.
void DecodePng(ByteSource& source, TBitmap& out, const DecodeOptions& options = {});
void DecodePng(std::span<const std::uint8_t> file, TBitmap& out, const DecodeOptions& options = {});

// The size a PNG file's header gives, having read no further than the chunks before its image data;
// refused as DecodePng refuses them.
PictureSize ReadPngSize(ByteSource& source);

}  // namespace flipstrip
