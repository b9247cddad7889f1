// Button: the entries with and without the global events, interactions, content offset, scale
// animations, the colour cross-fade, focus loss, and a real click through the headless host.
#include "framework/entities/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIComponents.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/TemplateLibrary.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/entities/ParticlesButton.h"
#include "framework/kernel/Events.h"
#include "tests/framework/entities/EntityFixture.h"

namespace Orvane::Entities::test {
namespace {

using engine::Vector3;

// Shared by the global handlers and by Probe, so one list shows the order between a button's own
// callbacks and the global events. It lives as long as the program, hence the clear in SetUp.
std::vector<std::string> heard;
void OnButtonDown() { heard.push_back("ButtonDown"); }
void OnButtonUp() { heard.push_back("ButtonUp"); }
void OnButtonClicked() { heard.push_back("ButtonClicked"); }

// Records its own callback lists.
class Probe {
 public:
  // The bindings hold `this` and are never removed, so the probe has to stay alive for as long as
  // the button can raise callbacks.
  explicit Probe(Button& button) {
    button.pointerDown += Bind<&Probe::Down>(this);
    button.pointerUp += Bind<&Probe::Up>(this);
    button.pointerClick += Bind<&Probe::Click>(this);
    button.pointerMove += Bind<&Probe::Move>(this);
  }
  void Down() { heard.push_back("down"); }
  void Up() { heard.push_back("up"); }
  void Click() { heard.push_back("click"); }
  // Counted and not written to `heard`, because moves come on every held frame and would upset the
  // exact lists the tests compare.
  void Move() { ++moves; }
  int moves = 0;
};

class ButtonTest : public EntityFixture {
 protected:
  void SetUp() override {
    heard.clear();
    // The global events outlive the fixture, so what is added here must be taken off in TearDown.
    // Otherwise the next test would hear each event twice.
    Events::ButtonDown += Bind<&OnButtonDown>();
    Events::ButtonUp += Bind<&OnButtonUp>();
    Events::ButtonClicked += Bind<&OnButtonClicked>();
  }
  void TearDown() override {
    // Removal passes a newly made binding, so it relies on two bindings of the same function
    // comparing equal.
    Events::ButtonDown -= Bind<&OnButtonDown>();
    Events::ButtonUp -= Bind<&OnButtonUp>();
    Events::ButtonClicked -= Bind<&OnButtonClicked>();
  }

  // A 200 × 100 button at (100, 100) with an image that takes the pointer.
  Button& MakeButton() {
    engine::RectTransform& box = UIBox("Play", 100, 100, 200, 100);
    image = &box.gameObject().AddComponent<engine::Image>();
    Button& button = box.gameObject().AddComponent<Button>();
    // The graphic whose colour the button fades. It is set by hand here, while the template test
    // at the end gets it from the template's data.
    button.targetGraphic = engine::ComponentRef<engine::Graphic>(image);
    return button;
  }
  void Press(Button& button) {
    button.OnPointerDown(data);
    button.OnPointerUp(data);
    button.OnPointerClick(data);
  }

