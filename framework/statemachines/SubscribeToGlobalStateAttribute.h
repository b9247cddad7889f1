#pragma once
// Orvane::Attributes::SubscribeToGlobalStateAttribute — binds methods named "GlobalState" + state
// + Enter/Exit/Update (marked ORVANE_GLOBAL_STATE_METHOD) to the global machine's states.

#include <string_view>

#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/SubscribeToStateAttribute.h"

namespace Orvane::Attributes {

class SubscribeToGlobalStateAttribute
    : public SubscribeToMachineStateAttribute<SubscribeToGlobalStateAttribute, BaseGlobalStateMachine,
                                              StateMethodKind::GlobalState> {
 public:
  static constexpr std::string_view methodKeyPrefix = "GlobalState";
};

}  // namespace Orvane::Attributes
