/*
 * Turns a class's table of state methods into callbacks on the states of a machine. Subscribe and
 * Unsubscribe both take the class's bindings from GetTypesInfo. Its first call for a class and
 * kind gathers the lines with GetMethods and resolves each name through CreateTypeInfo and
 * SplitMethodName; later calls read the map behind TypesInfo. A binding holds no instance, so
 * CallbackFor builds the callback anew from the instance passed in. The states must be in the
 * machine before that first call, because a name without a state throws.
 */
#include "framework/statemachines/SubscribeToStateAttribute.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

#include "framework/kernel/Exceptions.h"
#include "framework/statemachines/ClassName.h"

namespace Orvane::Attributes {
namespace {

constexpr const char* conventionExample = "GlobalStateNameEnter or UIStateMenuExit";

// The patterns are constants of this file, so a failure here is a coding mistake and throws
// logic_error, unlike the Exceptions::Exception raised for badly named methods.
std::unique_ptr<icu::RegexPattern> Compile(const char16_t* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(icu::UnicodeString(pattern), 0, status));
  if (U_FAILURE(status)) throw std::logic_error(std::string("Invalid method name pattern: ") + u_errorName(status));
  return compiled;
}

// Puts a space between the two captured groups of every match. If the matcher cannot be made, the
// text is passed on only as far as the status check, which throws.
icu::UnicodeString ReplaceAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  icu::UnicodeString result = U_SUCCESS(status) ? matcher->replaceAll(icu::UnicodeString(u"$1 $2"), status) : text;
  if (U_FAILURE(status)) throw std::logic_error(std::string("Cannot split a method name: ") + u_errorName(status));
  return result;
}

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// Lower case, code point by code point (the simple Unicode mapping, independent of any locale).
std::string ToLower(std::string_view utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  icu::UnicodeString lower;
  for (int32_t i = 0; i < text.length();) {
    // A surrogate pair is read as one code point and then skipped as 2 units, so it is never
    // split.
    const UChar32 c = text.char32At(i);
    lower.append(static_cast<UChar32>(u_tolower(c)));
    i += U16_LENGTH(c);
  }
  return ToUtf8(lower);
}

// Walks from the class's table to the base table that lists the method, converting the pointer at
// each step, because a base subobject may lie at a different address. Tables are compared by
// address, which works because each StateMethods() returns one static table.
void* InstanceFor(const StateMethodTable& type, const SubscribeToStateAttribute::MethodInfo& info, void* instance) {
  const StateMethodTable* level = &type;
  while (level != info.level && level->base != nullptr) {
    // toBase belongs to the level being left, so the pointer is converted before level moves on.
    instance = level->toBase(instance);
    level = &level->base();
  }
  return instance;
}

EventSubscriber<> CallbackFor(const StateMethodTable& type, const SubscribeToStateAttribute::MethodInfo& info,
                              void* instance) {
  if (info.method->isStatic) return info.method->callback(nullptr);
  if (instance == nullptr) {
    // Calling it would dereference nothing: a marked instance method needs the instance.
    throw Exceptions::Exception("Method " + std::string(info.method->name) + " of " + ShortClassName(*type.type) +
                                " is an instance method: bind it with an instance");
  }
  return info.method->callback(InstanceFor(type, info, instance));
}

}  // namespace

std::map<std::type_index, std::map<StateMethodKind, std::vector<SubscribeToStateAttribute::TypeInfo>>>&
SubscribeToStateAttribute::TypesInfo() {
  static std::map<std::type_index, std::map<StateMethodKind, std::vector<TypeInfo>>> typesInfo;
  return typesInfo;
}

// Names are resolved before the first callback is added, so a name that fails to resolve throws
// with no state touched. A null instance is noticed only when an instance method's turn comes,
// after earlier callbacks were added.
void SubscribeToStateAttribute::Subscribe(StateMethodKind kind, IStateMachine& stateMachine,
                                          const StateMethodTable& type, void* instance, std::string_view prefix) {
  for (const TypeInfo& info : GetTypesInfo(kind, stateMachine, type, prefix))
    (info.state->*info.eventInfo) += CallbackFor(type, info.methodInfo, instance);
}

// Callbacks are found by equality with freshly built ones, so the instance must be the same
// pointer that Subscribe received.
void SubscribeToStateAttribute::Unsubscribe(StateMethodKind kind, IStateMachine& stateMachine,
                                            const StateMethodTable& type, void* instance, std::string_view prefix) {
  for (const TypeInfo& info : GetTypesInfo(kind, stateMachine, type, prefix))
    (info.state->*info.eventInfo) -= CallbackFor(type, info.methodInfo, instance);
}

const std::vector<SubscribeToStateAttribute::TypeInfo>& SubscribeToStateAttribute::GetTypesInfo(
    StateMethodKind kind, IStateMachine& stateMachine, const StateMethodTable& type, std::string_view prefix) {
  // The key is the class and the kind alone: once an entry exists, stateMachine and prefix are
  // ignored. Map nodes do not move, so the returned reference outlives later insertions but not
  // ClearInfoCache.
  auto& byKind = TypesInfo()[std::type_index(*type.type)];
  if (const auto cached = byKind.find(kind); cached != byKind.end()) return cached->second;
  // The entry goes in first and is filled as methods resolve: a failure leaves the bindings
  // resolved before it, and later calls return them without failing again.
  std::vector<TypeInfo>& list = byKind[kind];
  for (const MethodInfo& method : GetMethods(type)) {
    if (method.method->kind != kind) continue;
    // SplitMethodName cuts the prefix off by length without looking at it, so it has to be checked
    // here.
    if (!method.method->name.starts_with(prefix)) {
      throw Exceptions::Exception("Please make sure you are using right method name convention for method " +
                                  std::string(method.method->name) + ":" + "\n" + conventionExample);
    }
    list.push_back(CreateTypeInfo(stateMachine, method, prefix));
  }
  return list;
}

