// Render components from templates: their fields load, clone and dump; assets resolve by name;
// a copy of a renderer with its own material copies gets copies of its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Writes small templates as text, loads them through a library and checks that the component
// values match on the template's own root and on objects instantiated from it. The fixture joins a
// component registry, name-to-asset resolvers and the library, so a test supplies just the text
// and reads the results back through component getters. The resolvers hand out addresses of
// fixture members, which lets the tests compare asset pointers instead of names. A dump of an
// instantiated hierarchy is loaded again to prove the round trip. The last test skips templates
// and clones a live object.
class RenderTemplates : public ::testing::Test {
 protected:
  // The library member is already built when this body runs, holding the registry and the address
  // of the resolvers. The tests therefore count on it seeing entries that are added after its
  // construction, and on these entries being in place before the first LoadFromText.
  RenderTemplates() {
    RegisterRenderComponents(registry);
    assets.Install<Material>("material", [this](std::string_view name) -> Material* {
      return name == "Gold" ? &gold : name == "Glass" ? &glass : nullptr;
    });
    assets.Install<Mesh>("mesh", [this](std::string_view name) -> Mesh* {
      return name == "Coin" ? &coin : name == "Jelly" ? &jelly : nullptr;
    });
    // Two bind poses mean a renderer of this mesh has to list two bones. The jelly test lists two
    // in its good template and one in its bad one.
    jelly.SetBindposes({Matrix4x4::Identity(), Matrix4x4::Identity()});
  }
  // The globals are static and outlive the fixture, so without the reset a value set during one
  // test would still be there in the next.
  void TearDown() override { ShaderGlobals::Reset(); }

  // Declared ahead of the two materials because their initialisers dereference it. Members are
  // destroyed in reverse order, so the shader also outlives them.
  std::unique_ptr<Shader> shader = Shader::FromSource("Test", "void main() {}\n", "void main() {}\n");
  Material gold{*shader, "Gold"};
  Material glass{*shader, "Glass"};
  Mesh coin{"Coin"};
  Mesh jelly{"Jelly"};
  // Stands after the materials and meshes, so it is destroyed before them and its renderers never
  // outlive the assets they point to.
  World world;
  ComponentRegistry registry;
  AssetResolvers assets;
  TemplateLibrary library{registry, nullptr, &assets};
};

TEST_F(RenderTemplates, ACameraLoadsItsFieldsAndClonesThem) {
  const Template& t = library.LoadFromText("Prefabs/camera", R"(
components:
  - Camera:
      orthographic: true
      fieldOfView: 40
      orthographicSize: 7.5
      nearClipPlane: 0.1
      farClipPlane: 250
      clearFlags: SolidColor
      backgroundColor: "#102030"
      depth: -1
      cullingMask: 0x21
      rect: [0, 0, 0.5, 1]
      renderType: Overlay
  - Light: {color: [1, 0.9, 0.8], intensity: 1.5, shadows: true}
)");
  const GameObject& copy = Instantiate(t, world);
  // The same expectations run on the template's root first and on the copy second. A failure in
  // the first pass points at loading, a failure in the second alone points at cloning.
  for (const GameObject* root : {&t.root(), &copy}) {
    const auto* camera = root->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 250.0f);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::SolidColor);
    // The six hex digits are three bytes, so red is 0x10 / 255, about 0.063. No alpha is given in
    // the text, and it comes out as 1.
    EXPECT_EQ(camera->backgroundColor(), Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera->depth(), -1.0f);
    // The mask is written in hexadecimal in the text: 0x21 is 33, which selects layers 0 and 5.
    EXPECT_EQ(camera->cullingMask(), 0x21u);
    EXPECT_EQ(camera->rect(), Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(camera->renderType(), CameraRenderType::Overlay);
    const auto* light = root->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->color(), Color(1, 0.9f, 0.8f));
    EXPECT_FLOAT_EQ(light->intensity(), 1.5f);
    EXPECT_TRUE(light->shadows());
  }
}

