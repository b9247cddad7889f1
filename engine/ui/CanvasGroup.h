#pragma once
// engine::CanvasGroup — opacity and pointer behaviour for a whole UI subtree.
//
// The effective values of an object combine every enabled group on it and its ancestors:
// alphas multiply, interactable and blocksRaycasts are true only when true in every group. A
// group with ignoreParentGroups stops the walk: the groups above it do not count.
// Graphics under a group whose effective blocksRaycasts is false take no pointer events; an
// effective alpha of 0 still takes them (as a transparent full-screen pad relies on).
// interactable is advice for selectable controls (buttons check it); routing ignores it.

#include "engine/core/Component.h"

namespace engine {

class FieldVisitor;
class GameObject;

/// The combined values of the groups that govern an object.
struct CanvasGroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
 public:
  CanvasGroup() = default;

  float alpha() const { return alpha_; }
  /// Clamped to [0, 1].
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  /// `outer` with this group applied beneath it (ignoreParentGroups restarts from defaults).
  CanvasGroupState Apply(const CanvasGroupState& outer) const;
  /// The effective values for `object`: every enabled group on it and its ancestors.
  static CanvasGroupState Resolve(const GameObject& object);

  /// The template fields (UIComponents.cpp); AfterLoad clamps the alpha as SetAlpha does.
  static void VisitFields(FieldVisitor& visitor, CanvasGroup& group);
  static void AfterLoad(CanvasGroup& group);

 protected:
  bool ReceivesFrameCalls() const override { return false; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
