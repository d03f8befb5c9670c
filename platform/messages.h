#pragma once

// Every text the platform layer shows a user, and every reason a picture or sheet data reader refuses
// a file, in one place. "%s" stands for the offending text: a frame's or tag's name, a path.
namespace flipstrip::messages {

inline constexpr const char* kInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* kOutOfResources = "Out of system resources";
inline constexpr const char* kNoTimers = "Not enough timers available";
inline constexpr const char* kCannotOpenFile = "Cannot open file %s";
// Followed by ": " and the system's reason ("Permission denied").
inline constexpr const char* kCannotCreateFile = "Cannot create file %s";
inline constexpr const char* kInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kCorruptPng = "PNG image is corrupt";
inline constexpr const char* kSheetNotJson = "Sprite sheet data is not valid JSON";
inline constexpr const char* kSheetNotSheet = "JSON file does not describe a sprite sheet";
inline constexpr const char* kSheetFrameInvalid = "Frame '%s' of the sprite sheet is not valid";
inline constexpr const char* kSheetFrameOutside = "Frame '%s' lies outside the sprite sheet's picture";
inline constexpr const char* kSheetFrameDuration = "Frame '%s' has a duration outside 1 to 2147483647 ms";
inline constexpr const char* kSheetTagInvalid = "Tag '%s' of the sprite sheet is not valid";
inline constexpr const char* kSheetTagOutside = "Tag '%s' lies outside the sprite sheet's frames";
// The picture a sheet's data names, then the one beside it of the data file's own name.
inline constexpr const char* kSheetPictureMissing = "Cannot find the sprite sheet's picture: neither %s nor %s exists";
// A picture dragged or copied out of a browser names its address, and the program reaches no
// network.
inline constexpr const char* kWebPicture =
    "Картинка из интернета (%s) не открывается по адресу: сохраните её в файл и откройте этот файл.";

}  // namespace flipstrip::messages

