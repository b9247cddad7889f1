#include "engine/render/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

constexpr png_uint_32 kMaxSide = 16384;
// Deflate cannot shrink data by more than about 1032 to 1, so a file whose header promises
// more rows than that ratio allows is cut short or lying; it is refused before its pixels are
// allocated.
constexpr std::size_t kMaxDeflateRatio = 1032;
constexpr png_alloc_size_t kMaxChunkBytes = 4u << 20;
constexpr png_uint_32 kMaxCachedChunks = 256;

// What libpng's callbacks need. Lives in the caller's frame, so that the longjmp out of an
// error skips no destructor.
struct ReadState {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  char error[200] = {};
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // benign: the picture is still what was made

void OnRead(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  if (length > state->bytes.size() - state->at) png_error(png, "the file ends early (truncated)");
  std::memcpy(out, state->bytes.data() + state->at, length);
  state->at += length;
}

// libpng allocates a chunk's whole claimed length before reading it; with the file in memory a
// length that runs past its end is refused here first. Returns the problem, or nullptr.
const char* CheckChunkLengths(std::span<const std::uint8_t> bytes, char* problem, std::size_t size) {
  std::size_t at = 8;  // after the signature
  while (bytes.size() - at >= 8) {
    const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                 (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    const std::size_t left = bytes.size() - at - 8;
    if (length > left || left - length < 4) {
      std::snprintf(problem, size, "a chunk claims %u bytes but the file has %zu left (truncated)", length, left);
      return problem;
    }
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return nullptr;
    at += 8 + std::size_t{length} + 4;  // length and type, data, CRC
  }
  return nullptr;  // libpng reports the missing end
}

// Runs libpng between a setjmp and its end; only trivially destructible locals live here. The
// pixels and the row pointers are the caller's.
bool Decode(ReadState* state, png_structp png, png_infop info, png_infop endInfo, DecodedImage* image,
            std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, state, OnRead);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  // Ancillary chunks (text, colour profiles) are read whole before they are checked; a length
  // field is not trusted with more than this, nor are unknown chunks kept without end.
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colour = png_get_color_type(png, info);
  if (static_cast<std::size_t>(width) * height > kMaxImagePixels) {
    std::snprintf(state->error, sizeof state->error, "size %ux%u is more than %zu pixels", width, height, kMaxImagePixels);
    return false;
  }
  // Each row, as stored, is one filter byte and its packed samples.
  const std::size_t storedBytes = (png_get_rowbytes(png, info) + 1) * height;
  if (storedBytes > (state->bytes.size() - state->at) * kMaxDeflateRatio + 1024) {
    std::snprintf(state->error, sizeof state->error, "the pixel data of a %ux%u image cannot fit in the rest of the file (truncated)",
                  width, height);
    return false;
  }
  png_set_expand(png);  // palette and small greys to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // no-op when the image has alpha
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected pixel layout");

  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->rgba.resize(static_cast<std::size_t>(width) * height * 4);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    (*rows)[y] = image->rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;  // bottom row first
  png_read_image(png, rows->data());
  png_read_end(png, endInfo);  // the chunks after the pixels, up to IEND, with their CRCs
  return true;
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

DecodedImage DecodePng(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& problem) -> std::runtime_error {
    return std::runtime_error("Cannot decode the image " + name + ": " + problem);
  };
  if (!IsPng(bytes)) throw fail("not a PNG file (no PNG signature)");
  ReadState state;
  state.bytes = bytes;
  if (CheckChunkLengths(bytes, state.error, sizeof state.error) != nullptr) throw fail(state.error);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (png == nullptr) throw fail("out of memory");
  png_infop info = png_create_info_struct(png);
  png_infop endInfo = png_create_info_struct(png);
  DecodedImage image;
  std::vector<png_bytep> rows;
  const bool ok = info != nullptr && endInfo != nullptr && Decode(&state, png, info, endInfo, &image, &rows);
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, endInfo != nullptr ? &endInfo : nullptr);
  if (!ok) throw fail(state.error[0] != '\0' ? state.error : "out of memory");
  return image;
}

}  // namespace engine
