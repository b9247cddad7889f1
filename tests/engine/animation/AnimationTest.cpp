// The legacy Animation player: from a template, playing, looping, stopping at the end of a
// clip that plays once, and renderer colours written through the property block.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/TemplateLibrary.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Each test loads a template from text, instantiates it into the fixture's world and steps that
// world by hand. Member order matters: gem is built from *shader, and library takes registry and
// &assets, so those are declared before their users and outlive them.
class LegacyAnimation : public ::testing::Test {
 protected:
  // The body runs once the clips and the material exist, so the resolvers can hand out pointers to
  // members. Registration has to come before a test's LoadFromText, which needs to know the
  // component names used in its template.
  LegacyAnimation() {
    RegisterRenderComponents(registry);
    RegisterAnimationComponents(registry);
    // A name outside these three gives nullptr, which loading turns into the error the last test
    // expects.
    assets.Install<AnimationClip>("animation clip", [this](std::string_view name) -> AnimationClip* {
      return name == "bob" ? &bob : name == "pop" ? &pop : name == "glow" ? &glow : nullptr;
    });
    assets.Install<Material>("material", [this](std::string_view name) -> Material* { return name == "Gem" ? &gem : nullptr; });
  }
  // ShaderGlobals is reached through a static call, so its state is shared beyond the fixture and
  // is reset to keep one test from affecting the next.
  void TearDown() override { ShaderGlobals::Reset(); }

  // The step is a fixed 0.1 s and does not depend on real time, so Frames(3) is 0.3 s of playing
  // on any machine.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(0.1f);
  }

  // Over its one-second loop y goes from 0 to 1, so y equals the time within the loop.
  AnimationClip bob = ParseClip("wrap: loop\ncurves:\n  - {path: Mesh, property: localPosition, keys: [[0, [0, 0, 0]], [1, [0, 1, 0]]]}\n",
                                "Animations/bob.yaml", "bob");
  // With no wrap given the clip plays once, and its length of 0.5 s comes from its last key.
  AnimationClip pop = ParseClip("curves:\n  - {path: Mesh, property: localScale, keys: [[0, [1, 1, 1]], [0.5, [2, 2, 2]]]}\n",
                                "Animations/pop.yaml", "pop");
  // Red fades to blue over one second, so at 0.5 s both channels stand at 0.5.
  AnimationClip glow = ParseClip("wrap: loop\ncurves:\n  - {path: Mesh, property: color, name: _BaseColor, keys: [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]]}\n",
                                 "Animations/glow.yaml", "glow");
  // The declared default of _BaseColor is white, which is what the material must still report
  // after the renderer has been animated.
  std::unique_ptr<Shader> shader = Shader::FromSource("Test", "#pragma orvane property _BaseColor color 1 1 1 1\nvoid main() {}\n", "void main() {}\n");
  Material gem{*shader, "Gem"};
  World world;
  ComponentRegistry registry;
  AssetResolvers assets;
  TemplateLibrary library{registry, nullptr, &assets};
};

TEST_F(LegacyAnimation, FromATemplateItPlaysItsDefaultClipWhenEnabledAndLoops) {
  // The default clip bob is not repeated in the clips list, yet clips() counts two: bob and pop.
  const Template& t = library.LoadFromText("Prefabs/item", R"(
components:
  - Animation: {clip: bob, clips: [pop]}
children:
  - name: Mesh
)");
  GameObject& item = Instantiate(t, world);
  auto* animation = item.GetComponent<Animation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->IsPlaying("bob"));
  EXPECT_EQ(animation->clips().size(), 2u);
  Frames(15);  // 1.5 s into a one-second loop
  // 1.5 s wraps to 0.5 s, where y is 0.5; without looping it would be held at 1.
  EXPECT_NEAR(item.transform().Find("Mesh")->localPosition().y, 0.5f, 1e-4f);
  EXPECT_TRUE(animation->isPlaying());
}

TEST_F(LegacyAnimation, AClipThatPlaysOnceStopsAtItsEndHoldingTheLastFrame) {
  // No default clip is given, so Play() without a name has nothing to start and returns false.
  const Template& t = library.LoadFromText("Prefabs/item", "components:\n  - Animation: {clips: [pop], playAutomatically: false}\nchildren:\n  - name: Mesh\n");
  GameObject& item = Instantiate(t, world);
  auto& animation = *item.GetComponent<Animation>();
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_FALSE(animation.Play()) << "no default clip";
  EXPECT_FALSE(animation.Play("nope"));
  ASSERT_TRUE(animation.Play("pop"));
  // 0.3 s is short of the 0.5 s clip. The next three frames bring it to 0.6 s, past the end.
  Frames(3);
  EXPECT_TRUE(animation.isPlaying());
  Frames(3);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(item.transform().Find("Mesh")->localScale(), (Vector3{2, 2, 2}));
  // Played again, it starts from the beginning.
  ASSERT_TRUE(animation.Play("pop"));
  // No frame runs between Play and this check, so Play itself must write the clip's first pose.
  EXPECT_EQ(item.transform().Find("Mesh")->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(LegacyAnimation, StopLeavesThePoseWhereItWas) {
  const Template& t = library.LoadFromText("Prefabs/item", "components:\n  - Animation: {clip: bob}\nchildren:\n  - name: Mesh\n");
  GameObject& item = Instantiate(t, world);
  Frames(3);
  item.GetComponent<Animation>()->Stop();
  // Read after Stop: three frames put y near 0.3. The final check that y is above 0.2 rules out a
  // clip that had not moved the mesh at all, which would also leave y unchanged.
  const float y = item.transform().Find("Mesh")->localPosition().y;
  Frames(3);
  EXPECT_FLOAT_EQ(item.transform().Find("Mesh")->localPosition().y, y);
  EXPECT_GT(y, 0.2f);
}

TEST_F(LegacyAnimation, AColourCurveWritesThePropertyBlockKeepingOtherOverridesAndTheMaterial) {
  const Template& t = library.LoadFromText("Prefabs/item", R"(
components:
  - Animation: {clip: glow}
children:
  - name: Mesh
    components:
      - MeshRenderer: {materials: [Gem]}
)");
  GameObject& item = Instantiate(t, world);
  auto* renderer = item.transform().Find("Mesh")->gameObject().GetComponent<MeshRenderer>();
  MaterialPropertyBlock block;
  // The block set here holds just _Whiteness, so the _BaseColor read back later has to come from
  // the clip.
  block.SetFloat("_Whiteness", 0.5f);
  renderer->SetPropertyBlock(block);
  Frames(5);
  renderer->GetPropertyBlock(block);
  const Color c = block.GetColor("_BaseColor");
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c.b, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(block.GetFloat("_Whiteness"), 0.5f);
  // The shared material keeps its white default and is still the renderer's material, so the
  // colour went to this renderer alone and no copy of the material was made.
  EXPECT_EQ(gem.GetColor("_BaseColor"), Color::White());
  EXPECT_EQ(renderer->sharedMaterial(), &gem);
}

TEST_F(LegacyAnimation, AnUnknownClipNameInATemplateIsAnErrorAtItsLine) {
  // The clip name is resolved while the template loads, so the error comes before anything is
  // instantiated.
  try {
    library.LoadFromText("Prefabs/item", "components:\n  - Animation: {clip: bobb}\n");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("Prefabs/item"));
    EXPECT_THAT(e.what(), HasSubstr("no animation clip named \"bobb\""));
  }
}

}  // namespace
}  // namespace engine
