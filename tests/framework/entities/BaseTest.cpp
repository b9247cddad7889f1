// Base: the colour and fade probes, UI positions, interpolation, flips and progress.
#include "framework/entities/Base.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "tests/framework/entities/EntityFixture.h"

namespace Orvane::Entities::test {
namespace {

using engine::Color;
using engine::Vector3;

std::unique_ptr<engine::Shader> LitShader() {
  return engine::Shader::FromSource("Lit", "#pragma orvane property _BaseColor color 1 1 1 1\nvoid main() {}\n",
                                    "void main() {}\n");
}

// Compares channel by channel with the few-ulp tolerance of EXPECT_FLOAT_EQ, so a failure names
// the channel that differs.
void ExpectColor(const Color& expected, const Color& actual) {
  EXPECT_FLOAT_EQ(expected.r, actual.r);
  EXPECT_FLOAT_EQ(expected.g, actual.g);
  EXPECT_FLOAT_EQ(expected.b, actual.b);
  EXPECT_FLOAT_EQ(expected.a, actual.a);
}

class BaseTest : public EntityFixture {
 protected:
  // Declared before the material, whose initializer dereferences it. Members are destroyed in
  // reverse order, so the shader also outlives the material.
  std::unique_ptr<engine::Shader> shader = LitShader();
  engine::Material material{*shader, "Paint"};

