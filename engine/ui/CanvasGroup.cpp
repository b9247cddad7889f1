/*
 * Combines the opacity and input flags of nested groups, either one step at a time going down the
 * tree (Apply) or by walking up from an object (Resolve).
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

CanvasGroupState CanvasGroup::Apply(const CanvasGroupState& outer) const {
  // An ignoring group discards everything gathered above it but still applies its own values.
  const CanvasGroupState base = ignoreParentGroups_ ? CanvasGroupState{} : outer;
  return {base.alpha * alpha_, base.interactable && interactable_, base.blocksRaycasts && blocksRaycasts_};
}

CanvasGroupState CanvasGroup::Resolve(const GameObject& object) {
  // Walk up collecting the groups' product; stop above a group that ignores its parents.
  CanvasGroupState state;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (group == nullptr || !group->enabled()) continue;
      state.alpha *= group->alpha_;
      state.interactable = state.interactable && group->interactable_;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
      // Only noted here, so that the remaining groups on the same object still count whatever
      // their component order; the walk ends after the loop.
      stop = stop || group->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
