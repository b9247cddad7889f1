#pragma once
// Orvane::Application::Panels::Currency — the panel that shows the currency balance.
//
// Its label (`currencyText`, a text template such as "{0}") is filled with the balance each time
// the panel starts showing and whenever CurrencyChanged is raised, so a saved balance shows from
// the panel's first frame (loading it at start-up raises no change). Where it is visible follows
// the panel data files "Currency-<screen>-<popup>".

#include "engine/resources/ObjectRef.h"
#include "game/flow/panels/Panel.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Entities {
class Text;
}  // namespace Orvane::Entities

namespace Orvane::Application::Panels {

class Currency : public Panel {
 public:
  // Template fields, in order.
  engine::ComponentRef<Entities::Text> currencyText;  ///< the balance's label

  static void VisitFields(engine::FieldVisitor& v, Currency& c);

  /// The label's data = [the balance].
  virtual void OnCurrencyChanged();

  /// The panel's subscriptions, then OnCurrencyChanged to CurrencyChanged.
  void Subscribe() override;
  void Unsubscribe() override;

 protected:
  /// The panel's creation step, then the check that the label is set.
  void Awake() override;
  /// The presentation's start of showing, then the label shows the balance.
  void OnStartShowing() override;
  void OnDestroy() override;

 private:
  EventSubscription<> currencySubscription;  ///< OnCurrencyChanged on CurrencyChanged
};

}  // namespace Orvane::Application::Panels