  // The renderer gets the fixture's material by address, so a test can compare that shared
  // material with what the entity reports.
  Base& WithMesh() {
    Base& base = Make<Base>("Mesh");
    base.gameObject().AddComponent<engine::MeshRenderer>().SetSharedMaterial(&material);
    return base;
  }
};

TEST_F(BaseTest, NothingToColourReadsOpaqueBlackAndFadeZero) {
  Base& base = Make<Base>("Empty");
  ExpectColor(Color::Black(), base.GetColor());
  // The two fallbacks are separate: the colour falls back to opaque black with alpha 1, but the
  // fade to 0, not to that colour's alpha.
  EXPECT_EQ(0.0f, base.GetFade());
  base.SetColor(Color::Red());  // no component: nothing, and no failure
  base.SetFade(0.5f);
  EXPECT_EQ(0.0f, base.GetProgress());
}

TEST_F(BaseTest, MeshRendererColourStaysOpaqueAndFadeChangesOnlyAlpha) {
  Base& base = WithMesh();
  // The alpha of 0.5 is dropped on a mesh renderer: the colour reads back with alpha 1, and a
  // lower alpha has to come from SetFade.
  base.SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
  ExpectColor(Color(0.2f, 0.4f, 0.6f, 1.0f), base.GetColor());
  EXPECT_FLOAT_EQ(1.0f, base.GetFade());

  base.SetFade(0.25f);
  ExpectColor(Color(0.2f, 0.4f, 0.6f, 0.25f), base.GetColor());
  // The renderer's own copy changed; the shared material did not.
  ExpectColor(Color::White(), material.GetColor(Base::materialColorValue));
}

TEST_F(BaseTest, ProbesFollowTheirOrders) {
  // All four components sit on one object, so each call has to choose. They are added in an order
  // that differs from the expected choices: the text mesh comes first, yet SetColor picks the
  // sprite renderer.
  Base& base = Make<Base>("Mixed");
  auto& text = base.gameObject().AddComponent<engine::TextMesh>();
  auto& sprite = base.gameObject().AddComponent<engine::SpriteRenderer>();
  auto& camera = base.gameObject().AddComponent<engine::Camera>();
  auto& group = base.gameObject().AddComponent<engine::CanvasGroup>();

  // SetColor: sprite renderer before text mesh and camera.
  base.SetColor(Color::Red());
  ExpectColor(Color::Red(), sprite.color());
  ExpectColor(Color::White(), text.color());
  // GetColor: camera before sprite renderer.
  camera.SetBackgroundColor(Color::Blue());
  ExpectColor(Color::Blue(), base.GetColor());
  // SetFade: canvas group first; GetFade: sprite renderer before canvas group.
  base.SetFade(0.5f);
  // With both components present, a fade that was written isn't the one read back: 0.5 lands on
  // the group while GetFade still reports the sprite's alpha of 1.
  EXPECT_FLOAT_EQ(0.5f, group.alpha());
  EXPECT_FLOAT_EQ(1.0f, sprite.color().a);
  EXPECT_FLOAT_EQ(1.0f, base.GetFade());
}

TEST_F(BaseTest, GraphicsKeepTheirColourWhenFaded) {
  engine::RectTransform& box = UIBox("Label", 0, 0, 10, 10);
  auto& text = box.gameObject().AddComponent<engine::Text>();
  Base& base = box.gameObject().AddComponent<Base>();
  base.SetColor(0.1f, 0.2f, 0.3f, 0.4f);
  // The fade replaces the alpha and does not multiply it: 0.4 becomes 0.9, not 0.36.
  base.SetFade(0.9f);
  ExpectColor(Color(0.1f, 0.2f, 0.3f, 0.9f), text.color());
  EXPECT_FLOAT_EQ(0.9f, base.GetFade());
}

TEST_F(BaseTest, UIPositionsAreTheAnchoredPosition) {
  engine::RectTransform& box = UIBox("Panel", 10, 20, 100, 100);
  Base& base = box.gameObject().AddComponent<Base>();
  EXPECT_EQ(Vector3(10, 20, 0), base.GetPosition());
  EXPECT_EQ(Vector3(10, 20, 0), base.GetLocalPosition());
  base.SetPosition(30, 40);
  EXPECT_EQ(engine::Vector2(30, 40), box.anchoredPosition());
  // Only x is written; y keeps the 40 from the SetPosition call above.
  base.SetLocalPositionX(5);
  EXPECT_EQ(engine::Vector2(5, 40), box.anchoredPosition());
}

TEST_F(BaseTest, PlainPositionsAreWorldAndLocal) {
  Base& parent = Make<Base>("Parent");
  parent.SetPosition(1, 0, 0);
  Base& child = MakeChild<Base>("Child", parent.gameObject());
  child.SetLocalPosition(0, 2, 3);
  EXPECT_EQ(Vector3(1, 2, 3), child.GetPosition());
  // Writes the world z and leaves x and y. The parent stands at z = 0, so the child's local z
  // becomes 5 as well.
  child.SetPositionZ(5);
  EXPECT_EQ(Vector3(0, 2, 5), child.GetLocalPosition());
  child.SetScale(2.0f);
  // The two-argument form leaves z at 1, while the single value above scales all three axes. The
  // lossy scale is therefore 3 × 2, 3 × 2 and 1 × 2.
  parent.SetScale(3, 3);
  EXPECT_EQ(Vector3(6, 6, 2), child.GetLossyScale());
}

struct RotationCase {
  const char* name;
  float from;
  float to;
  // Values outside 0 to 1 are clamped: 2.0 ends exactly at `to`, and -1.0 stays at `from`.
  float factor;
  // Takes the shorter arc. From 350 to 10 that is +20 degrees, so a factor of 0.25 gives 355 and
  // 0.5 gives 360, which is written as 0.
  float world;  // LerpRotation result
  // Interpolates the bare numbers, going the long way round when zero lies between them: 350 + (10
  // - 350) × 0.25 = 265.
  float local;  // LerpLocalRotation result
};

// Z angles as the transform reports them, in [0, 360).
const RotationCase rotationCases[] = {
    {"across zero, half way", 350, 10, 0.5f, 0, 180},
    {"across zero, a quarter", 350, 10, 0.25f, 355, 265},
    {"the other way across zero", 10, 350, 0.5f, 0, 180},
    {"no crossing", 90, 180, 0.5f, 135, 135},
    {"factor clamped above one", 350, 10, 2.0f, 10, 10},
    {"factor clamped below zero", 350, 10, -1.0f, 350, 350},
};

class LerpRotation : public EntityFixture, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(LerpRotation, WorldTakesTheShortWayLocalThePlainNumbers) {
  const RotationCase& c = GetParam();
  Base& global = Make<Base>("World");
  global.SetRotation(0, 0, c.from);
  global.LerpRotation(Vector3(0, 0, c.to), c.factor);
  // A result on the seam may come back just under 360 through rounding. It is folded to 0 here, or
  // the comparison would be off by a full turn. The local check needs no fold because its expected
  // values stay clear of the seam.
  EXPECT_NEAR(c.world, global.GetRotationZ() >= 359.999f ? 0.0f : global.GetRotationZ(), 1e-3f);

