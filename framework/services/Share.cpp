/*
 * Sends links, text and pictures to the installed share functions and routes the later outcome
 * back to the caller. Each request checks the network, prepares its picture if it has one, stores
 * the callback and then calls the share function. There is one callback slot, so an outcome goes
 * to the latest stored request, whichever request caused it.
 */
#include "framework/services/Share.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/core/Paths.h"
#include "framework/kernel/Events.h"
#include "framework/services/Converter.h"
#include "framework/services/Internal.h"
#include "framework/services/Internet.h"

namespace Orvane {

void Share::Subscribe() {
  Events::ShareSucceed += Orvane::Bind<&Share::OnShareSucceed>();
  Events::ShareFailed += Orvane::Bind<&Share::OnShareFailed>();
  Events::ShareCancelled += Orvane::Bind<&Share::OnShareCancelled>();
}

void Share::Deliver(Result result) {
  // A request made without a callback stores an empty one, which keeps its outcome from reaching
  // an earlier caller.
  if (delegate) delegate(result);
}

// With no store link this is empty, so sharing "Hi" with a link sends "Hi" and a line break.
std::string Share::StoreLink() { return Internal::GetStoreLink().value_or(""); }

bool Share::IsAvailable(const ShareDelegate& callback) {
  if (Internet::IsReachable()) return true;
  // The refused caller is told directly; the stored callback is untouched, so an outcome still
  // pending reaches its own request.
  if (callback) callback(Result::Failed);
  return false;
}

void Share::ShareLink(ShareDelegate callback) {
  if (!IsAvailable(callback)) return;
  // Stored before the call, in case the share function raises its outcome before returning.
  delegate = std::move(callback);
  shareText(StoreLink());
}

void Share::ShareText(const std::string& text, ShareDelegate callback) {
  if (!IsAvailable(callback)) return;
  delegate = std::move(callback);
  shareText(text);
}

void Share::ShareTextWithLink(const std::string& text, ShareDelegate callback) {
  if (!IsAvailable(callback)) return;
  delegate = std::move(callback);
  shareText(text + "\n" + StoreLink());
}

void Share::ShareTexture(std::string_view texturePath, ShareDelegate callback) {
  if (!IsAvailable(callback)) return;
  // Done before the callback is stored: if the write throws, the previous callback stays in place
  // and nothing is shared.
  SaveTextureToPicture(texturePath);
  delegate = std::move(callback);
  sharePicture(std::string(defaultSavedPictureFilename));
}

void Share::ShareTextureWithText(const std::string& text, std::string_view texturePath, ShareDelegate callback) {
  if (!IsAvailable(callback)) return;
  SaveTextureToPicture(texturePath);
  delegate = std::move(callback);
  sharePictureWithText(text, std::string(defaultSavedPictureFilename));
}

void Share::ShareTextureWithTextAndLink(const std::string& text, std::string_view texturePath,
                                        ShareDelegate callback) {
  if (!IsAvailable(callback)) return;
  SaveTextureToPicture(texturePath);
  delegate = std::move(callback);
  sharePictureWithText(text + "\n" + StoreLink(), std::string(defaultSavedPictureFilename));
}

void Share::ShareTextureWithLink(std::string_view texturePath, ShareDelegate callback) {
  if (!IsAvailable(callback)) return;
  SaveTextureToPicture(texturePath);
  delegate = std::move(callback);
  sharePictureWithText(StoreLink(), std::string(defaultSavedPictureFilename));
}

std::filesystem::path Share::PicturePath() { return engine::Paths::DataDirectory() / defaultSavedPictureFilename; }

std::filesystem::path Share::SaveTextureToPicture(std::string_view texturePath) {
  const std::vector<std::uint8_t> png = Converter::ConvertTexture2Bitmap(texturePath);
  engine::Paths::EnsureDataDirectory();
  const std::filesystem::path file = PicturePath();
  // Written beside and renamed over, so a failed write never leaves half a picture.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    // The block closes the stream, flushing its buffer, before the file is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw std::runtime_error("Share: could not write the picture " + temporary.string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) throw std::runtime_error("Share: could not write the picture " + file.string() + ": " + error.message());
  return file;
}

}  // namespace Orvane
