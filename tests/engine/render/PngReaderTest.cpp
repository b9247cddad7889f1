// PNG reading: the colour types content uses decode to the right RGBA pixels (bottom row
// first), and any damage — a flipped bit in any chunk, ancillary ones included, a deflate
// stream that fails its Adler-32, a cut file, an oversized header — is refused naming the file.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/ImageReader.h"
#include "engine/render/PngReader.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds small PNG files in memory, decodes them, and then damages them in chosen places to see
// that they are refused. The helpers write big-endian numbers, assemble chunks with correct CRCs,
// find a chunk again by its type and renew its CRC after a change. That lets a test damage a file
// at one layer while the outer ones still hold, so the check meant to catch it is the one reached.
void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG assembled chunk by chunk, each with its correct CRC unless damaged afterwards.
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Collects the file in `bytes`, starting with the signature. The calls chain and append in the
// order they are made, so the caller has to keep the order the format wants: header, palette,
// transparency, pixels, end. Nothing here checks it, which also lets tests build files that
// contradict themselves.
struct PngBuilder {
  // From an array rather than a braced list: GCC 12 warns (wrongly) that the list's copy may be
  // read uninitialised when optimising.
  Bytes bytes = Bytes(std::begin(kPngSignature), std::end(kPngSignature));

  // Writes length, type, data and CRC. The type must have at least four characters, since four are
  // copied.
  PngBuilder& Chunk(const char* type, const Bytes& data) {
    Put32(bytes, static_cast<std::uint32_t>(data.size()));
    // An offset rather than a pointer, because the inserts below may move the buffer.
    const std::size_t typeAt = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length field, hence the 4 added to the data
    // size.
    Put32(bytes, static_cast<std::uint32_t>(crc32(0, bytes.data() + typeAt, static_cast<uInt>(data.size() + 4))));
    return *this;
  }
  PngBuilder& Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colour) {
    Bytes d;
    Put32(d, width);
    Put32(d, height);
    // After depth and colour type come compression, filter and interlace method, all 0, which
    // makes the 13 bytes of a header.
    d.insert(d.end(), {depth, colour, 0, 0, 0});
    return Chunk("IHDR", d);
  }
  // Rows top first, each already in the file's sample layout (filter type 0 is added here).
  PngBuilder& Pixels(const std::vector<Bytes>& rows) {
    Bytes raw;
    for (const Bytes& row : rows) {
      // Every row starts with its filter type; 0 means the samples are stored unchanged.
      raw.push_back(0);
      raw.insert(raw.end(), row.begin(), row.end());
    }
    // Room for the worst case. compress then puts the real length into `size`, and the resize cuts
    // off the unused rest, which would otherwise end up in the chunk.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    return Chunk("IDAT", packed);
  }
  Bytes End() { return Chunk("IEND", {}).bytes; }
};

// A 2x2 RGBA picture: top row red, green; bottom row blue, half-transparent white.
Bytes Rgba2x2() {
  return PngBuilder()
      .Header(2, 2, 8, 6)
      .Pixels({{255, 0, 0, 255, 0, 255, 0, 255}, {0, 0, 255, 255, 255, 255, 255, 128}})
      .End();
}

// Offset of the first chunk of `type` (its length field).
std::size_t ChunkAt(const Bytes& png, const char* type) {
  // Starts behind the 8 signature bytes and needs 8 more to read a length and a type. A chunk
  // takes 12 bytes besides its data, so with a 13-byte header the next one starts at 8 + 12 + 13 =
  // 33.
  for (std::size_t i = 8; i + 8 <= png.size();) {
    const std::uint32_t length = (std::uint32_t{png[i]} << 24) | (std::uint32_t{png[i + 1]} << 16) |
                                 (std::uint32_t{png[i + 2]} << 8) | png[i + 3];
    if (std::memcmp(png.data() + i + 4, type, 4) == 0) return i;
    i += 12 + length;
  }
  // A logic_error, so a mistake in a test is not taken for the runtime_error that a refused image
  // gives.
  throw std::logic_error(std::string("no chunk ") + type);
}

// Recomputes the CRC of the chunk at `at`, so that only a deeper check can find the damage.
void FixCrc(Bytes& png, std::size_t at) {
  const std::uint32_t length = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                               (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
  // Starts at the type, 4 bytes into the chunk, and covers type and data. The length field must
  // still be right, as it decides where the CRC is written.
  const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, length + 4));
  // The CRC sits behind length, type and data; k = 0 writes its top byte.
  for (int k = 0; k < 4; ++k) png[at + 8 + length + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
}

Color32 Pixel(const DecodedImage& image, int x, int y) {
  // Four bytes per pixel, row 0 at the bottom: in an image 2 wide, (1, 0) starts at byte 4 and (0,
  // 1) at byte 8. The position is not checked and must lie inside the image.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

TEST(PngReader, ColourTypesDecodeToRgbaBottomRowFirst) {
  struct Case {
    const char* what;
    Bytes png;
    Color32 bottomLeft, bottomRight, topLeft, topRight;
  };
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  // The rows are written top first and expected bottom first. Types without alpha must come out
  // with 255, and a grey sample is repeated for red, green and blue. In the palette case, entry 2
  // is blue with alpha 0, so both bottom pixels are transparent blue. From 16-bit samples the
  // first byte of each pair stays: 0x12 of 0x1234.
  const std::vector<Case> cases = {
      {"RGBA", Rgba2x2(), blue, {255, 255, 255, 128}, red, green},
      {"RGB", PngBuilder().Header(2, 2, 8, 2).Pixels({{255, 0, 0, 0, 255, 0}, {0, 0, 255, 9, 9, 9}}).End(),
       blue, {9, 9, 9, 255}, red, green},
      {"grey", PngBuilder().Header(2, 2, 8, 0).Pixels({{0, 255}, {100, 7}}).End(),
       {100, 100, 100, 255}, {7, 7, 7, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}},
      {"palette with transparency",
       PngBuilder().Header(2, 2, 8, 3).Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}).Chunk("tRNS", {255, 255, 0})
           .Pixels({{0, 1}, {2, 2}}).End(),
       {0, 0, 255, 0}, {0, 0, 255, 0}, red, green},
      {"16-bit RGBA keeps the high bytes",
       PngBuilder().Header(1, 1, 16, 6).Pixels({{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}}).End(),
       {0x12, 0x56, 0x9A, 0xDE}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedImage image = DecodePng(c.png, "Sprites/test.png");
    EXPECT_EQ(Pixel(image, 0, 0), c.bottomLeft);
    // The 16-bit picture is a single pixel, so the other three positions would lie outside its
    // data.
    if (image.width == 1) continue;
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(Pixel(image, 1, 0), c.bottomRight);
    EXPECT_EQ(Pixel(image, 0, 1), c.topLeft);
    EXPECT_EQ(Pixel(image, 1, 1), c.topRight);
  }
}

