/*
 * Fills a panel's label with the balance through one method, OnCurrencyChanged, both when the
 * panel starts to show and when the balance event arrives. Awake checks the label, so that method
 * uses it without a null test.
 */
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

// Releases here as well as in Unsubscribe, so the bound handler cannot outlive the panel.
void Currency::OnDestroy() {
  currencySubscription.Release();
  Panel::OnDestroy();
}

void Currency::OnStartShowing() {
  Panel::OnStartShowing();
  OnCurrencyChanged();
}

void Currency::OnCurrencyChanged() { currencyText->SetData({Managers::CurrencyManager::Get()}); }

void Currency::Subscribe() {
  Panel::Subscribe();
  currencySubscription.Subscribe(Events::CurrencyChanged, Bind<&Currency::OnCurrencyChanged>(this));
}

void Currency::Unsubscribe() {
  Panel::Unsubscribe();
  currencySubscription.Release();
}

}  // namespace Orvane::Application::Panels
