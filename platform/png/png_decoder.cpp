#include "platform/png/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <span>

#include "platform/exceptions.h"

namespace flipstrip::png {

namespace {

// libpng asks for a few bytes at a time (chunk headers, checksums, 8 KiB of image data); reading a
// file in blocks keeps that from costing a system call each.
constexpr std::size_t kReadAheadBytes = std::size_t{64} << 10;

// What libpng may allocate before the rows: its structs, the inflate state and window, the buffer
// it reads image data into, some 50 KiB in all. Each row buffer it makes later is granted on top.
constexpr std::size_t kFixedBudget = std::size_t{256} << 10;
constexpr std::size_t kRowBuffers = 3;  // libpng keeps two rows, with room to spare for alignment

constexpr std::uint32_t kIhdr = 0x49484452;  // "IHDR"

// The source's bytes from an offset on, in order.
class Stream {
 public:
  Stream(ByteSource& source, std::uint64_t offset) : source_(source), offset_(offset) {}

  // Fills to with the next length bytes. False when the source ends first (Cut() then says so) or
  // throws, whose exception Failure() keeps: nothing may be thrown through libpng.
  bool Read(std::uint8_t* to, std::size_t length) noexcept {
    try {
      while (length > 0) {
        if (begin_ == end_ && !Refill()) {
          cut_ = true;
          return false;
        }
        const std::size_t count = std::min(length, end_ - begin_);
        std::memcpy(to, buffer_.get() + begin_, count);
        begin_ += count;
        to += count;
        length -= count;
      }
      return true;
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
  }

  bool Cut() const { return cut_; }
  const std::exception_ptr& Failure() const { return failure_; }

 private:
  bool Refill() {
    if (!buffer_) {
      // No larger than the file: a small strip should not pay for a block it never fills.
      const std::uint64_t left = source_.Size() > offset_ ? source_.Size() - offset_ : 0;
      capacity_ = std::size_t(std::clamp<std::uint64_t>(left, 1, kReadAheadBytes));
      buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
    }
    const std::size_t got = source_.ReadAt(offset_, std::span(buffer_.get(), capacity_));
    offset_ += got;
    begin_ = 0;
    end_ = got;
    return got > 0;
  }

  ByteSource& source_;
  std::uint64_t offset_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool cut_ = false;
  std::exception_ptr failure_;
};

// libpng's memory, counted: past the limit an allocation fails, which libpng reports as an error.
class Budget {
 public:
  void* Allocate(std::size_t bytes) noexcept {
    if (bytes > limit_ - used_) {
      exceeded_ = true;
      return nullptr;
    }
    void* block = std::malloc(bytes + kHeaderBytes);
    if (block == nullptr) {
      exceeded_ = true;
      return nullptr;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    used_ += bytes;
    return static_cast<std::byte*>(block) + kHeaderBytes;
  }

  void Release(void* memory) noexcept {
    if (memory == nullptr) return;
    std::byte* block = static_cast<std::byte*>(memory) - kHeaderBytes;
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    used_ -= bytes;
    std::free(block);
  }

  void Grant(std::size_t bytes) { limit_ += bytes; }
  bool Exceeded() const { return exceeded_; }

 private:
  // Keeps the block's size in front of it, and what follows aligned as malloc's own blocks are.
  static constexpr std::size_t kHeaderBytes = alignof(std::max_align_t);

  std::size_t limit_ = kFixedBudget;
  std::size_t used_ = 0;
  bool exceeded_ = false;
};

// Runs a libpng call. libpng reports an error by jumping back here; every frame it jumps over is
// libpng's own or holds only trivially destructible objects, so no destructor is skipped.
template <typename Call>
bool Guarded(png_structp png, const Call& call) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  call();
  return true;
}

}  // namespace

struct Decoder::Session {
  enum class Phase { kHeader, kRows, kEnd };

  // What libpng was doing when it gave up.
  struct Failure {
    bool checksum = false;
    png_uint_32 ioState = 0;
    png_uint_32 chunk = 0;
  };

  // Owns libpng's structs; declared after what their callbacks use, so destroyed first.
  struct Structs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Structs() {
      if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
  };

  explicit Session(ByteSource& source) : stream(source, kSignatureBytes) {
    structs.png =
        png_create_read_struct_2(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning, this, OnAllocate, OnRelease);
    if (structs.png == nullptr) Refuse(Refusal::kPictureTooLarge);
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr) Refuse(Refusal::kPictureTooLarge);
    Run([this] {
      png_structp png = structs.png;
      png_set_read_fn(png, this, OnRead);
      png_set_sig_bytes(png, int(kSignatureBytes));
      // Sizes are ours to judge, against the caller's budget and the bitmap's bound.
      png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
      // No limit on a chunk's length of libpng's own: image data streams through, every ancillary
      // chunk but tRNS is skipped unread, and the budget bounds whatever libpng allocates. Its limit
      // would refuse valid image data that happens to inflate from more bytes than libpng guesses.
      png_set_chunk_malloc_max(png, PNG_UINT_31_MAX);
      png_set_chunk_cache_max(png, 1);  // keep no text or unknown chunk
      // Skip every ancillary chunk but tRNS: gamma, profiles, text and the rest change nothing we
      // show, and a chunk never parsed can neither fail nor allocate.
      png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
      // An index past the palette is shown black, not refused.
      png_set_check_for_invalid_index(png, 0);
    });
  }