TEST(PngReader, DamagedFilesAreRefusedNamingTheFile) {
  const Bytes good = Rgba2x2();
  // The undamaged file must decode, or the refusals below would prove nothing.
  ASSERT_NO_THROW(DecodePng(good, "good.png"));
  const std::size_t idat = ChunkAt(good, "IDAT");
  const std::size_t iend = ChunkAt(good, "IEND");
  // Flips one bit in a copy of the good file. With fixCrcOf set, it renews the CRC of the chunk
  // starting at `chunk`, so the damage has to be found by the deflate stream's own checks.
  auto flipped = [&](std::size_t at, int bit, bool fixCrcOf = false, std::size_t chunk = 0) {
    Bytes b = good;
    b[at] = static_cast<std::uint8_t>(b[at] ^ (1 << bit));
    if (fixCrcOf) FixCrc(b, chunk);
    return b;
  };
  // Puts an extra chunk between the header and the pixel data. The bad CRC comes from flipping the
  // lowest bit of its last byte, leaving the chunk's length and data intact.
  auto withChunk = [&](const char* type, const Bytes& data, bool badCrc) {
    PngBuilder builder;
    builder.bytes.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat));
    builder.Chunk(type, data);
    if (badCrc) builder.bytes.back() ^= 1;
    builder.bytes.insert(builder.bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(idat), good.end());
    return builder.bytes;
  };
  struct Case {
    const char* what;
    Bytes png;
  };
  // A chunk's data starts 8 bytes in, and the 4 bytes before IEND are the CRC of IDAT; so iend - 2
  // hits that CRC and iend - 5 the last byte of the Adler-32. The picture of 8192 x 4097 keeps
  // each side under 16384 and exceeds just the total. The one of 4000 x 4000, 16,000,000 pixels,
  // passes both limits but brings a single row.
  const std::vector<Case> cases = {
      {"a bit of the pixel data", flipped(idat + 8 + 4, 3)},
      {"a bit of the header", flipped(8 + 8 + 3, 0)},
      {"a bit of the pixel data's CRC", flipped(iend - 2, 7)},
      {"deflate data damaged under a correct CRC", flipped(idat + 8 + 3, 2, true, idat)},
      {"Adler-32 damaged under a correct CRC", flipped(iend - 5, 0, true, idat)},
      {"transparency chunk with a bad CRC", withChunk("tRNS", {0, 0, 0, 0, 0, 0}, true)},
      {"text chunk with a bad CRC", withChunk("tEXt", {'a', 0, 'b'}, true)},
      {"cut inside the pixel data", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat + 12))},
      {"cut before the end chunk", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(iend))},
      {"wider than 16384", PngBuilder().Header(20000, 1, 8, 6).Pixels({Bytes(80000, 0)}).End()},
      {"more than 4096x4096 pixels in all", PngBuilder().Header(8192, 4097, 1, 0).Pixels({Bytes(1024, 0)}).End()},
      {"a text chunk claiming more bytes than the file has", [&] {
         // Made with a correct CRC, so that the false length is the only damage.
         Bytes b = withChunk("tEXt", {'a', 0, 'b'}, false);
         const std::size_t text = ChunkAt(b, "tEXt");
         b[text] = 0x65;  // a length of about 1.7 GB
         return b;
       }()},
      {"a header promising more rows than the file could hold",
       PngBuilder().Header(4000, 4000, 8, 6).Pixels({Bytes(16000, 0)}).End()},
      {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"empty", Bytes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const Texture2D texture = Texture2D::LoadFromMemory(c.png.data(), c.png.size(), "Sprites/coin.png");
      ADD_FAILURE() << "decoded a " << texture.width() << "x" << texture.height() << " image";
    } catch (const std::runtime_error& e) {
      // rfind with position 0 matches at the start alone, so the message must begin with this text
      // and the file's name.
      EXPECT_EQ(std::string(e.what()).rfind("Cannot decode the image Sprites/coin.png: ", 0), 0u) << e.what();
    }
  }
}

// Every single-bit flip anywhere in a small PNG is refused.
TEST(PngReader, NoFlippedBitDecodes) {
  const Bytes good = Rgba2x2();
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      // A fresh copy for each flip keeps the damage to exactly one bit. The loops also reach the
      // signature and the length, type and CRC fields, not just the data.
      Bytes b = good;
      b[at] = static_cast<std::uint8_t>(b[at] ^ (1 << bit));
      EXPECT_THROW(DecodeImage(b, "flip.png"), std::runtime_error) << "bit " << bit << " of byte " << at;
    }
  }
}

}  // namespace
