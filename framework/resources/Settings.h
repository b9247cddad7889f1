#pragma once
// Orvane::Settings::Settings — the framework's global switches, read from the YAML file
// "Settings/settings". Keys are the member names exactly; enumerations by name in any case;
// booleans true/y/yes/on or false/n/no/off in any case; unknown keys are ignored at every level;
// members without a key keep their zero values.

#include <string>
#include <vector>

#include "engine/resources/Fields.h"

namespace Orvane::Settings {

namespace Ad {
enum class Display { None = 0, Display = 1 };
ORVANE_ENUM_NAMES(Display, {Display::None, "None"}, {Display::Display, "Display"})

struct Interstitial {
  Display display = Display::None;
  static void VisitFields(engine::FieldVisitor& v, Interstitial& r) { v.Field("display", r.display); }
};
struct Incentivized {
  Display display = Display::None;
  static void VisitFields(engine::FieldVisitor& v, Incentivized& r) { v.Field("display", r.display); }
};
struct Banner {
  enum class Display { None = 0, OnStart = 1, OnMenuState = 2, OnGameState = 3, OnFinishState = 4 };
  Display display = Display::None;
  static void VisitFields(engine::FieldVisitor& v, Banner& r) { v.Field("display", r.display); }
};
ORVANE_ENUM_NAMES(Banner::Display, {Banner::Display::None, "None"}, {Banner::Display::OnStart, "OnStart"},
                  {Banner::Display::OnMenuState, "OnMenuState"}, {Banner::Display::OnGameState, "OnGameState"},
                  {Banner::Display::OnFinishState, "OnFinishState"})

struct Ad {
  Interstitial interstitial;
  Incentivized incentivized;
  Banner banner;
  static void VisitFields(engine::FieldVisitor& v, Ad& r) {
    v.Field("interstitial", r.interstitial);
    v.Field("incentivized", r.incentivized);
    v.Field("banner", r.banner);
  }
};
}  // namespace Ad

struct Data {
  std::string index;    ///< the application's store index (store and review pages)
  std::string package;  ///< the application's package identifier (empty: the same as index)
  static void VisitFields(engine::FieldVisitor& v, Data& r) {
    v.Field("index", r.index);
    v.Field("package", r.package);
  }
};

namespace Audio {
struct Sound {
  bool isEnableByDefault = false;  ///< sound state when nothing is stored under "states.sound"
  static void VisitFields(engine::FieldVisitor& v, Sound& r) { v.Field("isEnableByDefault", r.isEnableByDefault); }
};
struct Music {
  bool isEnableByDefault = false;  ///< music state when nothing is stored under "states.music"
  static void VisitFields(engine::FieldVisitor& v, Music& r) { v.Field("isEnableByDefault", r.isEnableByDefault); }
};
struct Audio {
  Sound sound;
  Music music;
  static void VisitFields(engine::FieldVisitor& v, Audio& r) {
    v.Field("sound", r.sound);
    v.Field("music", r.music);
  }
};
}  // namespace Audio

namespace Vibration {
struct Vibration {
  bool isEnableByDefault = false;  ///< vibration state when nothing is stored under "states.vibration"
  static void VisitFields(engine::FieldVisitor& v, Vibration& r) { v.Field("isEnableByDefault", r.isEnableByDefault); }
};
}  // namespace Vibration

struct Services {
  std::vector<std::string> leaderboards;  ///< leaderboard identifiers, by index
  std::vector<std::string> achievements;
  static void VisitFields(engine::FieldVisitor& v, Services& r) {
    v.Field("leaderboards", r.leaderboards);
    v.Field("achievements", r.achievements);
  }
};

/// The maker's own accounts and SDK keys (configured per build).
struct Publisher {
  std::string twitterId;    ///< 9 decimal digits
  std::string twitterName;  ///< the handle
  std::string facebookId;   ///< 15 decimal digits
  std::string instagramId;  ///< the handle
  std::string youtubeId;    ///< "channel/" + the channel id
  std::string tenjinId;     ///< the attribution SDK key
  std::string applovinId;   ///< the ad-mediation SDK key
  static void VisitFields(engine::FieldVisitor& v, Publisher& r) {
    v.Field("twitterId", r.twitterId);
    v.Field("twitterName", r.twitterName);
    v.Field("facebookId", r.facebookId);
    v.Field("instagramId", r.instagramId);
    v.Field("youtubeId", r.youtubeId);
    v.Field("tenjinId", r.tenjinId);
    v.Field("applovinId", r.applovinId);
  }
};

/// Web addresses the desktop and the remote API use. Only https addresses are ever opened.
struct Links {
  /// The store's page for an application: "{id}" is replaced by the package identifier.
  std::string store;
  /// The store's rating page, same form; empty: the store page.
  std::string review;
  /// Social pages: "{id}" is replaced by the account id (and "{name}" by the name for twitter).
  std::string twitter;
  std::string facebook;
  std::string instagram;
  std::string youtube;
  /// The address mail is written to.
  std::string mail;
  static void VisitFields(engine::FieldVisitor& v, Links& r) {
    v.Field("store", r.store);
    v.Field("review", r.review);
    v.Field("twitter", r.twitter);
    v.Field("facebook", r.facebook);
    v.Field("instagram", r.instagram);
    v.Field("youtube", r.youtube);
    v.Field("mail", r.mail);
  }
};

/// The maker's web API: its https origin and the client access token (never logged).
struct Api {
  std::string basement;
  std::string token;
  static void VisitFields(engine::FieldVisitor& v, Api& r) {
    v.Field("basement", r.basement);
    v.Field("token", r.token);
  }
};

struct Settings {
  Ad::Ad ad;
  Data data;
  Audio::Audio audio;
  Vibration::Vibration vibration;
  Services services;
  Publisher publisher;
  Links links;
  Api api;
  static void VisitFields(engine::FieldVisitor& v, Settings& r) {
    v.Field("ad", r.ad);
    v.Field("data", r.data);
    v.Field("audio", r.audio);
    v.Field("vibration", r.vibration);
    v.Field("services", r.services);
    v.Field("publisher", r.publisher);
    v.Field("links", r.links);
    v.Field("api", r.api);
  }
};

}  // namespace Orvane::Settings
