#pragma once
// Orvane::Exceptions — the framework's exception types. Every failure of the framework is one of
// these (or a standard exception) carrying the system's exact message text.

#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Exceptions {

/// The base of the framework's exceptions.
class Exception : public std::runtime_error {
 public:
  Exception() : std::runtime_error("") {}
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

/// A platform-dependent operation was used without the dependency that serves it. The message is
/// the lines "This method is not supported.", "Consider to add one of the following dependencies:",
/// an empty line, then each dependency on its own line.
class NotSupportedDependency : public Exception {
 public:
  explicit NotSupportedDependency(const std::vector<std::string>& dependencies);
  static std::string MessageFor(const std::vector<std::string>& dependencies);
};

/// A native-plugin hook is missing: "@orvane-ios", "@orvane-android".
class NotSupportedNativeDependency : public NotSupportedDependency {
 public:
  NotSupportedNativeDependency();
};

/// A publisher hook is missing: "@orvane", "@brenlow", "@velmora".
class NotSupportedPublisherDependency : public NotSupportedDependency {
 public:
  NotSupportedPublisherDependency();
};

/// An operation that exists but has no implementation on this platform or bridge:
/// "The method or operation is not implemented." (or the given text).
class NotImplemented : public Exception {
 public:
  NotImplemented();
  explicit NotImplemented(const std::string& message) : Exception(message) {}
};

/// An operation called when the object's state does not allow it (no value to give).
class InvalidOperation : public Exception {
 public:
  explicit InvalidOperation(const std::string& message) : Exception(message) {}
};

}  // namespace Orvane::Exceptions
