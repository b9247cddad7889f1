// The soft body: bone pairing by "Ref." names, the pause and ramp after a reset, the lag behind
// a moving reference bone within the travel limit, and a soft bone without a partner left alone.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/JellyBoneController.h"

namespace Orvane::Application {
namespace {

using engine::Vector3;

// Body
//   Bones: Hips -> Spine, Tail (no partner)
//   Ref.Bones: Ref.Hips -> Ref.Spine, and a second Ref.Spine further on (never chosen)
class SoftBody : public ::testing::Test {
 protected:
  SoftBody() {
    engine::Random::Seed(7);
    body = &world.CreateObject("Body");
    engine::GameObject& bones = world.CreateObject("Bones", &body->transform());
    hips = &world.CreateObject("Hips", &bones.transform()).transform();
    spine = &world.CreateObject("Spine", hips).transform();
    tail = &world.CreateObject("Tail", hips).transform();
    engine::GameObject& refs = world.CreateObject("Ref.Bones", &body->transform());
    refHips = &world.CreateObject("Ref.Hips", &refs.transform()).transform();
    refSpine = &world.CreateObject("Ref.Spine", refHips).transform();
    world.CreateObject("Ref.Spine", &refs.transform());
    hips->SetLocalPosition({0, 0.3f, 0});
    spine->SetLocalPosition({0, 0.2f, 0});
    tail->SetLocalPosition({0, 0, -0.3f});
    refHips->SetLocalPosition({0, 0.35f, 0});
    refSpine->SetLocalPosition({0, 0.15f, 0});
    refSpine->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
    jelly = &body->AddComponent<JellyBoneController>();
    jelly->animBonesRoot = engine::ObjectRef(&refs);
    jelly->physBonesRoot = engine::ObjectRef(&bones);
    jelly->GrabBones();
  }

  engine::World world;
  engine::GameObject* body = nullptr;
  engine::Transform *hips, *spine, *tail, *refHips, *refSpine;
  JellyBoneController* jelly = nullptr;
};

TEST_F(SoftBody, BonesPairWithTheFirstReferenceOfTheirNameDepthFirst) {
  ASSERT_EQ(jelly->bones.size(), 4u);  // Bones, Hips, Spine, Tail
  const std::string names[] = {"Bones", "Hips", "Spine", "Tail"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(jelly->bones[i].controlledTransform->gameObject().name(), names[i]);
  EXPECT_EQ(jelly->bones[0].boundTransform->gameObject().name(), "Ref.Bones");
  EXPECT_EQ(jelly->bones[1].boundTransform, refHips);
  EXPECT_EQ(jelly->bones[2].boundTransform, refSpine) << "the first Ref.Spine, under Ref.Hips";
  EXPECT_EQ(jelly->bones[3].boundTransform, nullptr);
}

TEST_F(SoftBody, AfterAResetTheFirstFrameCopiesTheReferenceAndTheWobbleRampsIn) {
  jelly->OnReset();
  jelly->Step();
  EXPECT_EQ(spine->position(), refSpine->position());
  EXPECT_LT(engine::Quaternion::Angle(spine->rotation(), refSpine->rotation()), 0.01f);
  EXPECT_EQ(jelly->bones[2].velosity, Vector3::Zero());
  EXPECT_FLOAT_EQ(jelly->randomForceDamping, 0.1f) << "the paused frame does not ramp";
  for (int frame = 1; frame <= 18; ++frame) {
    jelly->Step();
    EXPECT_NEAR(jelly->randomForceDamping, std::min(1.0f, 0.1f + 0.05f * static_cast<float>(frame)), 1e-5f) << frame;
  }
  EXPECT_FLOAT_EQ(jelly->randomForceDamping, 1.0f);
  EXPECT_LT(jelly->puaseDuration, 0) << "it keeps counting down";
}

TEST_F(SoftBody, ASoftBoneLagsBehindAMovingReferenceWithinTheTravelLimit) {
  jelly->OnReset();
  jelly->Step();
  for (int i = 0; i < 20; ++i) jelly->Step();
  // The reference jumps a metre to the side: the soft bone trails it, never farther than the limit.
  refHips->SetLocalPosition({1.0f, 0.35f, 0});
  float previous = 1e9f;
  for (int i = 0; i < 60; ++i) {
    jelly->Step();
    const float gap = (hips->position() - refHips->position()).Magnitude();
    EXPECT_LE(gap, jelly->maxBoneTravel + 1e-4f) << "frame " << i;
    if (i == 0) {
      EXPECT_GT(gap, 0.1f) << "it lags";
    }
    previous = gap;
  }
  EXPECT_LT(previous, 0.12f) << "and catches up";
}

TEST_F(SoftBody, ASoftBoneWithoutAPartnerStaysWhereItIs) {
  jelly->OnReset();
  const Vector3 before = tail->localPosition();
  const engine::Quaternion turned = tail->localRotation();
  for (int i = 0; i < 30; ++i) {
    refHips->SetLocalPosition({0.01f * static_cast<float>(i), 0.35f, 0});
    jelly->Step();
  }
  // It rides along with its parent (as skinning would carry it), but is never moved itself.
  EXPECT_EQ(tail->localPosition(), before);
  EXPECT_EQ(tail->localRotation(), turned);
}

}  // namespace
}  // namespace Orvane::Application
