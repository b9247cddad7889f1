// UI objects from templates: RectTransform as a transform type and the UI components' fields,
// through loading, instantiating, cloning (into another parent), dumping and reloading.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using ::testing::HasSubstr;

namespace {

// ExpectScreen repeats these values and the rectangles worked out from them, so the two must
// change together. Panel gives both a position and an anchoredPosition with different x and y,
// which lets the checks tell which one takes effect.
constexpr const char* kScreen = R"(
name: Screen
transform: {RectTransform: {sizeDelta: [800, 600]}}
children:
  - name: Panel
    position: [7, 7, 3]
    transform: {RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [-20, -20], anchoredPosition: [0, 40], pivot: [0.5, 0.5]}}
    components:
      - CanvasGroup: {alpha: 0.5, blocksRaycasts: false}
    children:
      - name: Bar
        transform: {RectTransform: {anchorMin: [0, 1], anchorMax: [1, 1], sizeDelta: [0, 50], pivot: [0.5, 1]}}
        components:
          - Image:
              sprite: Button
              color: "#FF000080"
              raycastTarget: false
              type: Filled
              fillMethod: Horizontal
              fillOrigin: 1
              fillAmount: 0.25
              preserveAspect: true
      - name: Label
        transform: {RectTransform: {sizeDelta: [200, 30], anchoredPosition: [5, -5]}}
        components:
          - Text: {text: "Hello", fontSize: 24, alignment: MiddleCenter, fontStyle: Bold, horizontalOverflow: Overflow}
)";

// Every library made here shares one component registry and one set of asset resolvers. The tests
// load YAML text through them and check the resulting trees with ExpectScreen, or collect the
// failure text with LoadError.
class UITemplates : public ::testing::Test {
 protected:
  // Members are built before this body runs, so library already exists when the components and the
  // sprite resolver are registered. Both must be in place before a test loads a template.
  UITemplates() {
    engine::RegisterUIComponents(registry);
    button.name = "Button";
    // Any name but Button resolves to null, which the error case for the sprite "Nope" relies on.
    // The address returned is that of the fixture's own member, so the checks can compare
    // pointers.
    assets.Install<engine::Sprite>("sprite", [this](std::string_view name) -> engine::Sprite* {
      return name == "Button" ? &button : nullptr;
    });
  }

  // An empty path means the root itself, and a path such as Panel/Bar goes through
  // Transform::Find. A missing child or a transform of another type throws, which fails the test
  // with the path in the message and lets callers use the reference unchecked.
  static const RectTransform& RectOf(const GameObject& root, const char* path) {
    const engine::Transform* t = *path == '\0' ? &root.transform() : root.transform().Find(path);
    if (t == nullptr) throw std::runtime_error(std::string("no child ") + path);
    const auto* rect = dynamic_cast<const RectTransform*>(t);
    if (rect == nullptr) throw std::runtime_error(std::string(path) + " has a plain transform");
    return *rect;
  }

  // The screen as loaded, instantiated, cloned and reloaded: same types, fields and layout.
  void ExpectScreen(const GameObject& root) const {
    // The pivot is in the middle, so an 800 x 600 rectangle starts at minus half its size: -400,
    // -300.
    EXPECT_EQ(RectOf(root, "").rect(), Rect(-400, -300, 800, 600));
    const RectTransform& panel = RectOf(root, "Panel");
    EXPECT_EQ(panel.anchorMax(), Vector2(1, 1));
    EXPECT_EQ(panel.anchoredPosition(), Vector2(0, 40));
    EXPECT_FLOAT_EQ(panel.localPosition().z, 3.0f);  // position's z stays, its x and y give way
    // Stretched anchors take the parent's 800 x 600 and add the size delta of -20, giving 780 x
    // 580. The centre sits at (0, 40), so the lower-left corner is at 0 - 390 and 40 - 290.
    EXPECT_EQ(panel.rectInParent(), Rect(-390, -250, 780, 580));
    // A full-width bar hanging from the panel's top edge.
    EXPECT_EQ(RectOf(root, "Panel/Bar").rectInParent(), Rect(-390, 240, 780, 50));
    // The centre is at (5, -5) and half the size is (100, 15), which puts the corner at (-95,
    // -20).
    EXPECT_EQ(RectOf(root, "Panel/Label").rectInParent(), Rect(-95, -20, 200, 30));

    const auto* group = panel.gameObject().GetComponent<engine::CanvasGroup>();
    // A failed ASSERT returns from this helper alone: it protects the dereferences below, but the
    // calling test carries on.
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->blocksRaycasts());

    const auto* image = RectOf(root, "Panel/Bar").gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), &button);
    // The last two hex digits are alpha: 0x80 is 128, so the value is 128/255, slightly more than
    // one half.
    EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_FALSE(image->raycastTarget());
    EXPECT_EQ(image->type(), engine::ImageType::Filled);
    EXPECT_EQ(image->fillMethod(), engine::FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin(), 1);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_TRUE(image->preserveAspect());

    const auto* text = RectOf(root, "Panel/Label").gameObject().GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->fontSize(), 24);
    EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(text->fontStyle(), engine::FontStyle::Bold);
    EXPECT_EQ(text->horizontalOverflow(), engine::HorizontalWrapMode::Overflow);
  }

  // Returns the message of the ResourceError that loading the text raises, or an empty string when
  // it loads, so an unexpectedly accepted value shows up as a mismatch. Other exception types pass
  // through to the test. The library is new for each call, so cases share no loaded templates.
  std::string LoadError(const std::string& text) {
    engine::TemplateLibrary fresh(registry, nullptr, &assets);
    try {
      fresh.LoadFromText("Prefabs/UI/screen", text);
    } catch (const engine::ResourceError& e) {
      return e.what();
    }
    return "";
  }

  // The library comes last because its initializer uses registry and assets, which must be
  // constructed first; it is also destroyed before them.
  engine::World world;
  engine::ComponentRegistry registry;
  engine::AssetResolvers assets;
  engine::Sprite button;
  engine::TemplateLibrary library{registry, nullptr, &assets};
};