TEST_F(RenderTemplates, MeshesMaterialsAndEffectsResolveCloneAndDump) {
  const Template& t = library.LoadFromText("Prefabs/coin", R"(
components:
  - MeshFilter: {mesh: Coin}
  - MeshRenderer: {materials: [Gold, Glass], shadowCasting: off, sortingOrder: 2}
children:
  - name: Sparkle
    components:
      - ParticleSystem:
          materials: [Glass]
          main: {duration: 2, loop: false, startLifetime: [0.5, 1], startSpeed: 3, maxParticles: 50, playOnAwake: false}
          emission: {rateOverTime: 0, bursts: [{count: 20}]}
          shape: {type: Sphere, radius: 0.25}
          sizeOverLifetime: {enabled: true, start: 1, end: 0}
  - name: Trail
    components:
      - TrailRenderer: {time: 0.4, startWidth: 0.2, endWidth: 0, emitting: false}
)");
  const GameObject& copy = Instantiate(t, world);
  for (const GameObject* root : {&t.root(), &copy}) {
    ASSERT_NE(root->GetComponent<MeshFilter>(), nullptr);
    // Compares addresses: the name Coin must have gone through the mesh resolver, and the clone
    // must share that mesh instead of duplicating it.
    EXPECT_EQ(root->GetComponent<MeshFilter>()->sharedMesh(), &coin);
    const auto* renderer = root->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{&gold, &glass}));
    // The bare word off in the text has to be read as a boolean false, not as a string.
    EXPECT_FALSE(renderer->shadowCasting());
    EXPECT_EQ(renderer->sortingOrder(), 2);
    const auto* particles = root->transform().Find("Sparkle")->gameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->sharedMaterial(), &glass);
    EXPECT_FALSE(particles->main.loop);
    EXPECT_FLOAT_EQ(particles->main.startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(particles->main.startLifetime.max, 1.0f);
    // A startSpeed written as the single number 3 fills both ends of the range, while
    // startLifetime gives its two ends as a list.
    EXPECT_FLOAT_EQ(particles->main.startSpeed.min, 3.0f);
    EXPECT_FLOAT_EQ(particles->main.startSpeed.max, 3.0f);
    EXPECT_EQ(particles->main.maxParticles, 50);
    // An assertion, not an expectation, because the next line indexes the first burst.
    ASSERT_EQ(particles->emission.bursts.size(), 1u);
    EXPECT_EQ(particles->emission.bursts[0].count, 20);
    EXPECT_EQ(particles->shape.type, ParticleShapeType::Sphere);
    EXPECT_TRUE(particles->sizeOverLifetime.enabled);
    const auto* trail = root->transform().Find("Trail")->gameObject().GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->time(), 0.4f);
    EXPECT_FLOAT_EQ(trail->startWidth(), 0.2f);
    EXPECT_FALSE(trail->emitting());
  }
  // The dump is taken from the instantiated copy, so it covers loading, cloning and writing in one
  // go. Asset names come out quoted although the source text has them bare.
  const std::string dump = DumpHierarchy(copy, registry);
  EXPECT_THAT(dump, HasSubstr("MeshFilter: {mesh: \"Coin\"}"));
  EXPECT_THAT(dump, HasSubstr("materials: [\"Gold\", \"Glass\"]"));
  // A range with different ends is written as a list, and one with equal ends shrinks back to a
  // single number.
  EXPECT_THAT(dump, HasSubstr("startLifetime: [0.5, 1], startSpeed: 3"));
  // Feeds the dump back in under a second name and dumps the result. Equal text shows that nothing
  // the dump writes is lost or changed by reading it again.
  const Template& reloaded = library.LoadFromText("Prefabs/coin-dump", dump);
  EXPECT_EQ(DumpHierarchy(reloaded.root(), registry), dump);
}

TEST_F(RenderTemplates, ASkinnedRenderersBonesAreItsCopysOwnObjects) {
  const Template& t = library.LoadFromText("Prefabs/jelly", R"(
children:
  - name: Body
    components:
      - SkinnedMeshRenderer: {mesh: Jelly, materials: [Gold], bones: [../Bones/Hips, ../Bones/Hips/Head], rootBone: ../Bones/Hips}
  - name: Bones
    children:
      - name: Hips
        children:
          - name: Head
)");
  // Two copies are needed: with one, bones still tied to the template or shared between copies
  // would be harder to tell from right ones.
  GameObject& a = Instantiate(t, world);
  GameObject& b = Instantiate(t, world);
  auto* skinned = b.transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  EXPECT_EQ(skinned->sharedMesh(), &jelly);
  ASSERT_EQ(skinned->bones().size(), 2u);
  // Bone paths start at the object that carries the renderer. From Body, ../Bones/Hips/Head climbs
  // to the root and goes down again, so it must end at the Head of this same copy.
  EXPECT_EQ(skinned->bones()[1], b.transform().Find("Bones/Hips/Head"));
  EXPECT_EQ(skinned->rootBone(), b.transform().Find("Bones/Hips"));
  EXPECT_NE(skinned->bones()[0], a.transform().Find("Bones/Hips"));

  try {
    // The path "." names the renderer's own object, so it resolves, and the load fails on the
    // count alone: one bone against two bind poses.
    library.LoadFromText("Prefabs/bad-jelly", "components:\n  - SkinnedMeshRenderer: {mesh: Jelly, bones: [.]}\n");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    // The message has to name the template as well as the mismatch, so that whoever wrote the
    // template can find it.
    EXPECT_THAT(e.what(), HasSubstr("Prefabs/bad-jelly"));
    EXPECT_THAT(e.what(), HasSubstr("2 bind poses, and 1 bones are listed"));
  }
}

TEST_F(RenderTemplates, ACopyOfARendererWithItsOwnMaterialsGetsItsOwnCopies) {
  GameObject& original = world.CreateObject("Original");
  auto& renderer = original.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterials({&gold, &glass});
  Material* own = renderer.material();  // every slot becomes the original's own copy
  ASSERT_NE(own, &gold);

  // This overload clones a live object instead of a template, using the registry to handle its
  // components.
  GameObject& copy = Instantiate(original, registry);
  const auto* copied = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->sharedMaterials().size(), 2u);
  // Both slots are compared with the original's current materials, not with gold and glass, since
  // those were already replaced by the call to material().
  EXPECT_NE(copied->sharedMaterials()[0], own);
  EXPECT_NE(copied->sharedMaterials()[1], renderer.sharedMaterials()[1]);
  // The names are copied into strings now because own and renderer must not be touched after the
  // original is destroyed.
  const std::string first = own->name();
  const std::string second = renderer.sharedMaterials()[1]->name();
  world.DestroyImmediate(original);
  // Still readable once the original and its copies are gone (the sanitizer would catch a
  // dangling slot).
  EXPECT_EQ(copied->sharedMaterials()[0]->name(), first);
  EXPECT_EQ(copied->sharedMaterials()[1]->name(), second);
}

}  // namespace
}  // namespace engine
