// Transform types (Transform subclasses with a field proxy) and the AfterLoad hook: loading,
// cloning, dumping and the errors around them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "tests/engine/resources/TemplateFixture.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using restest::BoxTransform;
using ::testing::HasSubstr;

namespace {

// Box gives both a position with y 9 and a height of 4, so the tests can tell which one ends up in
// the local position. Inner names the type with no fields (~) and must get the defaults, size 1 by
// 1. Plain has no transform key and must stay an engine::Transform.
constexpr const char* kBoxes = R"(
name: Root
children:
  - name: Box
    position: [1, 9, 5]
    transform: {BoxTransform: {size: [2, 3], height: 4}}
    components:
      - Probe: {value: 7}
    children:
      - name: Inner
        transform: {BoxTransform: ~}
      - name: Plain
)";

class TransformTypes : public restest::TemplateFixture {
 protected:
  // Finds the child by its path below root and throws when it is missing or has another transform
  // type, so callers can bind a reference without a null check. An uncaught exception fails the
  // running test with that message. The reference points into root's hierarchy and is valid only
  // as long as that hierarchy lives.
  static const BoxTransform& BoxOf(const GameObject& root, const char* path) {
    const Transform* t = root.transform().Find(path);
    if (t == nullptr) throw std::runtime_error(std::string("no child ") + path);
    const auto* box = dynamic_cast<const BoxTransform*>(t);
    if (box == nullptr) throw std::runtime_error(std::string(path) + " has a plain transform");
    return *box;
  }

  // The boxes template as loaded, as instantiated, as cloned live and as reloaded from a dump
  // all look the same.
  static void ExpectBoxes(const GameObject& root) {
    const BoxTransform& box = BoxOf(root, "Box");
    EXPECT_EQ(box.size(), Vector2(2, 3));
    EXPECT_FLOAT_EQ(box.area(), 6.0f);  // derived through the setter
    EXPECT_EQ(box.localPosition(), Vector3(1, 4, 5));  // height wins over position's y
    const BoxTransform& inner = BoxOf(root, "Box/Inner");
    EXPECT_EQ(inner.size(), Vector2(1, 1));
    const Transform* plain = root.transform().Find("Box/Plain");
    // A failed ASSERT returns from this helper only, not from the test that called it. It has to
    // come before the next line, because typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    ASSERT_NE(plain, nullptr);
    // typeid of the dereferenced pointer gives the dynamic type, so a BoxTransform here would fail
    // the check although it is a Transform too.
    EXPECT_EQ(typeid(*plain), typeid(Transform));
    EXPECT_EQ(typeid(root.transform()), typeid(Transform));
  }
};

TEST_F(TransformTypes, LoadCloneDumpAndReloadKeepTheTypeAndItsFields) {
  // Each stage feeds the next: text to template, template to world object, that object to a second
  // clone, the clone to a dump, the dump back to a template. A field lost at one stage therefore
  // shows in the check right after it.
  const engine::Template& t = library.LoadFromText("Prefabs/boxes", kBoxes);
  ExpectBoxes(t.root());

  GameObject& copy = engine::Instantiate(t, world);
  ExpectBoxes(copy);
  GameObject& second = engine::Instantiate(copy, registry);
  ExpectBoxes(second);

  const std::string dump = engine::DumpHierarchy(second, registry);
  // The height in the dump is read back from the local position by ReadFields, since BoxTransform
  // does not store it. The keys appear in the order VisitFields names them.
  EXPECT_THAT(dump, HasSubstr("transform: {BoxTransform: {size: [2, 3], height: 4}}"));
  const engine::Template& reloaded = library.LoadFromText("Prefabs/boxes-dump", dump);
  ExpectBoxes(reloaded.root());
}