  // A default event handed straight to the handlers, so most tests here need neither a pointer
  // position nor the event system.
  engine::PointerEventData data;
  // Null until MakeButton has run; the colour tests read the faded colour through it.
  engine::Image* image = nullptr;
};

struct EntryCase {
  const char* name;
  bool disableStaticHandlers;
  bool interactable;
  // The exact order: each callback of the button comes before the global event of the same kind.
  // An empty list means that nothing may be raised.
  std::vector<std::string> expected;
};

const EntryCase entryCases[] = {
    {"plain", false, true, {"down", "ButtonDown", "up", "ButtonUp", "click", "ButtonClicked"}},
    {"without_static_handlers", true, true, {"down", "up", "click"}},
    {"not_interactable", false, false, {}},
};

class ButtonEntries : public ButtonTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ButtonEntries, RaiseTheirCallbacksAndTheGlobalEvents) {
  const EntryCase& c = GetParam();
  Button& button = MakeButton();
  Probe probe(button);
  button.disableStaticHandlers = c.disableStaticHandlers;
  button.interactable = c.interactable;
  // Gives the press a scale animation, so the presence of its tween shows whether the press took
  // effect.
  button.buttonScale.onPointerDown = {0.5f, 1.0f};
  button.OnPointerDown(data);
  EXPECT_TRUE(button.IsActive());  // tracked even when not interactable
  // IsActive follows the pointer alone, while IsPressed also needs the button to be interactable.
  // The tween goes with the latter, so a disabled button doesn't shrink.
  EXPECT_EQ(c.interactable, button.IsPressed());
  EXPECT_EQ(c.interactable, button.GetTween(Button::buttonScaleAnimationTweenName).IsValid());
  button.OnPointerUp(data);
  button.OnPointerClick(data);
  EXPECT_FALSE(button.IsActive());
  EXPECT_EQ(c.expected, heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonEntries, ::testing::ValuesIn(entryCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ButtonTest, EnterAndExitOnlyWhileHeld) {
  Button& button = MakeButton();
  button.buttonScale.onPointerEnter = {1.2f, 0.25f};
  // The same call is made before and after the press; only the second may start the enter
  // animation.
  button.OnPointerEnter(data);
  EXPECT_FALSE(button.GetTween(Button::buttonScaleAnimationTweenName).IsValid());
  button.OnPointerDown(data);
  button.OnPointerEnter(data);
  EXPECT_TRUE(button.GetTween(Button::buttonScaleAnimationTweenName).IsValid());
}

TEST_F(ButtonTest, ContentMovesWithThePressAndBack) {
  Button& button = MakeButton();
  // The label is a child of the button, which makes it part of the content that moves.
  engine::RectTransform& label = UIBox("Label", 10, 10, 50, 20, &button.transform());
  // The press takes y from 10 to 5 and the exit puts it back to 10. If the release undid the
  // offset a second time, y would end at 15.
  button.contentOffset = Vector3(0, -5, 0);
  button.OnPointerDown(data);
  EXPECT_EQ(engine::Vector2(10, 5), label.anchoredPosition());
  button.OnPointerExit(data);  // held and leaving: back
  EXPECT_EQ(engine::Vector2(10, 10), label.anchoredPosition());
  button.OnPointerUp(data);  // already back: stays
  EXPECT_EQ(engine::Vector2(10, 10), label.anchoredPosition());
}

TEST_F(ButtonTest, ScaleAnimationsReplaceEachOther) {
  Button& button = MakeButton();
  button.buttonScale.onPointerDown = {0.5f, 1.0f};
  button.buttonScale.onPointerUp = {1.0f, 1.0f};
  button.OnPointerDown(data);
  Run(2);
  button.OnPointerUp(data);
  // The release tween takes the place of the press tween. If both were kept, two animations would
  // write the same scale.
  EXPECT_EQ(1u, button.GetTweens().size());
  // Four frames of 0.25 make the one second the release animation needs to reach scale 1.
  Run(4);
  EXPECT_EQ(Vector3(1, 1, 1), button.GetScale());
}

TEST_F(ButtonTest, ColourCrossFadesOnRealTime) {
  Button& button = MakeButton();
  button.pressedColor = engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
  button.fadeDuration = 0.5f;
  // Stops scaled time, so a fade that followed the game clock would never leave its starting
  // colour.
  world.clock().timeScale = 0.0f;
  button.OnPointerDown(data);
  Run(1);
  // One frame is 0.25 of the 0.5 seconds, half way from 1 to 0.5: 0.75. The second frame finishes
  // the fade.
  EXPECT_FLOAT_EQ(0.75f, image->color().r);
  Run(1);
  EXPECT_FLOAT_EQ(0.5f, image->color().a);
  // With no duration the colour is applied at once, so the check after the release needs no frame
  // in between.
  button.fadeDuration = 0.0f;
  button.OnPointerUp(data);
  EXPECT_FLOAT_EQ(1.0f, image->color().a);
}

TEST_F(ButtonTest, LosingFocusWhilePressedReturnsToIdle) {
  Button& button = MakeButton();
  button.pressedColor = engine::Color::Black();
  button.buttonScale.onPointerDown = {0.5f, 1.0f};
  button.OnPointerDown(data);
  Run(2);
  // Resets the press, the scale and the colour within the call itself; the checks that follow run
  // before another frame.
  world.NotifyFocus(false);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(Vector3(1, 1, 1), button.GetScale());
  EXPECT_FLOAT_EQ(1.0f, image->color().r);
  // Lets a press tween that had survived show itself: it would pull the scale towards 0.5 again.
  Run(2);
  EXPECT_EQ(Vector3(1, 1, 1), button.GetScale());
}

TEST_F(ButtonTest, InteractionsAndTheHeldMoveEveryFrame) {
  Button& button = MakeButton();
  Probe probe(button);
  button.OnPointerDown(data);
  Run(3);
  EXPECT_EQ(3, probe.moves);
  // Called while the button is still held, so the moves have to stop without a pointer-up: the
  // count stays at 3 over two more frames.
  button.DisableInteractions();
  EXPECT_FALSE(button.IsInteractable());
  Run(2);
  EXPECT_EQ(3, probe.moves);
  button.SetInteractions(true);
  EXPECT_TRUE(button.IsInteractable());
}

TEST_F(ButtonTest, ParticlesButtonScrollsItsImage) {
  engine::RectTransform& box = UIBox("Shop", 0, 0, 100, 100);
  engine::RectTransform& stripes = UIBox("Stripes", 0, 0, 100, 100, &box);
  auto& raw = stripes.gameObject().AddComponent<engine::RawImage>();
  auto& button = box.gameObject().AddComponent<ParticlesButton>();
  button.image = engine::ComponentRef<engine::RawImage>(&raw);
  button.speed = 0.5f;
  button.particleAngle = 30.0f;
  // Two frames are half a second; at speed 0.5 that scrolls the texture by 0.25 in y. The particle
  // angle ends up as the image's z rotation.
  Run(2);
  EXPECT_FLOAT_EQ(0.25f, raw.uvRect().y);
  EXPECT_NEAR(30.0f, stripes.localEulerAngles().z, 1e-3f);
}

// A real click: the headless host feeds scripted pointer events to the UI event system, which
// routes them to the button under the pointer.
TEST_F(ButtonTest, ScriptedPointerClicksARealButton) {
  Button& button = MakeButton();
  Probe probe(button);
  engine::HeadlessHost::Options options;
  // Must reach the last scripted event, which comes at frame 6.
  options.frames = 6;
  options.screenWidth = 1080;
  options.screenHeight = 1920;
  auto pointer = [](std::int64_t frame, engine::PointerEvent::Kind kind, float x, float y) {
    engine::ScriptedEvent e;
    e.frame = frame;
    e.kind = engine::ScriptedEvent::Kind::Pointer;
    e.pointer.kind = kind;
    e.pointer.position = engine::Vector2(x, y);
    return e;
  };
  // The button covers x 100 to 300 and y 100 to 200. The pointer moves between press and release,
  // but both points lie inside, so it still counts as one click.
  options.script = {pointer(2, engine::PointerEvent::Kind::Down, 150, 150),
                    pointer(4, engine::PointerEvent::Kind::Up, 160, 140),
                    // a press outside the button reaches nobody
                    pointer(5, engine::PointerEvent::Kind::Down, 900, 900),
                    pointer(6, engine::PointerEvent::Kind::Up, 900, 900)};
  engine::HeadlessHost(options).Run(world);
  // The list ends after one click, so the press at (900, 900) added nothing.
  EXPECT_EQ((std::vector<std::string>{"down", "ButtonDown", "up", "ButtonUp", "click", "ButtonClicked"}), heard);
}

}  // namespace
}  // namespace Orvane::Entities::test

namespace Orvane::Entities::test {
namespace {

// The same click on a button made from a template: a RectTransform object with an Image and the
// Button entity, cloned under the canvas as the screens' templates are.
TEST_F(ButtonTest, ScriptedPointerClicksAButtonMadeFromATemplate) {
  engine::ComponentRegistry registry;
  // The template names a UI component and an entity, so both sets are registered before its text
  // is loaded.
  engine::RegisterUIComponents(registry);
  RegisterComponents(registry);
  engine::TemplateLibrary library(registry);
  // Repeats the rectangle of MakeButton, 200 × 100 at (100, 100), so a pointer at (150, 150) hits
  // it.
  const engine::Template& prefab = library.LoadFromText("Prefabs/UI/play-button", R"(
name: Play
layer: UI
transform: {RectTransform: {anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [200, 100],
                            anchoredPosition: [100, 100]}}
components:
  - Image: {color: [1, 1, 1, 1]}
  - Orvane.Entities.Button: {targetGraphic: ., pressedColor: [0.5, 0.5, 0.5, 1]}
)");
  engine::GameObject& clone = engine::Instantiate(prefab, world, canvas);
  Button* button = clone.GetComponent<Button>();
  // ASSERT stops the test here, as the lines below dereference the pointer.
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->targetGraphic.get(), nullptr);  // the reference points at the clone's image
  EXPECT_EQ(button->targetGraphic.get(), clone.GetComponent<engine::Image>());

  engine::HeadlessHost::Options options;
  options.frames = 4;
  // The event's own `kind` is left at its default; the test relies on that being the pointer kind.
  engine::ScriptedEvent down;
  down.frame = 2;
  down.pointer = {engine::PointerEvent::Kind::Down, engine::Vector2(150, 150)};
  // Copied from the press, so the release happens at the same point and completes a click.
  engine::ScriptedEvent up = down;
  up.frame = 3;
  up.pointer.kind = engine::PointerEvent::Kind::Up;
  options.script = {down, up};
  engine::HeadlessHost(options).Run(world);
  // No probe is attached, so only the global events are heard.
  EXPECT_EQ((std::vector<std::string>{"ButtonDown", "ButtonUp", "ButtonClicked"}), heard);
}

}  // namespace
}  // namespace Orvane::Entities::test
