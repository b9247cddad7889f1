/*
 * Turns the framework's requests for store, review, social and mail pages into addresses taken
 * from the settings and hands them to the desktop. Most requests pick a form, fill in the encoded
 * identifiers and end in Open, which checks the scheme before the opener hook or SDL sees the
 * address. The settings are looked up at each request rather than at installation.
 */
#include "bridges/android/DesktopLinks.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/host/sdl/SdlDesktop.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/Internal.h"
#include "framework/services/Media.h"

namespace Orvane::Bridges {
namespace {

// Works byte by byte, so a space becomes %20 and "é" in UTF-8 becomes %C3%A9. The slash is kept,
// which lets an identifier span several path segments. The loop variable is unsigned because
// std::isalnum is undefined for negative values.
std::string Encode(const std::string& value) {
  std::string out;
  for (const unsigned char c : value) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out.push_back(static_cast<char>(c));
    } else {
      // Room for the percent sign, two hex digits and the terminating null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Fill(std::string form, const std::string& id, const std::string& name) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{id}", Encode(id)}, {"{name}", Encode(name)}}) {
    // The search resumes behind the inserted value, so inserted text is not scanned again.
    // Encoding turns braces into %7B and %7D, so an identifier cannot bring in a placeholder. For
    // example, "/{id}/{name}" with "a b" and "c" gives "/a%20b/c".
    for (std::size_t at = form.find(key); at != std::string::npos; at = form.find(key, at + value.size()))
      form.replace(at, key.size(), value);
  }
  return form;
}

const Settings::Links& Links() { return Managers::SettingsManager::settings().links; }

void OpenConfigured(const std::string& form, const char* key, const std::string& id, const std::string& name = "") {
  // An unset form is a configuration gap: it is logged with its key and nothing is opened.
  if (form.empty()) {
    engine::Log::Warning(std::string("Links: no address configured under links.") + key + " in " +
                         std::string(Managers::SettingsManager::configurationFilePath));
    return;
  }
  DesktopLinks::Open(Fill(form, id, name), "https://", std::string("links.") + key);
}

}  // namespace

// The prefix comparison is case-sensitive, and an address that consists of the scheme alone is
// refused as well. The result is false on refusal, otherwise whatever the opener reports.
bool DesktopLinks::Open(const std::string& url, const std::string& scheme, const std::string& what) {
  if (url.compare(0, scheme.size(), scheme) != 0 || url.size() == scheme.size()) {
    engine::Log::Error("Links: refused to open the address of " + what + ": only " + scheme + " addresses are opened");
    return false;
  }
  if (opener) return opener(url);
  return engine::SdlDesktop::OpenUrl(url);
}

// Unlike Open, this gives no log line for a missing or non-https form; the caller just gets "".
std::string DesktopLinks::StoreLink(const std::string& package) {
  const std::string& form = Links().store;
  if (form.rfind("https://", 0) != 0) return "";
  return Fill(form, package, "");
}

void DesktopLinks::Install() {
  Internal::getStoreLink += [] { return StoreLink(Internal::GetPackageName()); };
  // Like the phone's plugin, the pages take the package; the store index is not passed.
  Media::openReview += [](const std::string&, const std::string& bundle) {
    // Without a review form the store form is used. If both are empty, the warning names
    // links.review.
    OpenConfigured(Links().review.empty() ? Links().store : Links().review, "review", bundle);
  };
  Media::openStore += [](const std::string&, const std::string& bundle) { OpenConfigured(Links().store, "store", bundle); };
  Media::openApplication += [](const std::string&, const std::string& bundle) {
    OpenConfigured(Links().store, "store", bundle);
  };
  Media::openTwitter += [](const std::string& id, const std::string& name) {
    OpenConfigured(Links().twitter, "twitter", id, name);
  };
  Media::openFacebook += [](const std::string& id) { OpenConfigured(Links().facebook, "facebook", id); };
  Media::openInstagram += [](const std::string& id) { OpenConfigured(Links().instagram, "instagram", id); };
  Media::openYoutube += [](const std::string& id) { OpenConfigured(Links().youtube, "youtube", id); };
  // The caller's link goes to Open unchanged, with no placeholders filled and no encoding.
  Media::openLink += [](const std::string& link) { Open(link, "https://", "Media::OpenLink"); };
  Media::openMail += [] { Open(Links().mail, "mailto:", "links.mail"); };
  Media::changeIcon += [](const std::string&) { throw Exceptions::NotImplemented(); };
}

}  // namespace Orvane::Bridges
