#pragma once
// Orvane::Share — sharing text and pictures through the device's share sheet.
//
// Every request first checks the network (Internet::GetReachability); offline, the callback
// gets Failed at once and nothing is shared. Otherwise the callback is stored (it replaces the
// previous one) and the installed function is called. The outcome arrives later as ShareSucceed,
// ShareFailed or ShareCancelled, which call the stored callback with Succeed, Failed or Cancelled.
// Picture requests first write the texture as PNG to "share.picture.png" in the data directory.
// Without a bridge nothing is shared and no outcome arrives. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Share : public StaticInitialization<Share> {
 public:
  enum class Result : std::int32_t { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };
  using ShareDelegate = std::function<void(Result)>;

  static constexpr std::string_view defaultTextureFilename = "share";
  static constexpr std::string_view defaultSavedPictureFilename = "share.picture.png";

  static inline Multicast<void(const std::string& text)> shareText;
  /// (the bare file name "share.picture.png")
  static inline Multicast<void(const std::string& picturePath)> sharePicture;
  static inline Multicast<void(const std::string& text, const std::string& picturePath)> sharePictureWithText;
  /// The callback of the latest request.
  static inline ShareDelegate delegate;

  static void Subscribe();
  /// Online: true. Offline: delegate(Failed) when given, false.
  static bool IsAvailable(const ShareDelegate& callback);
  static void ShareLink(ShareDelegate callback);
  static void ShareText(const std::string& text, ShareDelegate callback);
  static void ShareTextWithLink(const std::string& text, ShareDelegate callback);
  static void ShareTexture(std::string_view texturePath, ShareDelegate callback);
  static void ShareTexture(ShareDelegate callback) { ShareTexture(defaultTextureFilename, std::move(callback)); }
  static void ShareTextureWithText(const std::string& text, std::string_view texturePath, ShareDelegate callback);
  static void ShareTextureWithTextAndLink(const std::string& text, std::string_view texturePath,
                                          ShareDelegate callback);
  static void ShareTextureWithTextAndLink(const std::string& text, ShareDelegate callback) {
    ShareTextureWithTextAndLink(text, defaultTextureFilename, std::move(callback));
  }
  static void ShareTextureWithLink(std::string_view texturePath, ShareDelegate callback);
  /// Writes the texture's PNG to the data directory's "share.picture.png", replacing any earlier
  /// one; returns the file. Fails naming the file when it cannot be written.
  static std::filesystem::path SaveTextureToPicture(std::string_view texturePath);
  /// The data directory's "share.picture.png".
  static std::filesystem::path PicturePath();

  static void OnShareSucceed() { Deliver(Result::Succeed); }
  static void OnShareFailed() { Deliver(Result::Failed); }
  static void OnShareCancelled() { Deliver(Result::Cancelled); }

 private:
  friend StaticInitialization<Share>;
  static void Initialize() { Subscribe(); }
  static void Deliver(Result result);
  static std::string StoreLink();
};

}  // namespace Orvane
