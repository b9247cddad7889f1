#pragma once
// engine::LoadPhases — the load-time entry points of the application, run once each, phase by
// phase, earliest first:
//
//   SubsystemRegistration   bridges install their functions into the framework's facades
//   AfterAssembliesLoaded   process-wide objects that must exist before any scene object
//   BeforeSceneLoad         the first scene objects (the director)
//   AfterSceneLoad          everything that needs the scene: receivers, scene assembly, settings
//
// Within a phase, entry points run in the order they were added. Each layer adds its own entry
// points in one visible table (see the layers' LoadEntryPoints files); the app runs the phases.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LoadPhase { SubsystemRegistration, AfterAssembliesLoaded, BeforeSceneLoad, AfterSceneLoad };

class LoadPhases {
 public:
  /// Adds an entry point to a phase; `name` appears in errors and traces.
  void Add(LoadPhase phase, std::string name, std::function<void()> entry);
  /// Runs every entry point of one phase in order. An exception propagates, naming nothing
  /// more: the entry point's own message says what failed.
  void Run(LoadPhase phase);
  /// Runs all four phases in order.
  void RunAll();
  /// Names of a phase's entry points, in order.
  std::vector<std::string> Names(LoadPhase phase) const;

 private:
  struct Entry {
    LoadPhase phase;
    std::string name;
    std::function<void()> run;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