  Base& local = Make<Base>("Local");
  local.SetLocalRotation(0, 0, c.from);
  local.LerpLocalRotation(Vector3(0, 0, c.to), c.factor);
  EXPECT_NEAR(c.local, local.GetLocalRotationZ(), 1e-3f);

  // The per-axis forms agree with the vector forms.
  Base& axis = Make<Base>("Axis");
  axis.SetRotation(0, 0, c.from);
  axis.LerpRotationZ(c.to, c.factor);
  EXPECT_NEAR(global.GetRotationZ(), axis.GetRotationZ(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LerpRotation, ::testing::ValuesIn(rotationCases),
                         [](const auto& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "across zero, half way" becomes "across_zero__half_way".
                           // The names must also stay distinct after the replacement.
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST_F(BaseTest, LerpPositionMovesByTheFactorAndPerAxis) {
  Base& base = Make<Base>("Mover");
  base.LerpPosition(Vector3(10, 20, 30), 0.5f);
  EXPECT_EQ(Vector3(5, 10, 15), base.GetPosition());
  // One factor per axis: y goes the whole way from 10 to 20. The x and z targets equal the current
  // values, so their factors have no visible effect.
  base.LerpPosition(5, 20, 15, Vector3(0, 1, 0.5f));
  EXPECT_EQ(Vector3(5, 20, 15), base.GetPosition());
  base.LerpLocalPosition(0, 0, engine::Vector2(1, 0));  // z untouched
  EXPECT_EQ(Vector3(0, 20, 15), base.GetLocalPosition());
  // A new object has scale 1, so half way to 3 is 2.
  base.LerpScale(Vector3(3, 3, 3), 0.5f);
  EXPECT_EQ(Vector3(2, 2, 2), base.GetScale());
}

TEST_F(BaseTest, FlipsActOnTheSpriteRenderer) {
  Base& base = Make<Base>("Sprite");
  base.SetFlip(true, false);  // no sprite renderer yet: nothing
  EXPECT_FALSE(base.IsAnyAxesFlipped());
  auto& sprite = base.gameObject().AddComponent<engine::SpriteRenderer>();
  base.SetFlip(true, false);
  EXPECT_TRUE(sprite.flipX());
  EXPECT_TRUE(base.IsAnyAxesFlipped());
  EXPECT_FALSE(base.IsAllAxesFlipped());
  // Sets y alone. The x flip from the call before remains, and that is what makes both axes
  // flipped.
  base.SetFlipY(true);
  EXPECT_TRUE(base.IsAllAxesFlipped());
}

TEST_F(BaseTest, ProgressIsTheImageFill) {
  engine::RectTransform& box = UIBox("Bar", 0, 0, 10, 10);
  auto& image = box.gameObject().AddComponent<engine::Image>();
  Base& base = box.gameObject().AddComponent<Base>();
  // The value is kept in the image's fillAmount: the entity writes it there, and GetProgress gives
  // the same number back.
  base.SetProgress(0.3f);
  EXPECT_FLOAT_EQ(0.3f, image.fillAmount());
  EXPECT_FLOAT_EQ(0.3f, base.GetProgress());
}

}  // namespace
}  // namespace Orvane::Entities::test
