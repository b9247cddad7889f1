/*
 * Checks what Instantiate copies, from a loaded template and from a live object. The tests build
 * or load a hierarchy, copy it and follow references from the copy: those to objects inside the
 * source must lead into the copy, those to outside objects must stay as they were. Probe
 * components count their Awake and enable calls and note their value at Awake, which shows whether
 * a copy wakes after its fields are set. The last tests cover copies that must be refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "tests/engine/resources/TemplateFixture.h"

using engine::GameObject;
using engine::Transform;
using restest::Probe;
using ::testing::HasSubstr;

namespace {

using Instantiation = restest::TemplateFixture;

// `path` is relative to `parent`, with names joined by slashes as in "Body/Head". A missing child
// throws, so a wrong path ends the test with its name instead of dereferencing null.
GameObject& Child(const GameObject& parent, const char* path) {
  Transform* t = parent.transform().Find(path);
  if (t == nullptr) throw std::runtime_error(std::string("no child ") + path);
  return t->gameObject();
}

// Looks at this object alone, not its children, and also finds subclasses of Probe, in component
// order.
std::vector<Probe*> ProbesOf(const GameObject& o) {
  std::vector<Probe*> out;
  o.GetComponents(out);
  return out;
}

}  // namespace

TEST_F(Instantiation, CopiesTheHierarchyAndRemapsInternalReferences) {
  const engine::Template& t = library.Load("Prefabs/character");
  GameObject& parent = world.CreateObject("Level");
  // Two copies of one template, one under a parent and one at the top, make a reference that
  // crossed between copies visible.
  GameObject& a = engine::Instantiate(t, world, &parent.transform());
  GameObject& b = engine::Instantiate(t, world);

  EXPECT_EQ(a.transform().parent(), &parent.transform());
  EXPECT_EQ(b.transform().parent(), nullptr);
  EXPECT_EQ(a.name(), "Character");
  EXPECT_EQ(a.layer(), 8);
  for (GameObject* copy : {&a, &b}) {
    GameObject& body = Child(*copy, "Body");
    GameObject& head = Child(*copy, "Body/Head");
    const auto rootProbe = ProbesOf(*copy).at(0);
    const auto bodyProbes = ProbesOf(body);
    ASSERT_EQ(bodyProbes.size(), 2u);
    // Every reference points into this copy, not into the prototype or the other copy.
    EXPECT_EQ(rootProbe->other.get(), &head);
    EXPECT_EQ(rootProbe->peer.get(), bodyProbes[0]);
    EXPECT_EQ(bodyProbes[0]->other.get(), &head);
    EXPECT_EQ(bodyProbes[0]->peer.get(), rootProbe);
    EXPECT_EQ(bodyProbes[1]->other.get(), copy);
    EXPECT_EQ(head.GetComponent<Probe>()->peer.get(), bodyProbes[0]);
    EXPECT_FALSE(bodyProbes[1]->enabled());
    EXPECT_NEAR(head.transform().position().y, 1.5f, 1e-5f);
  }
  // The prototype is untouched and still asleep.
  EXPECT_EQ(t.root().GetComponent<Probe>()->other.get(), &Child(t.root(), "Body/Head"));
  EXPECT_EQ(t.root().GetComponent<Probe>()->awakeCount, 0);
}

TEST_F(Instantiation, AwakeSeesEveryFieldAlreadySet) {
  GameObject& copy = engine::Instantiate(library.Load("Prefabs/character"), world);
  for (Probe* p : {ProbesOf(copy)[0], ProbesOf(Child(copy, "Body"))[0], ProbesOf(Child(copy, "Body"))[1],
                   ProbesOf(Child(copy, "Body/Head"))[0]}) {
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_EQ(p->valueAtAwake, p->value);
    // Awake runs for a disabled component too, but enabling does not: the second probe of Body
    // expects counts of 1 and 0.
    EXPECT_EQ(p->enableCount, p->enabled() ? 1 : 0);
  }
}

TEST_F(Instantiation, ClonesALiveObjectKeepingOutsideReferences) {
  GameObject& outside = world.CreateObject("Outside");
  GameObject& original = world.CreateObject("Enemy");
  GameObject& gun = world.CreateObject("Gun", &original.transform());
  gun.SetLayer(4);
  gun.SetActive(false);
  gun.transform().SetLocalPosition({1, 2, 3});
  auto& enemyProbe = original.AddComponent<Probe>();
  enemyProbe.value = 5;
  enemyProbe.other = engine::ObjectRef(&gun);  // inside
  auto& gunProbe = gun.AddComponent<Probe>();
  gunProbe.other = engine::ObjectRef(&outside);  // outside
  gunProbe.peer = engine::ComponentRef<Probe>(&enemyProbe);

  GameObject& copy = engine::Instantiate(original, registry);
  EXPECT_NE(&copy, &original);
  GameObject& copyGun = Child(copy, "Gun");
  EXPECT_EQ(copyGun.layer(), 4);
  EXPECT_FALSE(copyGun.activeSelf());
  EXPECT_EQ(copyGun.transform().localPosition(), engine::Vector3(1, 2, 3));
  auto* copyProbe = copy.GetComponent<Probe>();
  EXPECT_EQ(copyProbe->value, 5);
  EXPECT_EQ(copyProbe->other.get(), &copyGun);
  auto* copyGunProbe = copyGun.GetComponent<Probe>();
  // Outside was not copied, so there is no counterpart to switch to and the reference stays on the
  // original target.
  EXPECT_EQ(copyGunProbe->other.get(), &outside);
  EXPECT_EQ(copyGunProbe->peer.get(), copyProbe);
  EXPECT_EQ(copyGunProbe->awakeCount, 0);  // the gun is inactive

  // A clone of the clone keeps working the same way, and the original is untouched.
  GameObject& second = engine::Instantiate(copy, registry);
  EXPECT_EQ(second.GetComponent<Probe>()->other.get(), &Child(second, "Gun"));
  EXPECT_EQ(enemyProbe.other.get(), &gun);
  // Seen from the copy, Outside has no path within the hierarchy, so the dump marks it and gives
  // its name.
  EXPECT_THAT(engine::DumpHierarchy(copy, registry), HasSubstr("other: \"(outside) Outside\""));
}

TEST_F(Instantiation, CloningUnderItselfCopiesTheOriginalOnly) {
  GameObject& original = world.CreateObject("Tree");
  world.CreateObject("Branch", &original.transform());
  GameObject& copy = engine::Instantiate(original, registry, &original.transform());
  // The original now has Branch and the copy, the copy just Branch. If the new object were
  // attached before the children are walked, the walk could meet the copy itself.
  EXPECT_EQ(original.transform().childCount(), 2);
  EXPECT_EQ(copy.transform().parent(), &original.transform());
  EXPECT_EQ(copy.transform().childCount(), 1);
}

TEST_F(Instantiation, UnregisteredComponentsCannotBeCloned) {
  GameObject& original = world.CreateObject("Root");
  GameObject& child = world.CreateObject("Child", &original.transform());
  // Probe is registered and comes first, so the failure arises partway through the hierarchy,
  // where a partial copy could be left in the world.
  child.AddComponent<Probe>();
  child.AddComponent<restest::Stranger>();
  const std::size_t before = world.objectCount();
  try {
    engine::Instantiate(original, registry);
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot clone \"Root/Child\": its component restest::Stranger is not registered in the "
                 "ComponentRegistry");
  }
  EXPECT_EQ(world.objectCount(), before);  // nothing left behind
}

TEST_F(Instantiation, RefusesAParentOfAnotherWorld) {
  // The parent lives in this second world while the call names the fixture's world, and one
  // hierarchy cannot span two worlds.
  engine::World other;
  GameObject& elsewhere = other.CreateObject("Elsewhere");
  EXPECT_THROW(engine::Instantiate(library.Load("Prefabs/character"), world, &elsewhere.transform()), std::logic_error);
}
