/*
 * Holds images as RGBA8 bytes in memory and keeps the sizes of render targets. A file is read
 * whole, decoded from memory, and its pixels are moved into a new texture. The version counter is
 * how a device copy learns that it is stale: SetPixels and Resize raise it themselves, while
 * SetPixel leaves that to a later Apply.
 */
#include "engine/render/Texture.h"

#include "engine/render/ImageReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {
namespace {

// Runs before sizes are widened to std::size_t, where -1 would turn into a huge count. At the
// limit, 16384 x 16384 x 4 bytes is 1 GiB.
void CheckSize(int width, int height, const char* what) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384) {
    throw std::invalid_argument(std::string(what) + " size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is outside 1..16384");
  }
}

}  // namespace

Texture2D::Texture2D(int width, int height, Color32 fill) {
  CheckSize(width, height, "Texture");
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

Texture2D Texture2D::LoadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& name) {
  DecodedImage image = DecodeImage({data, size}, name);
  Texture2D texture(image.width, image.height);
  // Replaces the white fill from the constructor. GetPixel and SetPixel index by width and height,
  // so they rely on the decoder returning width * height * 4 bytes.
  texture.pixels_ = std::move(image.rgba);
  texture.SetName(name);
  return texture;
}

Texture2D Texture2D::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open the image " + file.string());
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture2D texture = LoadFromMemory(bytes.data(), bytes.size(), file.string());
  // The full path has served its purpose in decoding errors; from here "art/wood.png" is named
  // "wood".
  texture.SetName(file.stem().string());
  return texture;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the texture " +
                            name_);
  }
  // In a texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the texture " +
                            name_);
  }
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
}

void Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
  // Compares with the present array, so new pixels can never change the texture's dimensions.
  if (rgba.size() != pixels_.size()) {
    throw std::invalid_argument("Texture " + name_ + " needs " + std::to_string(pixels_.size()) + " bytes of pixels, got " +
                                std::to_string(rgba.size()));
  }
  pixels_ = std::move(rgba);
  ++version_;
}

RenderTexture::RenderTexture(int width, int height, bool depth) : depth_(depth) {
  CheckSize(width, height, "Render texture");
  width_ = width;
  height_ = height;
  wrap_ = WrapMode::Clamp;
}

void RenderTexture::Resize(int width, int height) {
  CheckSize(width, height, "Render texture");
  // An unchanged size keeps the version, so calling this every frame does not make the device copy
  // stale.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  ++version_;
}

}  // namespace engine
