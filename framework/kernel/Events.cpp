/*
 * Registration tables are queued in one shared state and turned into the name dictionary on the
 * first lookup, after which new tables are registered directly; a failed registration is kept and
 * rethrown at later lookups. Separately, native messages are dispatched by method name to member
 * callbacks, which raise events or pass the text on to a handler.
 */
#include "framework/kernel/Events.h"

#include <exception>
#include <optional>
#include <vector>

namespace Orvane {
namespace {

// Payload types fall into the macro's variadic part and are dropped, since an entry needs just the
// name, the namespace and the event's address.
#define ORVANE_FRAMEWORK_ENTRY(eventName, ...) ORVANE_EVENT_ENTRY(Events, "Orvane", eventName),
constexpr EventRegistry::Entry frameworkTable[] = {ORVANE_FRAMEWORK_EVENTS(ORVANE_FRAMEWORK_ENTRY)};
#undef ORVANE_FRAMEWORK_ENTRY

// The process's one registry; function-local so that it exists whenever it is first needed.
struct RegistryState {
  std::vector<std::span<const EventRegistry::Entry>> tables{std::span<const EventRegistry::Entry>(frameworkTable)};
  EventRegistry registry;
  bool built = false;
  std::exception_ptr failure;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

void Build(RegistryState& state) {
  // Set before registering, so a failed build counts as done: later lookups rethrow the stored
  // failure instead of registering the same tables again and reporting their names as duplicates.
  state.built = true;
  try {
    state.registry.Register(state.tables);
  } catch (...) {
    state.failure = std::current_exception();
    throw;
  }
}

// The index-th '|'-separated field of `text`, nothing if it has fewer fields.
std::optional<std::string_view> Field(std::string_view text, std::size_t index) {
  std::size_t start = 0;
  for (; index > 0; --index) {
    const std::size_t separator = text.find('|', start);
    if (separator == std::string_view::npos) return std::nullopt;
    start = separator + 1;
  }
  const std::size_t end = text.find('|', start);
  // For "Showed|True" and index 1, start is 7 and no further separator follows, so the rest,
  // "True", is returned. "Showed|" yields an empty field, not nullopt.
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<bool> ParseBoolean(std::string_view text) {
  if (EqualsIgnoringCase(text, "True")) return true;
  if (EqualsIgnoringCase(text, "False")) return false;
  return std::nullopt;
}

constexpr Events::NativeMethodEntry nativeMethods[] = {
    {"OnPrivacy", &Events::OnPrivacy},
    {"OnPromotion", &Events::OnPromotion},
    {"OnShare", &Events::OnShare},
    {"OnPromptResponse", &Events::OnPromptResponse},
};

}  // namespace

const EventRegistry::Dictionary& Events::events() {
  RegistryState& state = State();
  if (!state.built) Build(state);
  if (state.failure) std::rethrow_exception(state.failure);
  return state.registry.events();
}

IEvent* Events::FindEvent(std::string_view name) {
  // Called for its effect: it builds the dictionary if needed, or throws the stored failure before
  // Find can run on a partly filled one.
  events();
  return State().registry.Find(name);
}

void Events::AddRegistryTable(std::span<const EventRegistry::Entry> table) {
  RegistryState& state = State();
  state.tables.push_back(table);
  // Before the first build the table just waits in the queue. After a failure it is queued too but
  // not registered, as lookups keep throwing.
  if (state.built && !state.failure) {
    try {
      state.registry.Register(table);
    } catch (...) {
      state.failure = std::current_exception();
      throw;
    }
  }
}

std::span<const EventRegistry::Entry> Events::FrameworkTable() { return frameworkTable; }

void Events::RequestReset() {
  PreReset.Call();
  Reset.Call();
  PostReset.Call();
}

void Events::OnPrivacy(const std::string& parameters) {
  // Field 0 exists even in an empty string, so the result can be dereferenced without a check.
  const std::string_view decision = *Field(parameters, 0);
  if (decision == "Accepted") {
    PrivacyAccepted.Call();
  } else if (decision == "Rejected") {
    PrivacyRejected.Call();
  }
}

void Events::OnPromotion(const std::string& parameters) {
  const std::string_view state = *Field(parameters, 0);
  if (state == "Showed") {
    // The native side always sends a boolean; anything else says nothing about the promotion.
    const std::optional<std::string_view> flag = Field(parameters, 1);
    // A missing field and text other than true or false both end as nullopt, so "Showed|1" raises
    // nothing.
    const std::optional<bool> showed = flag ? ParseBoolean(*flag) : std::nullopt;
    if (showed) PromotionShowed.Call(*showed);
  } else if (state == "Hidden") {
    PromotionHidden.Call();
  } else if (state == "Failed") {
    PromotionFailed.Call();
  }
}

void Events::OnShare(const std::string& parameter) {
  if (parameter == "Succeed") {
    ShareSucceed.Call();
  } else if (parameter == "Failed") {
    ShareFailed.Call();
  } else if (parameter == "Cancelled") {
    ShareCancelled.Call();
  }
}

void Events::OnPromptResponse(const std::string& response) {
  if (promptResponseHandler != nullptr) promptResponseHandler(response);
}

std::span<const Events::NativeMethodEntry> Events::NativeMethods() { return nativeMethods; }

bool Events::ReceiveNativeMessage(std::string_view method, const std::string& argument) {
  for (const NativeMethodEntry& entry : nativeMethods) {
    if (entry.name == method) {
      (this->*entry.method)(argument);
      return true;
    }
  }
  return false;
}

}  // namespace Orvane
