#pragma once
// engine::Texture, Texture2D, RenderTexture — images for materials and targets for cameras.
//
// A Texture2D keeps its RGBA8 pixels on the CPU (rows bottom to top, as GL samples them) and is
// uploaded again whenever they change. A RenderTexture lives on the device only: a colour image
// with an optional depth buffer that a camera draws into and that materials can sample.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class FilterMode : std::uint8_t { Point, Bilinear };
enum class WrapMode : std::uint8_t { Repeat, Clamp };

class Texture {
 public:
  virtual ~Texture() = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  WrapMode wrapMode() const { return wrap_; }
  void SetFilterMode(FilterMode mode) { filter_ = mode; ++version_; }
  void SetWrapMode(WrapMode mode) { wrap_ = mode; ++version_; }
  /// Grows on every change that the device copy must follow.
  std::uint32_t version() const { return version_; }

  mutable GpuResource gpu;

 protected:
  Texture() = default;
  Texture(const Texture&) = default;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  std::uint32_t version_ = 1;
};

class Texture2D final : public Texture {
 public:
  /// A width x height texture filled with `fill`; std::invalid_argument for sizes below 1.
  Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});
  /// Loads a PNG or JPEG image (ImageReader.h); std::runtime_error naming the file otherwise.
  static Texture2D LoadFromFile(const std::filesystem::path& file);
  /// Decodes an image held in memory; `name` is used in errors.
  static Texture2D LoadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& name);

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  /// All pixels, row by row from the bottom, 4 bytes each.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Replaces all pixels (size must be width * height * 4); std::invalid_argument otherwise.
  void SetPixels(std::vector<std::uint8_t> rgba);
  /// Call after SetPixel calls so the device copy follows.
  void Apply() { ++version_; }

 private:
  std::vector<std::uint8_t> pixels_;
};

class RenderTexture final : public Texture {
 public:
  /// A colour target of width x height pixels, with a depth buffer when `depth`.
  RenderTexture(int width, int height, bool depth = true);
  bool hasDepth() const { return depth_; }
  /// Changes the size (the contents are lost).
  void Resize(int width, int height);

 private:
  bool depth_;
};

}  // namespace engine
