#pragma once
// Orvane::Managers::DependenciesManager — the guard every platform-dependent framework operation
// calls first with the hook it is about to use and the exception type that names the missing
// dependency. It checks nothing and raises nothing: the operation then tests its hook itself and
// quietly does nothing (or returns its default) when the hook is absent.

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Managers {

class DependenciesManager : public StaticInitialization<DependenciesManager> {
 public:
  template <class TException>
  static void ValidateDependency(const void* /*action*/) {}

 private:
  friend StaticInitialization<DependenciesManager>;
  static void Initialize() {}
};

}  // namespace Orvane::Managers