  Header ReadHeader() {
    // A misplaced or malformed tRNS is dropped, as libpng does by default.
    png_set_benign_errors(structs.png, 1);
    Run([this] { png_read_info(structs.png, structs.info); });
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(structs.png, structs.info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    Header header;
    header.width = width;
    header.height = height;
    header.format = {ColourType(colourType), bitDepth};
    header.interlaced = interlace != PNG_INTERLACE_NONE;
    header.rowBytes = png_get_rowbytes(structs.png, structs.info);
    return header;
  }

  ColourChunks Colours() const {
    ColourChunks colours;
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(structs.png, structs.info, &palette, &count) != 0) {
      colours.paletteSize = std::clamp(count, 0, 256);
      for (int i = 0; i < colours.paletteSize; ++i)
        colours.palette[std::size_t(i)] = {palette[i].red, palette[i].green, palette[i].blue};
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p key = nullptr;
    if (png_get_tRNS(structs.png, structs.info, &alphas, &alphaCount, &key) != 0) {
      if (png_get_color_type(structs.png, structs.info) == PNG_COLOR_TYPE_PALETTE) {
        colours.alphaCount = alphas != nullptr ? std::clamp(alphaCount, 0, 256) : 0;
        std::copy_n(alphas, colours.alphaCount, colours.paletteAlpha.begin());
      } else if (key != nullptr) {
        colours.hasKey = true;
        colours.keyGrey = key->gray;
        colours.keyRed = key->red;
        colours.keyGreen = key->green;
        colours.keyBlue = key->blue;
      }
    }
    return colours;
  }

  void StartRows(std::size_t rowBytes) {
    budget.Grant(kRowBuffers * (rowBytes + 64));
    phase = Phase::kRows;
    // Image data must inflate to exactly the picture: a bad zlib checksum, or data left over, is
    // only a warning to libpng by default.
    png_set_benign_errors(structs.png, 0);
    Run([this] { png_start_read_image(structs.png); });
  }

  void ReadRow(std::uint8_t* row) {
    Run([this, row] { png_read_row(structs.png, row, nullptr); });
  }

  void Finish() {
    phase = Phase::kEnd;
    png_set_benign_errors(structs.png, 1);
    Run([this] { png_read_end(structs.png, structs.info); });
  }

 private:
  template <typename Call>
  void Run(const Call& call) {
    if (!Guarded(structs.png, call)) Fail();
  }

  [[noreturn]] void Fail() const {
    if (stream.Failure()) std::rethrow_exception(stream.Failure());
    Refuse(ReasonOfFailure());
  }

  Refusal ReasonOfFailure() const {
    if (stream.Cut()) return Refusal::kPngCut;
    if (budget.Exceeded()) return Refusal::kPictureTooLarge;
    if (failure.checksum) return Refusal::kPngBadChecksum;
    switch (phase) {
      case Phase::kHeader: {
        const bool atChunkHeader = (failure.ioState & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_HDR;
        return failure.chunk == kIhdr && !atChunkHeader ? Refusal::kPngBadHeader : Refusal::kPngBadChunk;
      }
      case Phase::kRows:
        return Refusal::kPngBadData;
      case Phase::kEnd:
        break;
    }
    return Refusal::kPngBadChunk;
  }

  static Session& Of(png_voidp pointer) { return *static_cast<Session*>(pointer); }

  static void OnRead(png_structp png, png_bytep data, std::size_t length) {
    if (!Of(png_get_io_ptr(png)).stream.Read(data, length)) png_error(png, "read");
  }

  [[noreturn]] static void OnError(png_structp png, png_const_charp message) {
    // libpng says "CRC error" for a checksum that does not match, and has since its first version.
    Of(png_get_error_ptr(png)).failure = {message != nullptr && std::strstr(message, "CRC error") != nullptr,
                                          png_get_io_state(png), png_get_io_chunk_type(png)};
    png_longjmp(png, 1);
  }

  static void OnWarning(png_structp, png_const_charp) {}

  static png_voidp OnAllocate(png_structp png, png_alloc_size_t bytes) {
    return Of(png_get_mem_ptr(png)).budget.Allocate(bytes);
  }

  static void OnRelease(png_structp png, png_voidp memory) { Of(png_get_mem_ptr(png)).budget.Release(memory); }

 public:
  Budget budget;
  Stream stream;
  Structs structs;
  Phase phase = Phase::kHeader;
  Failure failure;
};

Decoder::Decoder(ByteSource& source) : session_(std::make_unique<Session>(source)) {}
Decoder::~Decoder() = default;

Header Decoder::ReadHeader() { return session_->ReadHeader(); }
ColourChunks Decoder::Colours() const { return session_->Colours(); }
void Decoder::StartRows() { session_->StartRows(png_get_rowbytes(session_->structs.png, session_->structs.info)); }
void Decoder::ReadRow(std::uint8_t* row) { session_->ReadRow(row); }
void Decoder::Finish() { session_->Finish(); }

}  // namespace flipstrip::png
