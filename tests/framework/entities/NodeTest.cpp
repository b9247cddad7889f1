// Node: lifecycle, pause propagation, the enable hook, structure, state-method subscriptions and
// the component accessors.
#include "framework/entities/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "framework/statemachines/GlobalState.h"
#include "framework/statemachines/StateMachine.h"
#include "framework/statemachines/SubscribeToStateAttribute.h"
#include "tests/framework/entities/EntityFixture.h"

namespace Orvane::Entities::test {
namespace {

using engine::Vector3;

// Counts its hooks.
class Counted : public Node {
 public:
  void OnCreate() override { ++created; }
  void OnDispose() override { ++disposed; }
  int created = 0;
  int disposed = 0;
};

class NodeTest : public EntityFixture {};

TEST_F(NodeTest, CreateAndDisposeRunOncePerChange) {
  Counted& node = Make<Counted>("Node");
  EXPECT_FALSE(node.IsCreated());
  node.Create(true);
  node.Create(true);  // already created: nothing
  EXPECT_TRUE(node.IsCreated());
  EXPECT_EQ(1, node.created);

  // Without an argument the hook runs, as the counter shows, and the object is switched off as
  // well.
  node.Dispose();
  EXPECT_FALSE(node.gameObject().activeSelf());
  EXPECT_EQ(1, node.disposed);
  node.Dispose(true);  // not created: nothing
  EXPECT_EQ(1, node.disposed);

  node.Create(false);  // activates without the hook
  EXPECT_TRUE(node.gameObject().activeSelf());
  EXPECT_EQ(1, node.created);
  node.Dispose(false);  // deactivates without the hook
  EXPECT_FALSE(node.gameObject().activeSelf());
  EXPECT_EQ(1, node.disposed);
  node.Dispose(false);  // even when not created, the quiet form deactivates again
  EXPECT_FALSE(node.IsCreated());
}

TEST_F(NodeTest, CreateResetsTheBodyVelocityOnlyWithAction) {
  Node& node = Make<Node>("Body");
  auto& body = node.gameObject().AddComponent<engine::Rigidbody>();
  body.SetVelocity(Vector3(1, 2, 3));
  // The velocity (1, 2, 3) survives the quiet create and is zeroed by the create that runs the
  // hooks. A body reused through the quiet form therefore keeps its old motion.
  node.Create(false);
  EXPECT_EQ(Vector3(1, 2, 3), node.GetVelocity());
  node.Dispose(false);
  node.Create(true);
  EXPECT_EQ(Vector3(), node.GetVelocity());
}

TEST_F(NodeTest, PauseOnceAndResumeEveryActiveDescendant) {
  Node& parent = Make<Node>("Parent");
  Node& child = MakeChild<Node>("Child", parent.gameObject());
  Node& hidden = MakeChild<Node>("Hidden", parent.gameObject());
  hidden.gameObject().SetActive(false);
  // Four units in one second are one unit per frame of 0.25 seconds, so the positions below count
  // the frames that really ran.
  parent.Sequence({parent.Move(1.0f, Vector3(4, 0, 0))});
  // Moves in local space, so the parent's own motion doesn't enter the child's numbers.
  child.Sequence({child.MoveLocal(1.0f, Vector3(0, 4, 0))});
  Run(1);

  parent.Pause();
  // Repeated to show that pauses don't add up.
  parent.Pause();
  EXPECT_TRUE(parent.IsPaused());
  EXPECT_TRUE(child.IsPaused());
  // The walk over the descendants passes by objects that are inactive.
  EXPECT_FALSE(hidden.IsPaused());
  Run(2);
  EXPECT_EQ(Vector3(1, 0, 0), parent.GetPosition());
  EXPECT_EQ(Vector3(0, 1, 0), child.GetLocalPosition());

  parent.Resume();  // one resume undoes both pauses
  EXPECT_FALSE(child.IsPaused());
  // The tween goes on from where it stopped, at 2. Had the two paused frames counted, four frames
  // would have passed and x would be 4.
  Run(1);
  EXPECT_EQ(Vector3(2, 0, 0), parent.GetPosition());
  EXPECT_EQ(Vector3(0, 2, 0), child.GetLocalPosition());
}

TEST_F(NodeTest, EnablingClearsThePausedFlag) {
  Node& node = Make<Node>("Node");
  node.Pause();
  node.Deactivate();
  // Enabling alone clears the flag, without a Resume. A pause therefore doesn't last through
  // switching the object off and on.
  node.Activate();
  EXPECT_FALSE(node.IsPaused());
}

TEST_F(NodeTest, ParentsLayersAndNames) {
  Node& parent = Make<Node>("Parent");
  Node& child = Make<Node>("Child");
  EXPECT_EQ(nullptr, child.GetParent());
  parent.SetPosition(5, 0, 0);
  child.SetParent(&parent, false);  // local values kept: it moves with the parent
  EXPECT_EQ(&parent, child.GetParent());
  EXPECT_EQ(Vector3(5, 0, 0), child.GetPosition());
  // Detaching with the world position kept turns the child's local (0, 0, 0) into (5, 0, 0).
  child.SetParent(nullptr, true);  // world kept
  EXPECT_EQ(Vector3(5, 0, 0), child.GetPosition());

  // Puts the child back under the parent, beside an inactive sibling, so the layer walk meets one
  // of each.
  child.SetParent(&parent, true);
  Node& off = MakeChild<Node>("Off", parent.gameObject());
  off.gameObject().SetActive(false);
  parent.SetLayerRecursive(8);
  EXPECT_EQ(8, child.gameObject().layer());
  EXPECT_EQ(0, off.gameObject().layer());  // inactive descendants keep theirs

  child.SetName("Renamed");
  EXPECT_EQ("Renamed", child.GetName());
}

TEST_F(NodeTest, BodyAccessors) {
  Node& node = Make<Node>("Body");
  EXPECT_EQ(Vector3(), node.GetVelocity());  // no body: zero, no failure
  EXPECT_FALSE(node.GetSimulate());
  auto& body = node.gameObject().AddComponent<engine::Rigidbody>();
  // The two-argument form sets z to 0; the Z setter below then changes that axis alone.
  node.SetVelocity(1, 2);
  EXPECT_EQ(Vector3(1, 2, 0), body.velocity());
  node.SetVelocityZ(3);
  EXPECT_EQ(Vector3(1, 2, 3), node.GetVelocity());
  node.SetAngularVelocityY(4);
  EXPECT_EQ(Vector3(0, 4, 0), body.angularVelocity());
  node.SetGravity(false);
  EXPECT_FALSE(body.useGravity());
  // Turning gravity off doesn't count as stopping the simulation.
  EXPECT_TRUE(node.GetSimulate());
  // Simulation is mapped onto isKinematic with the sense reversed: disabled means kinematic.
  node.DisableSimulations();
  EXPECT_TRUE(body.isKinematic());
  EXPECT_TRUE(node.GetKinematic());
  node.EnableSimulations();
  EXPECT_FALSE(body.isKinematic());
  // Clears both the linear and the angular velocity.
  node.ResetVelocity();
  EXPECT_EQ(Vector3(), body.velocity());
  EXPECT_EQ(Vector3(), body.angularVelocity());
  // No 2-D bodies exist.
  EXPECT_EQ(RigidbodyType2D::Dynamic, node.GetBodyType());
  // The 2-D getters answer with fixed fallbacks, Dynamic and 0, even though the object carries a
  // 3-D body.
  EXPECT_EQ(0.0f, node.GetGravityScale());
}

TEST_F(NodeTest, SizesOfSpritesAndRectangles) {
  engine::RectTransform& box = UIBox("Box", 0, 0, 40, 30);
  Node& ui = box.gameObject().AddComponent<Node>();
  EXPECT_FLOAT_EQ(40.0f, ui.GetWidth());
  ui.SetScale(2.0f);
  // The scaled getter multiplies by the scale: 30 × 2 = 60.
  EXPECT_FLOAT_EQ(60.0f, ui.GetHeightScaled());
  ui.SetSize(10, 20);
  // The size delta equals the size here because UIBox puts both anchors on one point.
  EXPECT_EQ(engine::Vector2(10, 20), box.sizeDelta());

  Node& plain = Make<Node>("Plain");
  EXPECT_EQ(0.0f, plain.GetWidth());
  auto& sprite = plain.gameObject().AddComponent<engine::SpriteRenderer>();
  engine::Sprite picture;
  picture.name = "picture";
  picture.rect = engine::Rect(0, 0, 200, 100);
  sprite.SetSprite(&picture);
  // Sprite sizes are in world units at 100 pixels each, so the 200 × 100 picture measures 2 × 1.
  EXPECT_FLOAT_EQ(2.0f, plain.GetWidth());
  EXPECT_FLOAT_EQ(1.0f, plain.GetHeight());
  // Setting one side keeps the other: the height stays at the 1 taken from the picture.
  plain.SetWidth(5);
  EXPECT_EQ(engine::Vector2(5, 1), sprite.size());
}

TEST_F(NodeTest, SetSpriteIgnoresThePlaceholderAndResizesSimpleImages) {
  engine::RectTransform& box = UIBox("Icon", 0, 0, 10, 10);
  auto& image = box.gameObject().AddComponent<engine::Image>();
  Node& node = box.gameObject().AddComponent<Node>();
  engine::Sprite placeholder;
  // Differs from the icon below in its name and in having no rectangle set. Passing it must leave
  // the image without an override.
  placeholder.name = "white-square";
  node.SetSprite(&placeholder);
  node.SetSprite(nullptr);
  EXPECT_EQ(nullptr, image.overrideSprite());

  engine::Sprite icon;
  icon.name = "icon";
  icon.rect = engine::Rect(0, 0, 64, 32);
  node.SetSprite(&icon);
  EXPECT_EQ(&icon, image.overrideSprite());
  // The rectangle takes the sprite's size in pixels, 64 × 32, without the division by 100 seen on
  // sprite renderers.
  EXPECT_EQ(engine::Vector2(64, 32), box.sizeDelta());
}

TEST_F(NodeTest, RendererSwitches) {
  Node& node = Make<Node>("Mesh");
  auto& mesh = node.gameObject().AddComponent<engine::MeshRenderer>();
  node.DisableShadow();
  EXPECT_FALSE(mesh.shadowCasting());
  // Switches the renderer off, not the object.
  node.SetVisible(false);
  EXPECT_FALSE(mesh.enabled());
  auto& trail = node.gameObject().AddComponent<engine::TrailRenderer>();
  node.DisableTrail();
  EXPECT_FALSE(trail.enabled());
  // With true, the trail also has to hold no points once it is on. An old point would draw a
  // streak from where the object was before.
  node.EnableTrail(true);
  EXPECT_TRUE(trail.enabled());
  EXPECT_EQ(0, trail.positionCount());
}

// --- State methods ----------------------------------------------------------------------------

std::vector<std::string> journal;

class Phases : public BaseGlobalStateMachine {
 public:
  class Menu : public GlobalState {};
  class Game : public GlobalState {};
  // Lists the states that ChangeState is used with below; entering Game is what runs Coin's
  // handler.
  ORVANE_STATE_CLASSES(Phases, BaseGlobalStateMachine, Menu, Game)
  explicit Phases(StateMachineKey key) : BaseGlobalStateMachine(key) {}
};

class Screens : public BaseUIStateMachine {
 public:
  explicit Screens(StateMachineKey key) : BaseUIStateMachine(key, {}) {}
};

class Coin : public Node {
  // Private, yet usable in the table: the macro below expands inside the class and so may name it.
  void GlobalStateGameEnter() { journal.push_back(GetName() + " enters Game"); }