std::vector<SubscribeToStateAttribute::MethodInfo> SubscribeToStateAttribute::GetMethods(const StateMethodTable& type) {
  std::vector<MethodInfo> methods;
  for (const StateMethod& method : type.methods) methods.push_back({&method, &type});
  // Compares names only: a static line, or one of the other kind, also hides an inherited method
  // of that name.
  const auto listed = [&methods](std::string_view name) {
    for (const MethodInfo& info : methods)
      if (info.method->name == name) return true;
    return false;
  };
  for (const StateMethodTable* level = type.base != nullptr ? &type.base() : nullptr; level != nullptr;
       level = level->base != nullptr ? &level->base() : nullptr) {
    // Inherited: instance methods only, and not those the class (or a nearer base) lists itself.
    for (const StateMethod& method : level->methods)
      if (!method.isStatic && !listed(method.name)) methods.push_back({&method, level});
  }
  return methods;
}

SubscribeToStateAttribute::NameParts SubscribeToStateAttribute::SplitMethodName(std::string_view methodName,
                                                                                std::string_view prefix) {
  // Two passes, as the convention defines words: a space between a non-lowercase character and a
  // following uppercase-then-lowercase pair (HUDEnter -> HUD Enter), then between a lowercase
  // character and a following non-lowercase one (MenuEnter -> Menu Enter). \p{Ll} is Unicode's
  // lowercase-letter class; lengths count UTF-16 units.
  static const std::unique_ptr<icu::RegexPattern> first = Compile(u"(\\P{Ll})(\\P{Ll}\\p{Ll})");
  // This pass must run second. Run first, it would give "Menu Enter", and the other pattern would
  // then match the space with "En" and double it.
  static const std::unique_ptr<icu::RegexPattern> second = Compile(u"(\\p{Ll})(\\P{Ll})");
  const icu::UnicodeString name =
      icu::UnicodeString::fromUTF8(icu::StringPiece(methodName.data(), static_cast<int32_t>(methodName.size())));
  // For GlobalStateMenuEnter this gives "Global State Menu Enter"; removing 11 + 2 = 13 units
  // leaves "Menu Enter". The count holds only for an ASCII prefix that splits into exactly two
  // words.
  icu::UnicodeString words = ReplaceAll(*second, ReplaceAll(*first, name));
  // The prefix has become two words: it goes with the space after it.
  words.remove(0, static_cast<int32_t>(prefix.size()) + 2);
  NameParts parts;
  int32_t start = 0;
  std::vector<icu::UnicodeString> pieces;
  while (true) {
    const int32_t space = words.indexOf(u' ', start);
    if (space < 0) {
      pieces.push_back(words.tempSubString(start));
      break;
    }
    pieces.push_back(words.tempSubString(start, space - start));
    start = space + 1;
  }
  parts.eventWord = ToUtf8(pieces.back());
  // The pieces are joined without spaces, so "Main" and "Menu" name the state MainMenu. With a
  // single piece the state name stays empty.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) parts.stateName += ToUtf8(pieces[i]);
  return parts;
}

SubscribeToStateAttribute::TypeInfo SubscribeToStateAttribute::CreateTypeInfo(IStateMachine& stateMachine,
                                                                              const MethodInfo& methodInfo,
                                                                              std::string_view prefix) {
  const NameParts parts = SplitMethodName(methodInfo.method->name, prefix);
  // The state is checked before the event word, so a name wrong in both reports the missing state.
  if (!stateMachine.ContainsState(parts.stateName)) {
    throw Exceptions::Exception("There is no state " + parts.stateName + "\n" +
                                "Please make sure you are using right method name convention:" + "\n" +
                                conventionExample);
  }
  State& state = stateMachine.GetState(parts.stateName);
  const std::string listName = ToLower(parts.eventWord);
  for (const State::CallbackList& list : State::CallbackLists()) {
    if (list.name == listName) return {methodInfo, list.list, &state};
  }
  throw Exceptions::Exception("Not supported event " + parts.eventWord);
}

// True once GetTypesInfo has been called for the class with either kind, even if resolving failed
// part way.
bool SubscribeToStateAttribute::IsHasInfoCache(const StateMethodTable& type) {
  return TypesInfo().contains(std::type_index(*type.type));
}

// Looks up with find, since operator[] would insert an entry and make the other overload return
// true.
bool SubscribeToStateAttribute::IsHasInfoCache(StateMethodKind kind, const StateMethodTable& type) {
  const auto found = TypesInfo().find(std::type_index(*type.type));
  return found != TypesInfo().end() && found->second.contains(kind);
}

// Callbacks already added to states stay there; only the bindings are dropped, and the next
// request resolves the names again.
void SubscribeToStateAttribute::ClearInfoCache() { TypesInfo().clear(); }

}  // namespace Orvane::Attributes