namespace flipstrip {

// How a refusal reaches the user: the exception it is raised as and the message it shows.
enum class RefusalKind {
  kInvalid,   // EInvalidGraphic, kInvalidBitmap: bytes that break a rule, or a part of a format we do not read
  kCut,       // EReadError, kStreamRead: the file ends before the part the reader needs next
  kTooLarge,  // EOutOfResources, kOutOfResources: a picture larger than the bitmaps we make
  kCorrupt,   // EInvalidGraphic, kCorruptPng: a PNG whose checksums, header or compressed data are broken
  // Sheet data: each EInvalidGraphic with its own message, the frame or tag it names in it.
  kSheetNotJson,        // kSheetNotJson: text that is no JSON
  kSheetNotSheet,       // kSheetNotSheet: JSON that has no frames to play
  kSheetFrameInvalid,   // kSheetFrameInvalid: a frame whose fields are missing, mistyped or disagree
  kSheetFrameOutside,   // kSheetFrameOutside: a frame reaching past the picture's edge
  kSheetFrameDuration,  // kSheetFrameDuration: a duration no timer plays
  kSheetTagInvalid,     // kSheetTagInvalid: a tag whose fields are missing or mistyped
  kSheetTagOutside,     // kSheetTagOutside: a tag whose frames are not all there
};

// Each reason a reader refuses a file, declared once as X(name, kind). Several reasons share one
// message; the reason travels on the exception, so a test can tell which rule fired.
#define FLIPSTRIP_REFUSALS(X)                                                                         \
  /* Any picture. */                                                                                \
  X(kNoSignature, kInvalid)       /* begins with neither "BM" nor the PNG signature */              \
  X(kPictureTooLarge, kTooLarge)  /* more pixels than the reader's budget */                         \
  /* BMP headers. */                                                                                \
  X(kBmpFileHeaderCut, kCut)               /* ends inside the 14-byte file header */                \
  X(kBmpInfoHeaderCut, kCut)               /* ends inside the info header */                        \
  X(kBmpHeaderSizeUnknown, kInvalid)       /* an info header size no format uses */                 \
  X(kBmpBitCountUnknown, kInvalid)         /* bits per pixel other than 1, 2, 4, 8, 16, 24, 32 */   \
  X(kBmpPlanesNotOne, kInvalid)            /* a plane count other than 1 */                         \
  X(kBmpWidthNotPositive, kInvalid)        /* a width of 0 or less */                               \
  X(kBmpHeightInvalid, kInvalid)           /* a height of 0, or -2^31, which has no positive twin */ \
  X(kBmpCompressionUnknown, kInvalid)      /* a compression the header's family does not define */ \
  X(kBmpCompressionUnsupported, kInvalid)  /* Huffman 1D, JPEG or PNG inside a BMP */               \
  X(kBmpCompressionBitCount, kInvalid)     /* a compression that does not fit the bit count */      \
  X(kBmpRleTopDown, kInvalid)              /* a run-length stream with top-down rows */             \
  X(kBmpMasksCut, kCut)                    /* ends inside the bit-field masks */                    \
  X(kBmpPixelsInsideHeaders, kInvalid)     /* pixels said to start before the headers end */        \
  X(kBmpPixelsPastEnd, kCut)               /* pixels said to start past the file's end */           \
  X(kBmpRowsCut, kCut)                     /* ends before its stored rows do */                     \
  X(kBmpRleDataCut, kCut)                  /* shorter than the compressed data size it declares */  \
  /* BMP run-length streams. */                                                                     \
  X(kBmpRleStreamCut, kCut)         /* the stream ends before the image does */                     \
  X(kBmpRleRunPastRow, kInvalid)    /* a run or absolute run past the row's end or the image's top */ \
  X(kBmpRleLinePastTop, kInvalid)   /* an end of line above the image's top row */                  \
  X(kBmpRleDeltaOutside, kInvalid)  /* a delta that moves outside the image */                      \
  /* PNG. */                                                                                        \
  X(kPngCut, kCut)              /* ends before the picture does */                                  \
  X(kPngBadHeader, kCorrupt)    /* a header with impossible fields */                              \
  X(kPngBadChecksum, kCorrupt)  /* a chunk whose CRC does not match */                             \
  X(kPngBadData, kCorrupt)      /* compressed image data that does not inflate to the picture */   \
  X(kPngBadChunk, kCorrupt)     /* a critical chunk missing, misplaced, malformed or unknown */  \
  /* Sheet data. */                                                                                 \
  X(kSheetDataTooLarge, kTooLarge)         /* a file past the most bytes read as sheet data */      \
  X(kSheetTooDeep, kSheetNotSheet)         /* arrays and objects nested past any sheet's depth */   \
  X(kSheetSyntax, kSheetNotJson)           /* not JSON at all, or cut short */                      \
  X(kSheetNoFrames, kSheetNotSheet)        /* no "frames" object or array, or an empty one */       \
  X(kSheetMetaInvalid, kSheetNotSheet)     /* a "meta" that is no object, or an image that is no text */ \
  X(kSheetFrameFields, kSheetFrameInvalid) /* a frame's rectangle or sizes missing or mistyped */   \
  X(kSheetSpriteLargerThanFrame, kSheetFrameInvalid) /* a sprite wider or higher than its frame */ \
  X(kSheetCanvasTooLarge, kTooLarge)       /* canvases larger, all together, than a bitmap holds */ \
  X(kSheetFrameOutside, kSheetFrameOutside)   /* a frame past the picture's edge */                 \
  X(kSheetDurationInvalid, kSheetFrameDuration) /* a duration of 0 or less, a fraction, or too long */ \
  X(kSheetTagFields, kSheetTagInvalid)     /* a tag's name, range, direction or repeat mistyped */  \
  X(kSheetTagOutside, kSheetTagOutside)    /* a tag's range reversed or past the last frame */

enum class Refusal {
  kNone,  // not a reader's refusal
#define FLIPSTRIP_REFUSAL_NAME(name, kind) name,
  FLIPSTRIP_REFUSALS(FLIPSTRIP_REFUSAL_NAME)
#undef FLIPSTRIP_REFUSAL_NAME
};

RefusalKind KindOf(Refusal reason);
// The reason's name as declared ("kBmpRowsCut"), for test output.
const char* NameOf(Refusal reason);

}  // namespace flipstrip
