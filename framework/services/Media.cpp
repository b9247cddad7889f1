/*
 * Forwards page requests to bridge functions, taking identifiers from Internal for the store and
 * from Publisher for the social accounts. The argument-free and publisher variants funnel into the
 * overloads that take ids, so each social event is raised in one place. OpenReview alone depends
 * on a stored flag.
 */
#include "framework/services/Media.h"

#include "framework/kernel/Events.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/Internal.h"
#include "framework/services/Publisher.h"

namespace Orvane {

void Media::OpenReview() {
  if (Managers::StorageManager::GetInt(reviewStorageKey, 0) == 1) {
    OpenStore();
  } else {
    // The flag is saved before the page opens, so the rating page counts as offered even when no
    // bridge function is installed.
    Managers::StorageManager::SetInt(reviewStorageKey, 1);
    Managers::StorageManager::Save();
    openReview(Internal::GetApplicationID(), Internal::GetPackageName());
  }
  Events::ReviewOpened.Call();
}

void Media::OpenStore() { OpenStore(Internal::GetApplicationID(), Internal::GetPackageName()); }

void Media::OpenTwitter(const std::string& id, const std::string& name) {
  openTwitter(id, name);
  Events::TwitterOpened.Call();
}

void Media::OpenFacebook(const std::string& id) {
  openFacebook(id);
  Events::FacebookOpened.Call();
}

void Media::OpenInstagram(const std::string& id) {
  openInstagram(id);
  Events::InstagramOpened.Call();
}

void Media::OpenYoutube(const std::string& id) {
  openYoutube(id);
  Events::YoutubeOpened.Call();
}

void Media::OpenTwitter() { OpenTwitter(Publisher::GetTwitterId(), Publisher::GetTwitterName()); }
void Media::OpenFacebook() { OpenFacebook(Publisher::GetFacebookId()); }
void Media::OpenInstagram() { OpenInstagram(Publisher::GetInstagramId()); }
void Media::OpenYoutube() { OpenYoutube(Publisher::GetYoutubeId()); }

void Media::OpenPublisherTwitter() {
  // A missing publisher account becomes an empty string; the call still goes through and
  // TwitterOpened is still raised.
  OpenTwitter(Publisher::GetPublisherTwitterId().value_or(""), Publisher::GetPublisherTwitterName().value_or(""));
}
void Media::OpenPublisherFacebook() { OpenFacebook(Publisher::GetPublisherFacebookId().value_or("")); }
void Media::OpenPublisherInstagram() { OpenInstagram(Publisher::GetPublisherInstagramId().value_or("")); }
void Media::OpenPublisherYoutube() { OpenYoutube(Publisher::GetPublisherYoutubeId().value_or("")); }

}  // namespace Orvane
