#pragma once
// Orvane::Media — the store, rating and social pages, links and mail. Each open operation calls
// the function a bridge installed, if any; the social ones then raise their event
// (TwitterOpened, FacebookOpened, InstagramOpened, YoutubeOpened) whether or not one is.
//
// OpenReview offers the rating page once: the first call stores 1 under "media.review" and opens
// the rating page; every later call opens the store page. Both raise ReviewOpened.

#include <string>
#include <string_view>

#include "framework/kernel/Multicast.h"

namespace Orvane {

class Media {
 public:
  using PageFunction = Multicast<void(const std::string& id, const std::string& bundle)>;
  using OneArgument = Multicast<void(const std::string& argument)>;

  static constexpr std::string_view reviewStorageKey = "media.review";

  static inline PageFunction openReview;
  static inline PageFunction openStore;
  static inline PageFunction openApplication;
  /// (account id, account name)
  static inline PageFunction openTwitter;
  static inline OneArgument openFacebook;
  static inline OneArgument openInstagram;
  static inline OneArgument openYoutube;
  static inline OneArgument openLink;
  static inline OneArgument changeIcon;
  static inline Multicast<void()> openMail;

  static void OpenReview();
  /// OpenStore(GetApplicationID(), GetPackageName()).
  static void OpenStore();
  static void OpenStore(const std::string& id, const std::string& bundle) { openStore(id, bundle); }
  static void OpenApplication(const std::string& id, const std::string& bundle) { openApplication(id, bundle); }

  static void OpenTwitter(const std::string& id, const std::string& name);
  static void OpenFacebook(const std::string& id);
  static void OpenInstagram(const std::string& id);
  static void OpenYoutube(const std::string& id);
  /// The same with the maker's configured accounts.
  static void OpenTwitter();
  static void OpenFacebook();
  static void OpenInstagram();
  static void OpenYoutube();
  /// The same with the publisher's accounts (none when no publisher bridge gives them).
  static void OpenPublisherTwitter();
  static void OpenPublisherFacebook();
  static void OpenPublisherInstagram();
  static void OpenPublisherYoutube();

  static void OpenLink(const std::string& link) { openLink(link); }
  static void ChangeIcon(const std::string& id) { changeIcon(id); }
  static void OpenMail() { openMail(); }
};

}  // namespace Orvane