// Each step feeds the next: the template makes copy, copy makes second, and the dump of second is
// loaded again. A field lost at any stage therefore fails that stage's ExpectScreen and the later
// ones.
TEST_F(UITemplates, AScreenLoadsClonesDumpsAndReloadsWithItsLayout) {
  const engine::Template& t = library.LoadFromText("Prefabs/UI/screen", kScreen);
  ExpectScreen(t.root());

  GameObject& copy = engine::Instantiate(t, world);
  ExpectScreen(copy);
  GameObject& second = engine::Instantiate(copy, registry);
  ExpectScreen(second);

  // The dump writes the fields in its own order, anchoredPosition before sizeDelta, unlike the
  // source text. The substring below pins that order and the number format.
  const std::string dump = engine::DumpHierarchy(second, registry);
  EXPECT_THAT(dump, HasSubstr("transform: {RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], anchoredPosition: "
                              "[0, 40], sizeDelta: [-20, -20], pivot: [0.5, 0.5]}}"));
  EXPECT_THAT(dump, HasSubstr("sprite: \"Button\""));
  // The dump is loaded under a second name, apart from the template that t refers to.
  ExpectScreen(library.LoadFromText("Prefabs/UI/screen-dump", dump).root());
}

// Cloning only the Panel subtree under a 400 x 300 parent must keep the anchors and offsets and
// work out the rectangles afresh. Panel becomes 380 x 280 centred on (0, 40), so its corner is
// (-190, -100). Its own top edge is then at 140, and the 50 high Bar starts at 90.
TEST_F(UITemplates, AClonedPanelLaysItselfOutInItsNewParent) {
  const engine::Template& t = library.LoadFromText("Prefabs/UI/screen", kScreen);
  RectTransform& small = engine::CreateUIObject(world, "Small");
  small.SetSizeDelta({400, 300});

  GameObject& panel = engine::Instantiate(RectOf(t.root(), "Panel").gameObject(), registry, world, &small);
  const RectTransform& rect = RectOf(panel, "");
  EXPECT_EQ(rect.anchoredPosition(), Vector2(0, 40));
  EXPECT_EQ(rect.rectInParent(), Rect(-190, -100, 380, 280));
  EXPECT_EQ(RectOf(panel, "Bar").rectInParent(), Rect(-190, 90, 380, 50));
}

TEST_F(UITemplates, OtherUIComponentsLoadTheirFields) {
  // The tilde is YAML's null: it picks RectTransform as the transform type without setting any of
  // its fields.
  const engine::Template& t = library.LoadFromText("Prefabs/UI/other", R"(
transform: {RectTransform: ~}
components:
  - Canvas: {sortingOrder: 5, scaleMode: ScaleWithScreenSize, referenceResolution: [1080, 1920], matchWidthOrHeight: 2}
  - RawImage: {uvRect: [0, 0, 2, 1], color: [0, 1, 0]}
  - SpriteRenderer: {sprite: Button, flipX: true, drawMode: Sliced, size: [2, 3], sortingOrder: -1}
)");
  const auto* canvas = t.root().GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder(), 5);
  EXPECT_EQ(canvas->scaleMode(), engine::CanvasScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(canvas->referenceResolution(), Vector2(1080, 1920));
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), 1.0f);  // clamped as the setter does
  const auto* raw = t.root().GetComponent<engine::RawImage>();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->uvRect(), Rect(0, 0, 2, 1));
  EXPECT_EQ(raw->texture(), nullptr);  // no texture resolver: none
  const auto* sprite = t.root().GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite(), &button);
  EXPECT_TRUE(sprite->flipX());
  EXPECT_EQ(sprite->drawMode(), engine::SpriteDrawMode::Sliced);
  EXPECT_EQ(sprite->size(), Vector2(2, 3));
  EXPECT_EQ(sprite->sortingOrder(), -1);
}

TEST_F(UITemplates, ValuesTheSettersRefuseAreErrorsAtTheComponent) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"transform: {RectTransform: ~}\ncomponents:\n  - Image: {fillMethod: Horizontal, fillOrigin: 3}\n",
       "Prefabs/UI/screen.yaml:3: object \"screen\", field \"Image\": Image on \"screen\": fill origin 3 does not exist "
       "for its fill method (0..1)"},
      {"transform: {RectTransform: ~}\ncomponents:\n  - Text: {fontSize: 0}\n",
       "Prefabs/UI/screen.yaml:3: object \"screen\", field \"Text\": Text on \"screen\": font size 0 must be positive"},
      {"components:\n  - Image: {sprite: Nope}\n",
       "Prefabs/UI/screen.yaml:2: object \"screen\", field \"Image.sprite\": no sprite named \"Nope\""},
      {"components:\n  - Image: {type: Tiled}\n",
       "Prefabs/UI/screen.yaml:2: object \"screen\", field \"Image.type\": expected one of Simple, Sliced or Filled, "
       "got \"Tiled\""},
  };
  for (const Case& c : cases) {
    // Adds the YAML to any failure inside the loop, since the assertion's line is the same for all
    // cases.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LoadError(c.text), c.message);
  }
  // The canvas's own message, whatever its wording, at the component's line.
  EXPECT_THAT(LoadError("transform: {RectTransform: ~}\ncomponents:\n  - Canvas: {referenceResolution: [0, 1]}\n"),
              HasSubstr("Prefabs/UI/screen.yaml:3: object \"screen\", field \"Canvas\": "));
}

}  // namespace
