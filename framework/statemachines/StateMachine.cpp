/*
 * Holds the state machine code that does not depend on the state type: the shared empty class
 * table, and the messages and throws the StateMachine templates use when a lookup, switch or
 * registration fails.
 */
#include "framework/statemachines/StateMachine.h"

#include <stdexcept>

namespace Orvane {

const StateClassTable& EmptyStateClassTable() {
  // Machines keep a pointer to this table, so it must have static lifetime; its empty list and
  // null base make collection find no states.
  static const StateClassTable table;
  return table;
}

namespace detail {

std::string MissingStateMessage(std::string_view machineName, std::string_view stateName) {
  return "Machine [" + std::string(machineName) + "] does not have state [" + std::string(stateName) + "]";
}

std::string MissingTransitionMessage(std::string_view machineName, std::string_view stateName,
                                     const State* currentState) {
  // The null check must come first, as typeid of a dereferenced null State pointer throws
  // std::bad_typeid.
  const std::string from = currentState == nullptr ? std::string("null") : ShortClassName(typeid(*currentState));
  return MissingStateMessage(machineName, stateName) + "\n" + "Transition called from [" + from + "]";
}

// Reached on an empty history, and also for a null entry, which PopState has already removed by
// then.
void ThrowNoPreviousState() { throw Exceptions::Exception("There is no state machines previous states"); }

void ThrowGenericState() {
  throw Exceptions::Exception(
      "Hosted State Machine is currently doesn't support creating state machine and provide host for classes "
      "which is generic typed.");
}

void ThrowUnknownKey(std::string_view key) {
  throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
}

void ThrowDuplicateKey(std::string_view key) {
  throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
}

}  // namespace detail
}  // namespace Orvane
