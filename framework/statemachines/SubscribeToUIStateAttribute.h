#pragma once
// Orvane::Attributes::SubscribeToUIStateAttribute — binds methods named "UIState" + state +
// Enter/Exit/Update (marked ORVANE_UI_STATE_METHOD) to the UI machine's states.

#include <string_view>

#include "framework/statemachines/BaseUIStateMachine.h"
#include "framework/statemachines/SubscribeToStateAttribute.h"

namespace Orvane::Attributes {

class SubscribeToUIStateAttribute
    : public SubscribeToMachineStateAttribute<SubscribeToUIStateAttribute, BaseUIStateMachine,
                                              StateMethodKind::UIState> {
 public:
  static constexpr std::string_view methodKeyPrefix = "UIState";
};

}  // namespace Orvane::Attributes
