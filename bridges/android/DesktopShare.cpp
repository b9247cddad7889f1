/*
 * Carries out share requests with what a desktop offers and reports each outcome as one OnShare
 * message. Text goes to the clipboard hook or SDL, and pictures go through DesktopLinks::Open, so
 * the opener installed there applies to them too.
 */
#include "bridges/android/DesktopShare.h"

#include <filesystem>

#include "bridges/android/DesktopLinks.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/host/sdl/SdlDesktop.h"
#include "framework/kernel/NativePlugin.h"
#include "framework/services/Share.h"

namespace Orvane::Bridges {
namespace {

bool Copy(const std::string& text) {
  const bool copied = DesktopShare::clipboard ? DesktopShare::clipboard(text) : engine::SdlDesktop::SetClipboardText(text);
  if (copied) engine::Log::Info("Share: the text is on the clipboard");
  return copied;
}

bool Reveal(const std::string& pictureName) {
  // The name is taken relative to the data directory, and the file must already exist there.
  const std::filesystem::path file = engine::Paths::DataDirectory() / pictureName;
  if (!std::filesystem::exists(file)) {
    engine::Log::Error("Share: the picture " + file.string() + " does not exist");
    return false;
  }
  engine::Log::Info("Share: the picture is " + file.string());
  // The path is made absolute because a file address has no working directory to resolve against.
  return DesktopLinks::Open("file://" + std::filesystem::absolute(file).string(), "file://", "the shared picture");
}

void Answer(bool succeeded) { Native::NativePlugin::PostMessage("OnShare", succeeded ? "Succeed" : "Failed"); }

}  // namespace

void DesktopShare::Install() {
  Share::shareText += [](const std::string& text) { Answer(Copy(text)); };
  Share::sharePicture += [](const std::string& picture) { Answer(Reveal(picture)); };
  Share::sharePictureWithText += [](const std::string& text, const std::string& picture) {
    // Both steps are run before they are combined; writing the calls directly into the || would
    // skip the picture whenever the copy succeeded. One success is enough to answer "Succeed".
    const bool copied = Copy(text);
    const bool revealed = Reveal(picture);
    Answer(copied || revealed);
  };
}

}  // namespace Orvane::Bridges
