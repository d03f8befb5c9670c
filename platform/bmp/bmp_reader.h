#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/bitmap.h"

namespace flipstrip {

// Decodes the bytes of a whole BMP file into out (pixels 0xFFRRGGBB, rows top-down).
//
// Accepts OS/2 1.x and 2.x headers and the Windows info headers of 40, 52, 56, 108 and 124 bytes;
// 1, 2, 4, 8, 16, 24 and 32 bits per pixel; bit-field masks; RLE4, RLE8 and OS/2 RLE24; bottom-up
// and top-down rows. Alpha is never applied: every pixel is stored opaque, as the file holds it.
//
// Throws EInvalidGraphic(messages::kInvalidBitmap) for a file without the "BM" signature or with a
// bad or unsupported header or RLE code, EReadError(messages::kStreamRead) for a file that ends
// before its pixel data does, and EOutOfResources(messages::kOutOfResources) for an image too large
// to make. Every size is checked against the file before out is resized. On failure out holds some
// valid but unspecified content. A pure function of the bytes: no linked profile is ever opened.
void DecodeBmp(std::span<const std::uint8_t> file, TBitmap& out);

// Reads the file at path whole and decodes it into target. On any failure target is left exactly
// as it was; a file that cannot be opened (missing, unreadable, a directory, vanished since it was
// chosen) throws EFOpenError with FormatMessage(messages::kCannotOpenFile, path).
//
// The decode goes into scratch, which then swaps pixels with target: after a success scratch holds
// target's old pixels, so the next load reuses that buffer instead of allocating a fresh one.
void LoadBitmapFromFile(const std::string& path, TBitmap& target, TBitmap& scratch);

}  // namespace flipstrip