TEST_F(TransformTypes, ANestedTemplateKeepsItsTransformAndTakesNewFields) {
  library.LoadFromText("Prefabs/box", "transform: {BoxTransform: {size: [2, 3], height: 4}}\n");
  const engine::Template& t = library.LoadFromText("Prefabs/holder", R"(
children:
  - template: Prefabs/box
    name: Wide
    transform: {BoxTransform: {size: [10, 1]}}
  - template: Prefabs/box
    name: Same
)");
  // Wide overrides only the size. An area of 10 * 1 = 10, not the nested template's 2 * 3 = 6,
  // shows that the new size went through SetSize.
  const BoxTransform& wide = BoxOf(t.root(), "Wide");
  EXPECT_EQ(wide.size(), Vector2(10, 1));
  EXPECT_FLOAT_EQ(wide.area(), 10.0f);
  EXPECT_FLOAT_EQ(wide.localPosition().y, 4.0f);  // missing keys keep the nested template's values
  // Same has no transform key, so it keeps 2 by 3, and the override on its sibling Wide must not
  // reach it.
  EXPECT_EQ(BoxOf(t.root(), "Same").size(), Vector2(2, 3));
}

TEST_F(TransformTypes, BadTransformKeysAreErrorsAtTheLine) {
  library.LoadFromText("Prefabs/plain", "name: Plain\n");
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"transform: BoxTransform\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"transform\": expected a map of one transform type to its "
       "fields (\"transform: {RectTransform: {pivot: [0, 0]}}\"), got \"BoxTransform\""},
      {"transform: {BoxTransform: {}, LinkTransform: {}}\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"transform\": expected a map of one transform type to its "
       "fields (\"transform: {RectTransform: {pivot: [0, 0]}}\"), got a map"},
      {"transform: {Nope: {}}\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"transform\": unknown transform type \"Nope\" (registered: "
       "BoxTransform, LinkTransform)"},
      {"transform:\n  BoxTransform: {sise: [1, 1]}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"BoxTransform.sise\": no such field (known: size, height)"},
      {"transform:\n  BoxTransform: {size: big}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"BoxTransform.size\": expected a list of 2 numbers, got "
       "\"big\""},
      {"transform:\n  LinkTransform: {target: ..}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"LinkTransform.target\": a transform's fields cannot refer "
       "to objects"},
      {"children:\n  - template: Prefabs/plain\n    transform: {BoxTransform: {}}\n",
       "Prefabs/UI/button.yaml:3: object \"button/Plain\", field \"transform\": the transform is a \"BoxTransform\" but "
       "template \"Prefabs/plain\" has a \"engine::Transform\" (a template's transform type cannot be changed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // LoadError's library is fresh: it needs its own copy of the nested template.
    engine::TemplateLibrary fresh(registry, &store, &assets);
    fresh.LoadFromText("Prefabs/plain", "name: Plain\n");
    std::string message;
    // Counted after the nested template is loaded, so only the failing load below can change the
    // number.
    const std::size_t before = world.objectCount();
    try {
      fresh.LoadFromText("Prefabs/UI/button", c.text);
    } catch (const engine::ResourceError& e) {
      message = e.what();
    }
    // The message stays empty when nothing is thrown, so a load that wrongly succeeds fails here.
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(world.objectCount(), before);
    // A failed load must not leave a half-built template behind under its name.
    EXPECT_EQ(fresh.FindLoaded("Prefabs/UI/button"), nullptr);
  }
}

