/*
 * Keeps the entry points of all phases in one list, in the order added, and filters it by phase on
 * each run. Nothing is marked as done, so running a phase twice calls its entry points twice.
 */
#include "engine/core/LoadPhases.h"

namespace engine {

void LoadPhases::Add(LoadPhase phase, std::string name, std::function<void()> entry) {
  entries_.push_back({phase, std::move(name), std::move(entry)});
}

void LoadPhases::Run(LoadPhase phase) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].phase == phase) entries_[i].run();
}

// An exception from an entry point leaves the loop, so the later phases do not run.
void LoadPhases::RunAll() {
  for (LoadPhase phase : {LoadPhase::SubsystemRegistration, LoadPhase::AfterAssembliesLoaded,
                          LoadPhase::BeforeSceneLoad, LoadPhase::AfterSceneLoad})
    Run(phase);
}

std::vector<std::string> LoadPhases::Names(LoadPhase phase) const {
  std::vector<std::string> names;
  for (const Entry& e : entries_)
    if (e.phase == phase) names.push_back(e.name);
  return names;
}

}  // namespace engine
