#include "game/flow/panels/Currency.h"

#include "engine/resources/Fields.h"
#include "framework/entities/Text.h"
#include "game/events/Events.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/RequiredField.h"

namespace Orvane::Application::Panels {

void Currency::VisitFields(engine::FieldVisitor& v, Currency& c) {
  Presentation::VisitFields(v, c);
  v.Field("currencyText", c.currencyText);
}

void Currency::Awake() {
  Panel::Awake();
  RequireField(*this, "Currency", bool(currencyText), "currencyText");
}

void Currency::OnDestroy() {
  LeaveEvents();
  Panel::OnDestroy();
}

void Currency::OnStartShowing() {
  Panel::OnStartShowing();
  OnCurrencyChanged();
}

void Currency::OnCurrencyChanged() { currencyText->SetData({Managers::CurrencyManager::Get()}); }

void Currency::Subscribe() {
  Panel::Subscribe();
  if (subscribedToCurrency) return;
  Events::CurrencyChanged += Bind<&Currency::OnCurrencyChanged>(this);
  subscribedToCurrency = true;
}

void Currency::Unsubscribe() {
  Panel::Unsubscribe();
  LeaveEvents();
}

void Currency::LeaveEvents() {
  if (!subscribedToCurrency) return;
  Events::CurrencyChanged -= Bind<&Currency::OnCurrencyChanged>(this);
  subscribedToCurrency = false;
}

}  // namespace Orvane::Application::Panels
