/*
 * Builds the fixed message texts of the framework's exceptions; the two specialised dependency
 * types just pass their own lists to the shared constructor.
 */
#include "framework/kernel/Exceptions.h"

namespace Orvane::Exceptions {

std::string NotSupportedDependency::MessageFor(const std::vector<std::string>& dependencies) {
  // Joined with the platform's line separator, which is "\n" on every platform we build for.
  std::string message = "This method is not supported.\nConsider to add one of the following dependencies:\n";
  // Each name brings its own leading newline, and the first one follows the heading's trailing
  // newline, which leaves the blank line between them.
  for (const std::string& dependency : dependencies) message += "\n" + dependency;
  return message;
}

NotSupportedDependency::NotSupportedDependency(const std::vector<std::string>& dependencies)
    : Exception(MessageFor(dependencies)) {}

NotSupportedNativeDependency::NotSupportedNativeDependency()
    : NotSupportedDependency({"@orvane-ios", "@orvane-android"}) {}

NotSupportedPublisherDependency::NotSupportedPublisherDependency()
    : NotSupportedDependency({"@orvane", "@brenlow", "@velmora"}) {}

NotImplemented::NotImplemented() : Exception("The method or operation is not implemented.") {}

}  // namespace Orvane::Exceptions
