#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/bmp/bmp_layout.h"
#include "platform/bmp/bmp_palette.h"
#include "platform/byte_source.h"
#include "platform/decode_options.h"

// The pixel stages. Each writes every pixel of out, which already has the layout's size, reading the
// pixel data from source as it goes.
namespace flipstrip::bmp {

// 1, 2, 4 and 8 bits per pixel.
void DecodeIndexedRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                       const Palette& palette, TBitmap& out);

// 24 bits per pixel.
void DecodeBgr24Rows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out);

// 16 and 32 bits per pixel, with the layout's masks.
void DecodeBitFieldRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out);

// RLE4, RLE8 and RLE24. Refuses a code that leaves the image as invalid and a stream that ends
// before the image does as cut.
void DecodeRle(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, const Palette& palette,
               TBitmap& out);

}  // namespace flipstrip::bmp
