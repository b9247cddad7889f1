/*
 * Connects the player's account on demand and runs score, achievement and display requests once
 * the connection is answered. Each request goes through Connect, which either answers at once or
 * starts authentication and answers later. The platform's answer is first raised as an event,
 * whose handlers here set the two connection flags, and then passed to the waiting action. Those
 * flags decide whether a later automatic request may try again.
 */
#include "framework/services/Services.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/Internet.h"

namespace Orvane {
namespace {

Services::Answer ToResult(Services::ServicesDelegate delegate) {
  return [delegate = std::move(delegate)](bool success) {
    if (delegate) delegate(success ? Services::Result::Succeed : Services::Result::Failed);
  };
}

}  // namespace

void Services::Initialize() {
  isServicesConnected = false;
  isServicesDisconnected = false;
  // A function assigned before initialization is kept; the defaults fill the gaps.
  if (!isAvailable) isAvailable = [] { return true; };
  if (!isConnected) isConnected = [] { return isServicesConnected; };
  Subscribe();
}

void Services::Subscribe() {
  Events::ServicesConnected += Orvane::Bind<&Services::OnServicesConnected>();
  Events::ServicesDisconnected += Orvane::Bind<&Services::OnServicesDisconnected>();
}

void Services::OnServicesConnected() {
  isServicesConnected = true;
  isServicesDisconnected = false;
  Events::ServicesConnectionStateChanged.Call();
}

void Services::OnServicesDisconnected() {
  isServicesConnected = false;
  isServicesDisconnected = true;
  Events::ServicesConnectionStateChanged.Call();
}

bool Services::IsConnected() {
  EnsureInitialized();
  return isConnected();
}

bool Services::IsAvailable() {
  EnsureInitialized();
  return isAvailable();
}

void Services::Connect(bool manual, Answer action) {
  // This call also initializes the class, so the event handlers are subscribed before
  // authentication can raise an event.
  if (IsConnected()) {
    if (action) action(true);
    return;
  }
  // A manual request skips the remembered failure but still needs the network and available
  // services.
  if ((manual || !isServicesDisconnected) && Internet::IsReachable() && IsAvailable()) {
    // Counted as disconnected until answered: a score reported while the first attempt is pending
    // fails at once instead of starting a second authentication.
    isServicesConnected = false;
    isServicesDisconnected = true;
    Activate();
    // The event comes before the action, so with the default isConnected the action already sees
    // the new state.
    Answer answered = [action = std::move(action)](bool success) {
      if (success) {
        Events::ServicesConnected.Call();
      } else {
        Events::ServicesDisconnected.Call();
      }
      if (action) action(success);
    };
    if (social.authenticate) {
      social.authenticate(std::move(answered));
    } else {
      answered(false);  // no social interface on this platform: the attempt fails
    }
    return;
  }
  if (action) action(false);
}

void Services::Disconnect() { throw Exceptions::NotImplemented(); }

void Services::ShowLeaderboards() {
  Connect(true, [](bool connected) {
    if (connected) social.showLeaderboards();
  });
}

void Services::ShowAchievements() {
  Connect(true, [](bool connected) {
    if (connected) social.showAchievements();
  });
}

void Services::UpdateLeaderboard(int index, std::int64_t value, ServicesDelegate delegate) {
  Connect(false, [index, value, delegate = std::move(delegate)](bool connected) mutable {
    if (!connected || !social.reportScore) {
      if (delegate) delegate(Result::Failed);
      return;
    }
    std::string leaderboard;
    // Looked up after connecting, so a bad index is reported as Failed when the answer comes and
    // does not throw into the platform's callback.
    try {
      leaderboard = Managers::SettingsManager::GetServicesLeaderboardID(index);
    } catch (const std::out_of_range&) {
      engine::Log::Error("Services: no leaderboard number " + std::to_string(index) +
                         " in the settings' services.leaderboards");
      if (delegate) delegate(Result::Failed);
      return;
    }
    social.reportScore(leaderboard, value, ToResult(std::move(delegate)));
  });
}

void Services::UpdateAchievement(const std::string& id, float value, ServicesDelegate delegate) {
  Connect(false, [id, value, delegate = std::move(delegate)](bool connected) mutable {
    if (!connected || !social.reportProgress) {
      if (delegate) delegate(Result::Failed);
      return;
    }
    social.reportProgress(id, static_cast<double>(value), ToResult(std::move(delegate)));
  });
}

std::string Services::GetPlayerName() { return social.playerName ? social.playerName() : std::string(); }
std::string Services::GetPlayerImage() { return social.playerImage ? social.playerImage() : std::string(); }

}  // namespace Orvane
