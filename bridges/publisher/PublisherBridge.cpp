#include "bridges/publisher/PublisherBridge.h"

#include <nlohmann/json.hpp>

#include "bridges/overlay/OverlayCanvas.h"
#include "bridges/publisher/AnalyticsLog.h"
#include "bridges/publisher/ConsentDialog.h"
#include "bridges/publisher/PlaceholderAdverts.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/services/Analytics.h"
#include "framework/services/Banner.h"
#include "framework/services/Incentivized.h"
#include "framework/services/Interstitial.h"
#include "framework/services/Media.h"
#include "framework/services/Permissions.h"
#include "framework/services/Promotion.h"
#include "framework/services/Publisher.h"

namespace Orvane::Bridges {
namespace {

// Kept beyond Install because OnApplicationStarted reads askConsent later.
PublisherOptions options;
bool installed = false;
// Like a real network, the stand-in has no interstitial ready when the game starts: the first is
// filled while the player plays, so none covers the menu at launch.
bool interstitialFilled = false;

// Null when no world is active; callers test for it and then do nothing or report that nothing was
// shown.
engine::World* ActiveWorld() { return engine::World::TryActive(); }

// A player who declined the privacy consent is not tracked: nothing is recorded for them.
void Report(const char* event, const nlohmann::ordered_json& arguments) {
  // The left side is an optional: with no stored answer it does not equal false, so reports made
  // before the player has answered are recorded. Only a stored refusal stops them.
  if (ConsentDialog::StoredAnswer() == false) return;
  AnalyticsLog::Append(event, arguments.dump());
}

// Gained and lost items share this shape: the owned count is written as 0 and the source as "ads",
// whatever the item. The group name goes into a nested object, as in "custom":{"type":"..."}.
void ReportItem(const char* event, const ItemData& data) {
  Report(event, {{"item", data.itemName}, {"owned", 0}, {"source", "ads"}, {"custom", {{"type", data.groupName}}}});
}

void InstallAdverts() {
  Banner::show += [] {
    if (engine::World* world = ActiveWorld()) PlaceholderAdverts::ShowBanner(*world);
  };
  Banner::hide += [] {
    if (engine::World* world = ActiveWorld()) PlaceholderAdverts::HideBanner(*world);
  };
  // Returns false with no world, before the first fill, or while another full-screen card is up.
  // In those cases the completion is not called, so the caller has to carry on by itself.
  Interstitial::show += [](const std::string& tag, Interstitial::Completion completion) {
    engine::World* world = ActiveWorld();
    if (world == nullptr || !interstitialFilled) return false;
    return PlaceholderAdverts::ShowFullScreen(*world, PlaceholderAdverts::Kind::Interstitial, tag,
                                              [completion = std::move(completion)](bool) {
                                                if (completion) completion();
                                              });
  };
  // Does not wait for the first fill as interstitials do; it needs only a world with no
  // full-screen card up. The tag plays no part.
  Incentivized::isAvailable += [](const std::string&) {
    engine::World* world = ActiveWorld();
    return world != nullptr && !PlaceholderAdverts::IsFullScreenShown(*world);
  };
  // The callback gets one answer on each path: the card's result when it was shown, or false at
  // once when it was not. It is copied into the lambda, not moved, because the refusal path below
  // still needs it.
  Incentivized::show += [](const std::string& tag, Incentivized::Closed closed) {
    engine::World* world = ActiveWorld();
    const bool shown = world != nullptr &&
                       PlaceholderAdverts::ShowFullScreen(*world, PlaceholderAdverts::Kind::Rewarded, tag,
                                                          [closed](bool finished) {
                                                            if (closed) closed(finished);
                                                          });
    if (!shown && closed) closed(false);
  };
  // Nobody waits for a promotion, so it passes no callback and ignores a refusal.
  Promotion::show += [] {
    if (engine::World* world = ActiveWorld())
      PlaceholderAdverts::ShowFullScreen(*world, PlaceholderAdverts::Kind::Promotion, "", nullptr);
  };
  Promotion::hide += [] {
    if (engine::World* world = ActiveWorld()) PlaceholderAdverts::CloseFullScreen(*world);
  };
}

void InstallAnalytics() {
  Analytics::levelStarted += [](int level) { Report("levelStarted", {{"level", level}}); };
  Analytics::levelSucceed += [](int level, int score) { Report("levelCompleted", {{"level", level}, {"score", score}}); };
  Analytics::levelFailed += [](int level, int score) { Report("levelFailed", {{"level", level}, {"score", score}}); };
  // Stage reports leave out the first argument and write only the stage. The two that end a stage
  // add a score of 0, as the facade passes none.
  Analytics::stageStarted += [](int, int stage) { Report("levelStageStarted", {{"stage", stage}}); };
  Analytics::stageSucceed += [](int, int stage) { Report("levelStageCompleted", {{"stage", stage}, {"score", 0}}); };
  Analytics::stageFailed += [](int, int stage) { Report("levelStageFailed", {{"stage", stage}, {"score", 0}}); };
  Analytics::itemUnlocked += [](const ItemData& data) { ReportItem("itemGained", data); };
  Analytics::itemRejected += [](const ItemData& data) { ReportItem("itemLost", data); };
}

// The publisher's rate-the-game popup.
void ShowRatePopup(engine::World& world) {
  engine::GameObject& root = OverlayCanvas::Root(world);
  // Looks at the name alone, so a popup closed in this frame still counts until it is destroyed,
  // and a new one can be shown only after that.
  for (int i = 0; i < root.transform().childCount(); ++i)
    if (root.transform().GetChild(i).gameObject().name() == "RatePopup") return;
  engine::GameObject& shade = OverlayCanvas::Panel(root, "RatePopup", {}, engine::Color(0, 0, 0, 0.6f));
  engine::GameObject& box = OverlayCanvas::Panel(shade, "Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {900, 640}, {0, 0}},
                                                 engine::Color(0.96f, 0.96f, 0.98f, 1));
  OverlayCanvas::Label(box, "Title", {{0.5f, 1}, {0.5f, 1}, {860, 140}, {0, -110}}, "Enjoying the game?", 64,
                       engine::Color(0.12f, 0.13f, 0.18f, 1));
  // Walks the world's roots instead of calling OverlayCanvas::Root, which would make the root when
  // it is missing. Both buttons keep their own copy of this lambda.
  auto close = [&world] {
    for (engine::Transform* r : world.roots()) {
      if (r->gameObject().name() != OverlayCanvas::rootName) continue;
      for (int i = 0; i < r->childCount(); ++i) {
        engine::GameObject& child = r->GetChild(i).gameObject();
        if (child.name() == "RatePopup" && child.activeSelf()) {
          child.SetActive(false);
          world.Destroy(child);
        }
      }
    }
  };
  // Offsets count from the bottom of the box: this button spans 195 to 325 and Later spans 35 to
  // 165.
  OverlayCanvas::Button(box, "Rate", {{0.5f, 0}, {0.5f, 0}, {640, 130}, {0, 260}}, "Rate it",
                        engine::Color(0.95f, 0.65f, 0.15f, 1), [close] {
                          // The popup is hidden before the review opens, so it is gone whatever
                          // OpenReview does.
                          close();
                          Media::OpenReview();
                        });
  OverlayCanvas::Button(box, "Later", {{0.5f, 0}, {0.5f, 0}, {640, 130}, {0, 100}}, "Later",
                        engine::Color(0.55f, 0.57f, 0.65f, 1), close);
}

void InstallPublisher() {
  Publisher::enableAggressivePromotion += [] {
    if (engine::World* world = ActiveWorld()) ShowRatePopup(*world);
  };
  // Fills the eight identifier slots with the same function, so asking for one of them throws
  // NotImplemented.
  for (Publisher::IdentifierFunction* function :
       {&Publisher::getPublisherTwitterId, &Publisher::getPublisherTwitterName, &Publisher::getPublisherFacebookId,
        &Publisher::getPublisherInstagramId, &Publisher::getPublisherYoutubeId, &Publisher::getPublisherTenjinId,
        &Publisher::getPublisherHeyzapId, &Publisher::getPublisherApplovinId})
    *function += []() -> std::string { throw Exceptions::NotImplemented(); };
}

void OnApplicationStarted() {
  // An answer given in advance was stored during Install, so it counts as stored here and no
  // dialog appears.
  if (ConsentDialog::StoredAnswer().has_value() || !options.askConsent) return;
  if (engine::World* world = ActiveWorld()) ConsentDialog::Show(*world);
}

// Set by the first finished level and not cleared here afterwards, so showing an interstitial does
// not use it up.
void OnLevelFinished(int /*level*/) { interstitialFilled = true; }

void InstallPermissions() {
  Permissions::showPrivacySettings += [] {
    if (engine::World* world = ActiveWorld()) ConsentDialog::Reopen(*world);
  };
  Permissions::isPrivacySettingsAvailable += [] { return true; };
  Permissions::hidePrivacySettings += []() { throw Exceptions::NotImplemented(); };
  Permissions::isPrivacySettingsAccepted += []() -> bool { throw Exceptions::NotImplemented(); };
  Events::ApplicationStarted += Orvane::Bind<&OnApplicationStarted>();
}

}  // namespace

// A second call still replaces the options and the display time, but returns before adding
// functions, which would otherwise run twice per call. It also ignores the consent given to it.
void PublisherBridge::Install(const PublisherOptions& given) {
  options = given;
  PlaceholderAdverts::displaySeconds = given.advertSeconds;
  if (installed) return;
  installed = true;
  InstallAdverts();
  Events::LevelFinished += Orvane::Bind<&OnLevelFinished>();
  InstallAnalytics();
  InstallPublisher();
  InstallPermissions();
  // Comes last because Answer raises a privacy event, and its listeners then find the facades
  // filled.
  if (given.consent.has_value()) ConsentDialog::Answer(*given.consent);
}

// The options are captured by value, since the phase runs later, when the caller's object may be
// gone.
void PublisherBridge::AddLoadEntryPoints(engine::LoadPhases& phases, const PublisherOptions& given) {
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Bridges.Publisher", [given] { Install(given); });
}

}  // namespace Orvane::Bridges
