#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/byte_source.h"
#include "platform/decode_options.h"

namespace flipstrip {

// Decodes a BMP file into out (pixels 0xFFRRGGBB, rows top-down, out.Opaque()), reading from source
// only the headers first and then as far as they say the pixels reach.
//
// Accepts OS/2 1.x and 2.x headers and the Windows info headers of 40, 52, 56, 108 and 124 bytes;
// 1, 2, 4, 8, 16, 24 and 32 bits per pixel; bit-field masks; RLE4, RLE8 and OS/2 RLE24; bottom-up
// and top-down rows. Alpha is never applied: every pixel is stored opaque, as the file holds it.
//
// Refuses (see Refuse) a file without the "BM" signature or with a bad or unsupported header or RLE
// code as "Bitmap image is not valid", one that ends before its pixel data does as "Stream read
// error", and a picture beyond options.maxPixels as "Out of system resources", each with its reason.
// Every size is checked before out is resized. On failure out holds some valid but unspecified
// content. A pure function of the bytes: no linked profile is ever opened.
void DecodeBmp(ByteSource& source, TBitmap& out, const DecodeOptions& options = {});
void DecodeBmp(std::span<const std::uint8_t> file, TBitmap& out, const DecodeOptions& options = {});

// The size a BMP file's headers give, having read only them; refused as DecodeBmp refuses them.
PictureSize ReadBmpSize(ByteSource& source);

}  // namespace flipstrip
