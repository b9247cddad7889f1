/*
 * Connects the application asset to the remote parameters event: enabling subscribes once, each
 * event's JSON is applied to the fields, and destruction unsubscribes.
 */
#include "framework/resources/ApplicationSettings.h"

#include "engine/core/Log.h"
#include "engine/resources/ResourceError.h"
#include "framework/kernel/Events.h"

namespace Orvane::Settings::Application {

Application::~Application() {
  // The scratch copy made by ApplyJson starts with subscribed_ false, so destroying it leaves the
  // event alone.
  if (subscribed_) Events::RemoteParametersReceived -= Bind<&Application::OnRemoteParametersReceived>(this);
}

void Application::OnEnable() {
  if (subscribed_) return;
  subscribed_ = true;
  Events::RemoteParametersReceived += Bind<&Application::OnRemoteParametersReceived>(this);
}

void Application::OnRemoteParametersReceived(const std::string& parameters) {
  try {
    ApplyJson(parameters, "remote parameters");
  } catch (const engine::ResourceError& e) {
    // Remote text is outside input: a bad one must not end the game.
    engine::Log::Error(std::string("Remote parameters were not applied: ") + e.what());
  }
}

}  // namespace Orvane::Settings::Application
