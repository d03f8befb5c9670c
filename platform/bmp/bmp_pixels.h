#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/bmp/bmp_layout.h"
#include "platform/bmp/bmp_palette.h"

// The pixel stages. Each writes every pixel of out, which already has the layout's size; each
// reads only the bytes ReadBmpLayout checked, except the RLE stage, which checks as it goes.
namespace flipstrip::bmp {

// 1, 2, 4 and 8 bits per pixel.
void DecodeIndexedRows(std::span<const std::uint8_t> file, const BmpLayout& layout, const Palette& palette,
                       TBitmap& out);

// 24 bits per pixel.
void DecodeBgr24Rows(std::span<const std::uint8_t> file, const BmpLayout& layout, TBitmap& out);

// 16 and 32 bits per pixel, with the layout's masks.
void DecodeBitFieldRows(std::span<const std::uint8_t> file, const BmpLayout& layout, TBitmap& out);

// RLE4, RLE8 and RLE24. Throws EInvalidGraphic for a code that leaves the image and EReadError for
// a stream that ends before the image does.
void DecodeRle(std::span<const std::uint8_t> file, const BmpLayout& layout, const Palette& palette, TBitmap& out);

}  // namespace flipstrip::bmp
