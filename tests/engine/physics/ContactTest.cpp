/*
 * Runs small physics scenes and checks which trigger and collision callbacks arrive, how often, in
 * what order and with what contact data. The usual course is to place bodies and zones, attach
 * recorders, advance whole frames and compare what was heard with an exact list. Recorders go on
 * before the first frame so that no enter is missed. Other tests cover layers, compound and
 * growing bodies, a collider's owner, and callbacks that remove objects or try to step the physics
 * again.
 */
#include <functional>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  // Without gravity a body moves only by the velocity a test gives it, and one placed inside a
  // trigger stays there. Tests that need something to fall switch gravity on themselves.
  ContactTest() { physics->SetGravity({}); }

  // A sphere flying along +x at 5 m/s from x = -3.
  GameObject& Flyer(const std::string& name = "ball", float z = 0.0f) {
    GameObject& ball = Sphere(name, {-3, 0, z}, 0.25f);
    Body(ball).SetVelocity({5, 0, 0});
    return ball;
  }
};

TEST_F(ContactTest, ASpherePassingThroughATriggerGivesOneEnterAndOneExit) {
  GameObject& zone = TriggerBox("zone", {0, 0, 0}, {1, 2, 2});
  GameObject& ball = Flyer();
  ContactRecorder& zoneHears = Record(zone);
  ContactRecorder& ballHears = Record(ball);
  Frames(120);  // 10 m: well through and out
  EXPECT_EQ(zoneHears.Sequence(), (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}));
  EXPECT_EQ(ballHears.Sequence(), (std::vector<std::string>{"TriggerEnter:zone", "TriggerExit:zone"}));
  // Two seconds at 5 m/s from x = -3 end at x = 7, so a ball noticeably slowed by the zone would
  // fall short of 6.
  EXPECT_GT(ball.transform().position().x, 6.0f) << "a trigger pushes nothing";
}

TEST_F(ContactTest, AThinTriggerCrossedBetweenTwoFramesIsStillSeen) {
  // 0.05 m thick; the ball moves 0.5 m per frame, in four sub-steps.
  GameObject& zone = TriggerBox("gate", {0, 0, 0}, {0.05f, 2, 2});
  // The ball overlaps the gate while its centre is within 0.025 + 0.1 = 0.125 m of it, a stretch
  // of 0.25 m. A sub-step covers 0.125 m, so at least one lands inside, though a whole frame could
  // jump over it.
  GameObject& ball = Sphere("ball", {-3, 0, 0}, 0.1f);
  Body(ball).SetVelocity({30, 0, 0});
  ContactRecorder& hears = Record(zone);
  // Twelve frames of 0.5 m take the ball from x = -3 to x = 3, clear of the gate on the far side.
  Frames(12);
  EXPECT_EQ(hears.Count("TriggerEnter"), 1);
  EXPECT_EQ(hears.Count("TriggerExit"), 1);
}

// Ways for a collider resting in a trigger to leave the physics world.
struct LeaveCase {
  const char* name;
  std::function<void(World&, GameObject&)> leave;
  bool exitAtOnce;  // heard inside the call, before any step
};

TEST_F(ContactTest, LeavingTheWorldInsideATriggerGivesOneExit) {
  const LeaveCase cases[] = {
      {"deactivate", [](World&, GameObject& o) { o.SetActive(false); }, true},
      {"disable collider", [](World&, GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }, true},
      {"disable body", [](World&, GameObject& o) { o.GetComponent<Rigidbody>()->SetEnabled(false); }, true},
      {"destroy", [](World& w, GameObject& o) { w.Destroy(o); }, false},  // at the end of the frame
  };
  int n = 0;
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own place 10 m further along z, so the zones and balls left from earlier
    // cases cannot touch this one.
    const float z = 10.0f * static_cast<float>(n++);
    GameObject& zone = TriggerBox(std::string("zone") + c.name, {0, 0, z}, {2, 2, 2});
    GameObject& ball = Sphere("ball", {0, 0, z}, 0.25f);
    ContactRecorder& hears = Record(zone);
    Frames(2);
    ASSERT_EQ(hears.Sequence(), (std::vector<std::string>{"TriggerEnter:ball"}));
    c.leave(world, ball);
    // Switching something off reports the exit inside the call itself, while Destroy only marks
    // the object and the exit follows when the frame ends.
    EXPECT_EQ(hears.Count("TriggerExit"), c.exitAtOnce ? 1 : 0);
    // More frames run even where the exit was already heard, to show that the next steps do not
    // report it a second time.
    Frames(3);
    EXPECT_EQ(hears.Sequence(), (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}));
  }
}