TEST_F(TransformTypes, AnUnregisteredTransformCannotBeCloned) {
  for (const bool atRoot : {true, false}) {
    SCOPED_TRACE(atRoot ? "root" : "child");
    // The unregistered transform sits once on the root and once on a child. In the child case the
    // root itself can be cloned, so the error may come after part of the copy exists, and the
    // object count below must still be unchanged.
    GameObject& original = atRoot ? world.CreateObject("Root", nullptr, std::make_unique<restest::StrangeTransform>())
                                  : world.CreateObject("Root");
    if (!atRoot) world.CreateObject("Child", &original.transform(), std::make_unique<restest::StrangeTransform>());
    const std::size_t before = world.objectCount();
    try {
      engine::Instantiate(original, registry);
      FAIL() << "no error";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Cannot clone \"") + (atRoot ? "Root" : "Root/Child") +
                    "\": its transform restest::StrangeTransform is not registered in the ComponentRegistry");
    }
    EXPECT_EQ(world.objectCount(), before);  // nothing left behind
    // Dumping the same hierarchy does not throw: it notes the unregistered transform in a YAML
    // comment.
    EXPECT_THAT(engine::DumpHierarchy(original, registry),
                HasSubstr("# transform restest::StrangeTransform (not registered)"));
    // Removes this pass's objects so that the next pass starts without them; original dangles from
    // here on.
    world.DestroyImmediate(original);
  }
}

TEST_F(TransformTypes, RegistrationRefusesTakenNamesAndTypes) {
  EXPECT_THROW(registry.AddTransform<restest::LinkTransform>("BoxTransform"), std::logic_error);
  try {
    // The name "Box2" is free but the type is taken, so the error must name the existing
    // registration.
    registry.AddTransform<BoxTransform>("Box2");
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Transform restest::BoxTransform is already registered as \"BoxTransform\"");
  }
  // Stops the test on null, because the entry is dereferenced below. Lookup by type and by name
  // must then lead to the same entry, and the refused "Box2" must not have become a name.
  ASSERT_NE(registry.FindTransform("BoxTransform"), nullptr);
  EXPECT_EQ(registry.FindTransform(typeid(BoxTransform)), registry.FindTransform("BoxTransform"));
  EXPECT_EQ(registry.FindTransform("Box2"), nullptr);
  EXPECT_EQ(registry.FindTransform("BoxTransform")->fields, (std::vector<std::string>{"size", "height"}));
  EXPECT_EQ(registry.NameOf(typeid(BoxTransform)), "BoxTransform");
}

TEST_F(TransformTypes, AfterLoadAndAfterCopyRunOnceReferencesAreResolved) {
  // Doubler sits on the root and refers to Later, which the text declares further down, so the
  // reference can only be resolved once the children exist.
  const engine::Template& t = library.LoadFromText("Prefabs/doubler", R"(
components:
  - Doubler: {value: 21, probe: Later}
children:
  - name: Later
    components:
      - Probe: {value: 5}
)");
  const auto* loaded = t.root().GetComponent<restest::Doubler>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->twice, 42);
  EXPECT_EQ(loaded->probeValueSeen, 5);  // the forward reference was resolved first
  EXPECT_EQ(loaded->afterLoads, 1);

  GameObject& copy = engine::Instantiate(t, world);
  const auto* cloned = copy.GetComponent<restest::Doubler>();
  ASSERT_NE(cloned, nullptr);
  // Neither twice nor probeValueSeen is listed in VisitFields, so the clone can only have them
  // because AfterLoad ran on it as well: 2 * 21 = 42.
  EXPECT_EQ(cloned->twice, 42);
  EXPECT_EQ(cloned->probeValueSeen, 5);
  EXPECT_EQ(cloned->afterLoads, 1);  // afterLoads is not a field: the copy counts its own
  // AfterCopy receives the template's own component as the original. That component was loaded
  // from text and not copied, so its own pointer stays null.
  EXPECT_EQ(cloned->copiedFrom, loaded);
  EXPECT_EQ(loaded->copiedFrom, nullptr);
}

TEST_F(TransformTypes, AValueAfterLoadRefusesIsAnErrorAtTheComponent) {
  EXPECT_EQ(LoadError("children:\n  - name: Child\n    components:\n      - Doubler: {value: -1}\n"),
            "Prefabs/UI/button.yaml:4: object \"button/Child\", field \"Doubler\": value -1 is negative");
}

}  // namespace
