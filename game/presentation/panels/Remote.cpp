/*
 * Listens for the arrival of the remote parameters and turns them into what the panel shows. Awake
 * checks the three texts, so the handlers use them without testing again. Subscribe and
 * Unsubscribe attach and detach OnRemoteParametersReceived, which fills the version, the cached
 * text and the received flag; the info button later reads that flag and text through InfoText.
 */
#include "game/presentation/panels/Remote.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "framework/entities/Button.h"
#include "framework/entities/Text.h"
#include "framework/kernel/Events.h"
#include "framework/resources/Develop.h"
#include "framework/resources/Json.h"
#include "framework/services/Prompt.h"

namespace Orvane::Application::Panels {
namespace {

// The members of the remote parameters the panel reads.
struct Received {
  std::string version;
  static void VisitFields(engine::FieldVisitor& v, Received& r) { v.Field("version", r.version); }
};

}  // namespace

void Remote::VisitFields(engine::FieldVisitor& v, Remote& r) {
  Presentation::VisitFields(v, r);
  v.Field("textReceivedFailed", r.textReceivedFailed);
  v.Field("textReceivedSucceed", r.textReceivedSucceed);
  v.Field("textVersion", r.textVersion);
  v.Field("infoButton", r.infoButton);
}

void Remote::Awake() {
  Panel::Awake();
  const auto require = [this](bool set, const char* field) {
    if (!set) throw std::invalid_argument("Remote on \"" + gameObject().name() + "\": " + field + " is not set");
  };
  require(bool(textReceivedFailed), "textReceivedFailed");
  require(bool(textReceivedSucceed), "textReceivedSucceed");
  require(bool(textVersion), "textVersion");
  // Unlike the three texts, the button may be left unset: it is wired only when there is one.
  if (infoButton) infoButton->pointerClick += Bind<&Remote::OnInfoButtonPressed>(this);
}

void Remote::OnDestroy() {
  LeaveEvents();
  Panel::OnDestroy();
}

void Remote::Subscribe() {
  Panel::Subscribe();
  // The flag keeps a repeated Subscribe from adding the handler twice, and lets LeaveEvents run
  // from both Unsubscribe and OnDestroy with the second call doing nothing.
  if (subscribedToRemote_) return;
  Orvane::Events::RemoteParametersReceived += Bind<&Remote::OnRemoteParametersReceived>(this);
  subscribedToRemote_ = true;
}

void Remote::Unsubscribe() {
  Panel::Unsubscribe();
  LeaveEvents();
}

void Remote::LeaveEvents() {
  if (!subscribedToRemote_) return;
  Orvane::Events::RemoteParametersReceived -= Bind<&Remote::OnRemoteParametersReceived>(this);
  subscribedToRemote_ = false;
}

void Remote::OnRemoteParametersReceived(const std::string& parameters) {
  // Parsing goes into a local copy seeded with the current version, so a throw halfway leaves the
  // panel's own fields and texts unchanged.
  Received received{version};
  try {
    Json::Apply(parameters, received, "remote parameters");
  } catch (const std::exception&) {
    return;  // not an object of such members: the panel stays as it was
  }
  version = received.version;
  textReceivedFailed->Deactivate();
  textReceivedSucceed->Activate();
  textVersion->Activate();
  // The view is of the member, not of received, whose string ends with this call.
  textVersion->SetData({std::string_view(version)});
  isRemoteParametersReceived = true;
  cachedRemoteParameters = parameters;
}

std::string Remote::InfoText() {
  return isRemoteParametersReceived ? cachedRemoteParameters : textReceivedFailed->GetValue();
}

void Remote::OnInfoButtonPressed() { Orvane::Alert::Show(std::string(alertTitle), InfoText()); }

bool Remote::IsDisposeOnStartNeeded() { return !Develop::IsEnabled(); }

bool Remote::IsShowAvailable() { return Develop::IsEnabled(); }

}  // namespace Orvane::Application::Panels