TEST_F(ContactTest, ComingBackIntoATriggerEntersAgain) {
  GameObject& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2});
  GameObject& ball = Sphere("ball", {0, 0, 0}, 0.25f);
  ContactRecorder& hears = Record(zone);
  Frames(1);
  // The frame between off and on lets a step run without the ball, so its return is a new contact
  // and not the old one going on.
  ball.SetActive(false);
  Frames(1);
  ball.SetActive(true);
  Frames(2);
  EXPECT_EQ(hears.Sequence(),
            (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball", "TriggerEnter:ball"}));
}

TEST_F(ContactTest, ACollisionReportsEnterStayAndExitWithItsContact) {
  physics->SetGravity({0, -9.81f, 0});
  GameObject& ground = Ground(0.0f);
  GameObject& box = Box("box", {0, 2, 0}, {1, 1, 1});
  ContactRecorder& boxHears = Record(box);
  ContactRecorder& groundHears = Record(ground);
  // The underside falls 1.5 m, which takes about 0.55 s or 33 frames, and leaves more than 50
  // frames of resting contact to produce stays.
  Frames(90);
  ASSERT_EQ(boxHears.Count("CollisionEnter"), 1);
  EXPECT_GT(boxHears.Count("CollisionStay"), 10);
  const Heard& enter = boxHears.heard.front();
  EXPECT_EQ(enter.what, "CollisionEnter");
  EXPECT_EQ(enter.other, "ground");
  EXPECT_GE(enter.points, 1u);
  EXPECT_NEAR(enter.normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
  // A fall of 1.5 m ends at about 5.4 m/s, so 4 leaves room for the step size.
  EXPECT_GT(enter.relativeVelocity.y, 4.0f) << "the ground rises towards the falling box";
  const Heard& groundEnter = groundHears.heard.front();
  EXPECT_NEAR(groundEnter.normal.y, -1.0f, 1e-3f);
  // Both sides hear of the same contact, each from its own point of view, so the normal and the
  // relative velocity change sign.
  EXPECT_NEAR(groundEnter.relativeVelocity.y, -enter.relativeVelocity.y, 1e-4f);

  // Moves the box away in one jump; the next step must notice that the contact is gone and tell
  // both sides.
  box.transform().SetPosition({0, 5, 0});
  Frames(1);
  // Sequence leaves out the stays, although more than ten of them were counted above.
  EXPECT_EQ(boxHears.Sequence(), (std::vector<std::string>{"CollisionEnter:ground", "CollisionExit:ground"}));
  EXPECT_EQ(groundHears.Sequence(), (std::vector<std::string>{"CollisionEnter:box", "CollisionExit:box"}));
}

TEST_F(ContactTest, LayersThatDoNotCollidePassThroughEachOther) {
  physics->SetGravity({0, -9.81f, 0});
  CollisionMatrix matrix;
  matrix.SetCollides(3, 8, false);
  physics->SetCollisionMatrix(matrix);
  GameObject& ground = Ground(0.0f);
  ground.SetLayer(8);
  GameObject& ghost = Box("ghost", {-2, 1, 0}, {1, 1, 1});
  ghost.SetLayer(3);
  GameObject& solid = Box("solid", {2, 1, 0}, {1, 1, 1});
  // Lies under the ghost in its path, on the layer the ghost ignores, so the fall tests triggers
  // as well as the ground.
  GameObject& zone = TriggerBox("zone", {-2, -2, 0}, {1, 1, 1});
  zone.SetLayer(8);
  ContactRecorder& ghostHears = Record(ghost);
  Frames(90);
  // Free fall for 1.5 s covers about 11 m from a height of 1, so -5 is passed easily unless
  // something stopped the ghost.
  EXPECT_LT(ghost.transform().position().y, -5.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.01f);
  EXPECT_TRUE(ghostHears.heard.empty()) << "neither collisions nor triggers between the layers";

  // A layer changed at run time takes effect at the next step.
  solid.SetLayer(3);
  // Half a second of falling is about 1.2 m, enough to take the centre from 0.5 to below the
  // ground's surface at 0.
  Frames(30);
  EXPECT_LT(solid.transform().position().y, 0.0f);
}

TEST_F(ContactTest, ChildCollidersFormOneBodyAndReportWhoTouched) {
  physics->SetGravity({0, -9.81f, 0});
  Ground(0.0f);
  GameObject& cart = Object("cart", {0, 2, 0});
  cart.AddComponent<Rigidbody>().SetMass(2.0f);
  // The position is given in world space even with a parent: 1.5 under a cart at 2 puts the part
  // 0.5 below it, which is why the cart comes to rest at 1.0 with its parts at 0.5.
  GameObject& left = Object("left", {-1, 1.5f, 0}, &cart.transform());
  left.AddComponent<BoxCollider>(Vector3{0.5f, 1, 1});
  GameObject& right = Object("right", {1, 1.5f, 0}, &cart.transform());
  right.AddComponent<BoxCollider>(Vector3{0.5f, 1, 1});
  ContactRecorder& cartHears = Record(cart);
  ContactRecorder& leftHears = Record(left);
  Frames(120);

  EXPECT_NEAR(left.transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(right.transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.01f);  // the parts hang 0.5 below it
  EXPECT_EQ(left.GetComponent<Collider>()->attachedRigidbody(), cart.GetComponent<Rigidbody>());
  int leftEnters = 0, rightEnters = 0;
  // A listener on the body hears the contacts of all its child colliders, and `self` tells which
  // of them touched. One enter is expected for each part, not one for the whole body.
  for (const Heard& h : cartHears.heard) {
    if (h.what != "CollisionEnter") continue;
    (h.self == "left" ? leftEnters : rightEnters)++;
  }
  EXPECT_EQ(leftEnters, 1);
  EXPECT_EQ(rightEnters, 1);
  ASSERT_EQ(leftHears.Count("CollisionEnter"), 1) << "a child's listener hears only its own collider";
}

TEST_F(ContactTest, ABodyThatGrowsKeepsItsContactAndRisesWithItsSize) {
  physics->SetGravity({0, -9.81f, 0});
  Ground(0.0f);
  GameObject& blob = Sphere("blob", {0, 0.5f, 0}, 0.5f);
  ContactRecorder& hears = Record(blob);
  Frames(30);
  for (int i = 1; i <= 60; ++i) {
    // The radius grows with the scale from 0.5 to 1.0, so the resting centre has to climb from 0.5
    // to 1.0 as well.
    const float s = 1.0f + static_cast<float>(i) / 60.0f;  // grows to twice its size over a second
    blob.transform().SetLocalScale({s, s, s});
    Frames(1);
  }
  Frames(30);
  EXPECT_NEAR(blob.transform().position().y, 1.0f, 0.01f);
  // The shape changes in each of the 60 frames; if a change dropped the contact, exits and fresh
  // enters would show up in this list.
  EXPECT_EQ(hears.Sequence(), (std::vector<std::string>{"CollisionEnter:ground"})) << "no exit while growing";
}

TEST_F(ContactTest, ACollidersOwnerFollowsTheHierarchy) {
  GameObject& crate = Object("crate", {0, 5, 0});
  Collider& lid = crate.AddComponent<BoxCollider>(Vector3{1, 0.1f, 1});
  EXPECT_EQ(lid.attachedRigidbody(), nullptr) << "static without a body";
  GameObject& cart = Sphere("cart", {0, 6, 0}, 0.5f);
  crate.transform().SetParent(&cart.transform());
  // The owner is looked at after a frame has run since the change of parent. Adding a body to the
  // collider's own object, further down, is expected to show without one.
  Frames(1);
  EXPECT_EQ(lid.attachedRigidbody(), &Body(cart)) << "a child of the cart now";
  crate.transform().SetParent(nullptr);
  Frames(1);
  EXPECT_EQ(lid.attachedRigidbody(), nullptr);
  crate.AddComponent<Rigidbody>();
  EXPECT_EQ(lid.attachedRigidbody(), crate.GetComponent<Rigidbody>()) << "a body on its own object takes it";
}

TEST_F(ContactTest, ABodysTriggerFollowsItAndSensesStaticGround) {
  physics->SetGravity({0, -9.81f, 0});
  Ground(0.0f);
  GameObject& runner = Sphere("runner", {0, 2, 0}, 0.5f);
  // Sits at the lowest point of the runner's sphere. With the runner at rest at 0.5 its centre is
  // at 0, so its lower half reaches into the ground.
  GameObject& foot = Object("foot", {0, 1.5f, 0}, &runner.transform());
  foot.AddComponent<SphereCollider>(0.1f).SetTrigger(true);
  ContactRecorder& hears = Record(runner);
  Frames(90);
  // The recorder is on the runner, so this also shows that a child's trigger reports to the body's
  // object. The solid sphere and the trigger each give one enter for the same ground.
  EXPECT_EQ(hears.Count("TriggerEnter", "ground"), 1);
  EXPECT_EQ(hears.Count("CollisionEnter", "ground"), 1);
  EXPECT_NEAR(runner.transform().position().y, 0.5f, 0.01f);
}

TEST_F(ContactTest, CallbacksOfOneStepComeInColliderCreationOrder) {
  GameObject& a = TriggerBox("a", {0, 0, 0}, {1, 1, 1});
  GameObject& b = TriggerBox("b", {0, 0, 3}, {1, 1, 1});
  GameObject& c = TriggerBox("c", {0, 0, 6}, {1, 1, 1});
  (void)a, (void)b, (void)c;
  // Created in reverse, so the balls' ids are larger than every zone's.
  GameObject& ball3 = Sphere("ball3", {0, 0, 6}, 0.25f);
  GameObject& ball1 = Sphere("ball1", {0, 0, 0}, 0.25f);
  GameObject& ball2 = Sphere("ball2", {0, 0, 3}, 0.25f);
  (void)ball1, (void)ball2, (void)ball3;
  // Shared by all three listeners, so the order across objects can be seen, which a separate
  // recorder on each zone would not show.
  std::vector<std::string> order;
  struct Order : Component, ContactListener {
    std::vector<std::string>* out = nullptr;
    // Writes the zone that heard it, then the ball that entered, as in "a<ball1".
    void OnTriggerEnter(Collider& other) override { out->push_back(gameObject().name() + "<" + other.gameObject().name()); }
  };
  for (GameObject* o : {&a, &b, &c}) o->AddComponent<Order>().out = &order;
  Frames(1);
  // The balls were created as 3, 1, 2, so sorting by ball would put c first. The zones have the
  // lower ids and set the order.
  EXPECT_EQ(order, (std::vector<std::string>{"a<ball1", "b<ball2", "c<ball3"}));
}

// A listener that deactivates what it touches, from inside the callback.
struct Deactivator : Component, ContactListener {
  // Runs in the middle of a step's callbacks, so the exit this causes arises while enters may
  // still be waiting to be delivered.
  void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

TEST_F(ContactTest, ACallbackThatRemovesTheOtherStillGivesExactlyOneEnterAndExit) {
  GameObject& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2});
  zone.AddComponent<Deactivator>();
  ContactRecorder& zoneHears = Record(zone);
  GameObject& ball = Sphere("ball", {0, 0, 0}, 0.25f);
  ContactRecorder& ballHears = Record(ball);
  Frames(3);
  EXPECT_FALSE(ball.activeSelf());
  // Each side must hear the enter before the exit, whichever listener ran first, and the frames
  // that follow must not repeat either.
  EXPECT_EQ(zoneHears.Sequence(), (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}));
  EXPECT_EQ(ballHears.Sequence(), (std::vector<std::string>{"TriggerEnter:zone", "TriggerExit:zone"}));
}

TEST_F(ContactTest, ComponentsBeingDestroyedHearNothing) {
  // Writes what it hears to storage that outlives it.
  struct Outliving : Component, ContactListener {
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& other) override { out->push_back("enter:" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { out->push_back("exit:" + other.gameObject().name()); }
  };
  GameObject& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2});
  ContactRecorder& hears = Record(zone);
  GameObject& ball = Sphere("ball", {0, 0, 0}, 0.25f);
  std::vector<std::string> ballHeard;
  ball.AddComponent<Outliving>().out = &ballHeard;
  Frames(1);
  world.Destroy(ball);  // marked now, destroyed at the end of the next frame
  Frames(1);
  EXPECT_EQ(ballHeard, (std::vector<std::string>{"enter:zone"})) << "it was already on the way out";
  // The zone's listener lives on, so it still gets its exit although the destroyed ball hears
  // nothing of the same event.
  EXPECT_EQ(hears.Sequence(), (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}));
}

TEST_F(ContactTest, StepCannotBeCalledFromACallback) {
  // Catches the error inside the callback and keeps only a flag, so that no exception passes
  // through the step that is still running.
  struct Stepper : Component, ContactListener {
    PhysicsWorld* physics = nullptr;
    bool threw = false;
    void OnTriggerEnter(Collider&) override {
      try {
        physics->Step(1.0f / 60);
      } catch (const std::logic_error&) {
        threw = true;
      }
    }
  };
  GameObject& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2});
  Stepper& stepper = zone.AddComponent<Stepper>();
  // Has to be set before the first frame, because the ball starts inside the zone and the callback
  // uses the pointer at once.
  stepper.physics = physics.get();
  Sphere("ball", {0, 0, 0}, 0.25f);
  Frames(1);
  EXPECT_TRUE(stepper.threw);
}

}  // namespace
}  // namespace physics_test