 public:
  ORVANE_ENTITY_STATE_METHODS(Coin, Node, ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter))
};
class GoldCoin : public Coin {};  // inherits Coin's table

// Has no state methods of its own, so whatever the test hears through a bag must come from its
// children.
class Bag : public Node {};

class Subscriptions : public EntityFixture {
 protected:
  void SetUp() override { journal.clear(); }
  // The cache is static and outlives the test, so it is emptied to keep one test's entries from
  // reaching the next.
  void TearDown() override { Attributes::SubscribeToStateAttribute::ClearInfoCache(); }
  std::unique_ptr<Phases> phases = CreateStateMachine<Phases>();
  std::unique_ptr<Screens> screens = CreateStateMachine<Screens>();
};

TEST_F(Subscriptions, SubscribeThroughABaseBindsTheEntitysOwnMethods) {
  Bag& bag = Make<Bag>("Bag");
  MakeChild<Coin>("Coin", bag.gameObject());
  // Switched off before the subscription and never switched on again, yet its handler still has to
  // run.
  MakeChild<GoldCoin>("Gold", bag.gameObject()).gameObject().SetActive(false);
  bag.SubscribeChildren();  // inactive descendants too, the bag itself has nothing to bind
  phases->ChangeState<Phases::Game>();
  EXPECT_EQ((std::vector<std::string>{"Coin enters Game", "Gold enters Game"}), journal);

  journal.clear();
  // Leaves Game first, so that the later change enters it anew. Going to Menu writes nothing, as
  // Coin has a handler for Game alone.
  phases->ChangeState<Phases::Menu>();
  // Comes between the two changes. Without it the second entry into Game would fill the journal
  // again.
  bag.UnsubscribeChildren();
  phases->ChangeState<Phases::Game>();
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace Orvane::Entities::test
