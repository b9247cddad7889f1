#pragma once
// Orvane::Application::Panels::Remote — the developer panel of the publisher's remote
// parameters: it says whether they arrived and shows their version; its info button opens an
// alert titled "Remote Parameters" with the parameters as they arrived (or, before that, the
// not-received message). It exists for testers: it shows only in develop mode, from the first
// frame and then where its panel data files place it.

#include <string>
#include <string_view>

#include "engine/resources/ObjectRef.h"
#include "game/flow/panels/Panel.h"

namespace engine {
class FieldVisitor;
}

namespace Orvane::Entities {
class Button;
class Text;
}  // namespace Orvane::Entities

namespace Orvane::Application::Panels {

class Remote : public Panel {
 public:
  static constexpr std::string_view alertTitle = "Remote Parameters";

  // Template fields, in order.
  engine::ComponentRef<Orvane::Entities::Text> textReceivedFailed;   ///< shown until parameters arrive
  engine::ComponentRef<Orvane::Entities::Text> textReceivedSucceed;  ///< shown once they arrived
  engine::ComponentRef<Orvane::Entities::Text> textVersion;          ///< the received version
  engine::ComponentRef<Orvane::Entities::Button> infoButton;         ///< opens the alert

  /// Filled from the received parameters' member of this name.
  std::string version;
  bool isRemoteParametersReceived = false;
  std::string cachedRemoteParameters;

  static void VisitFields(engine::FieldVisitor& v, Remote& r);

  /// Reads the JSON object's members into the panel's fields by name (`version`), switches the
  /// texts to received and keeps the text. Text that is no such object changes nothing.
  virtual void OnRemoteParametersReceived(const std::string& parameters);
  virtual void OnInfoButtonPressed();
  /// The alert's message: the parameters once received, else the not-received text.
  std::string InfoText();

  void Subscribe() override;
  void Unsubscribe() override;
  bool IsDisposeOnStartNeeded() override;
  /// Only in develop mode: players never see the developer panel.
  bool IsShowAvailable() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LeaveEvents();
  bool subscribedToRemote_ = false;
};

}  // namespace Orvane::Application::Panels
