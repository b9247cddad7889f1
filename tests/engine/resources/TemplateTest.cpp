/*
 * Checks how YAML becomes a Template, from the test data files and from text given in place.
 * Loading builds a sleeping prototype hierarchy, fills its components, resolves references and
 * keeps the result in the library by path; Instantiate then copies that prototype into the world.
 * Tests look at the prototype for what loading alone does and at a copy for waking and live
 * references. Expected values for Prefabs and Cycles mirror the data files, so both have to change
 * together. The rest covers caching, exact error messages and a dump that can be loaded again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "tests/engine/resources/TempContent.h"
#include "tests/engine/resources/TemplateFixture.h"

using engine::GameObject;
using engine::ResourceError;
using engine::Template;
using engine::Transform;
using engine::Vector3;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using Templates = restest::TemplateFixture;

// Euler angles are recomputed from a rotation when read, so exact equality could fail on rounding;
// 1e-4 absorbs that.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A missing child throws instead of returning null, since the callers use the reference at once.
GameObject& Child(const GameObject& parent, const char* path) {
  Transform* t = parent.transform().Find(path);
  if (t == nullptr) throw std::runtime_error(std::string("no child ") + path);
  return t->gameObject();
}

}  // namespace

TEST_F(Templates, LoadsEveryFieldKind) {
  restest::Material gold{"Gold"};
  // This has to come before Load, which asks the resolver as it reads the field. The lambda refers
  // to `gold`, so `gold` must outlive every load that may call it.
  assets.Install<restest::Material>("material", [&](std::string_view name) {
    return name == "Gold" ? &gold : nullptr;
  });
  const Template& t = library.Load("Prefabs/everything");
  // file() has the extension that the path given to Load leaves out.
  EXPECT_EQ(t.file(), "Prefabs/everything.yaml");
  GameObject& o = engine::Instantiate(t, world);

  EXPECT_EQ(o.name(), "Everything");
  EXPECT_EQ(o.layer(), engine::Layers::NameToLayer("Water"));
  ExpectNear(o.transform().localPosition(), {1, 2, 3});
  ExpectNear(o.transform().localEulerAngles(), {0, 90, 0});
  ExpectNear(o.transform().localScale(), {2, 2, 2});

  const auto* e = o.GetComponent<restest::Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->i, -42);
  EXPECT_EQ(e->small, 255);
  // This is 2^47 - 1, far beyond what a 32-bit int could hold.
  EXPECT_EQ(e->big, 0x7FFFFFFFFFFFll);
  EXPECT_EQ(e->f, 1.5f);
  EXPECT_EQ(e->d, -2250.0);
  EXPECT_TRUE(e->b);
  EXPECT_EQ(e->s, "hello: world");
  EXPECT_EQ(e->shape, restest::Shape::Sphere);
  EXPECT_EQ(e->v2, engine::Vector2(1, 2));
  EXPECT_EQ(e->v3, Vector3(1, 2, 3));
  EXPECT_EQ(e->v4, engine::Vector4(1, 2, 3, 4));
  EXPECT_EQ(e->color, engine::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  ExpectNear(e->q.EulerAngles(), {0, 90, 0});
  EXPECT_EQ(e->list, (std::vector<float>{0.5f, 1.0f, 1.5f}));
  EXPECT_EQ(e->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(e->flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(e->style.color, engine::Color::Blue());
  EXPECT_EQ(e->style.width, 3.0f);
  EXPECT_EQ(e->style.steps, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(e->styles.size(), 2u);
  EXPECT_EQ(e->styles[0].width, 4.0f);
  EXPECT_EQ(e->styles[1].color, engine::Color(1, 0, 0, 0.5f));

  GameObject& child = Child(o, "Child");
  EXPECT_FALSE(child.activeSelf());
  EXPECT_EQ(child.layer(), 3);
  // These are checked on the copy, so they must lead to `o` and its child, not to the prototype's
  // objects. The list keeps its repeats: the first and third entries are both `o`.
  EXPECT_EQ(e->target.get(), &child);
  ASSERT_EQ(e->targets.size(), 3u);
  EXPECT_EQ(e->targets[0].get(), &o);
  EXPECT_EQ(e->targets[1].get(), &child);
  EXPECT_EQ(e->targets[2].get(), &o);
  EXPECT_EQ(e->probe.get(), child.GetComponent<restest::Probe>());
  EXPECT_EQ(e->material.name(), "Gold");
  EXPECT_EQ(e->material.get(), &gold);

  const auto* p = child.GetComponent<restest::Probe>();
  EXPECT_EQ(p->value, 7);
  EXPECT_EQ(p->other.get(), &o);
  EXPECT_EQ(p->peer.get(), p);

  // The template reference is checked at load and loaded on first use.
  EXPECT_EQ(e->next.path(), "Prefabs/character");
  // Must run before Get(), which loads the template and puts it in the same library; afterwards
  // FindLoaded returns that very object.
  EXPECT_EQ(library.FindLoaded("Prefabs/character"), nullptr);
  EXPECT_EQ(e->next.Get().root().name(), "Character");
  EXPECT_EQ(library.FindLoaded("Prefabs/character"), &e->next.Get());
}

TEST_F(Templates, AssetNamesStayUnresolvedWithoutAResolver) {
  const Template& t = library.Load("Prefabs/everything");
  const auto* e = t.root().GetComponent<restest::Everything>();
  // With nothing installed for "material" the load still succeeds: the name is kept and the
  // pointer stays null. In the next test a resolver exists, and its null answer is an error.
  EXPECT_EQ(e->material.name(), "Gold");
  EXPECT_EQ(e->material.get(), nullptr);
}

TEST_F(Templates, AnInstalledResolverRefusesNamesItDoesNotKnow) {
  assets.Install<restest::Material>("material", [](std::string_view) -> restest::Material* { return nullptr; });
  EXPECT_THAT([&] { library.Load("Prefabs/everything"); },
              ::testing::ThrowsMessage<ResourceError>(
                  "Prefabs/everything.yaml:32: object \"Everything\", field \"Everything.material\": no material named "
                  "\"Gold\""));
}

TEST_F(Templates, ResolvesReferencesInsideTheHierarchy) {
  const Template& t = library.Load("Prefabs/character");
  const GameObject& root = t.root();
  EXPECT_FALSE(root.activeInHierarchy());  // a prototype never wakes
  const GameObject& body = Child(root, "Body");
  const GameObject& head = Child(root, "Body/Head");
  EXPECT_EQ(root.layer(), 8);  // "Ground"

  const auto* rootProbe = root.GetComponent<restest::Probe>();
  EXPECT_EQ(rootProbe->other.get(), &head);
  EXPECT_EQ(rootProbe->peer.get(), body.GetComponent<restest::Probe>());
  EXPECT_EQ(rootProbe->awakeCount, 0);

  std::vector<restest::Probe*> bodyProbes;
  body.GetComponents(bodyProbes);
  ASSERT_EQ(bodyProbes.size(), 2u);
  EXPECT_EQ(bodyProbes[0]->other.get(), &head);
  EXPECT_EQ(bodyProbes[0]->peer.get(), rootProbe);
  // GetComponents returns Probe pointers, and the cast shows that the second one was really
  // created as a SpecialProbe, whose own field loads along with those of Probe.
  auto* special = dynamic_cast<restest::SpecialProbe*>(bodyProbes[1]);
  ASSERT_NE(special, nullptr);
  EXPECT_FALSE(special->enabled());
  EXPECT_EQ(special->extra, 0.5f);
  EXPECT_EQ(special->value, 3);
  EXPECT_EQ(special->other.get(), &root);

  const auto* headProbe = head.GetComponent<restest::Probe>();
  EXPECT_EQ(headProbe->other.get(), &root);
  EXPECT_EQ(headProbe->peer.get(), bodyProbes[0]);
  ExpectNear(head.transform().localEulerAngles(), {10, 0, 0});
}

TEST_F(Templates, NestsOtherTemplatesWithOverrides) {
  GameObject& holder = engine::Instantiate(library.Load("Prefabs/Nested/holder"), world);
  ASSERT_EQ(holder.transform().childCount(), 2);
  // Children keep the order of the file. The first overrides name and position; the second keeps
  // the name from its template, is switched off and gains a child of its own.
  GameObject& hero = holder.transform().GetChild(0).gameObject();
  GameObject& second = holder.transform().GetChild(1).gameObject();
  EXPECT_EQ(hero.name(), "Hero");
  ExpectNear(hero.transform().localPosition(), {5, 0, 0});
  EXPECT_TRUE(hero.activeSelf());
  EXPECT_EQ(second.name(), "Character");
  EXPECT_FALSE(second.activeSelf());
  EXPECT_EQ(second.transform().childCount(), 2);  // Body and the added Hat
  EXPECT_EQ(second.transform().GetChild(1).gameObject().name(), "Hat");

  // The nested copies' references point into their own copy.
  const auto* heroProbe = hero.GetComponent<restest::Probe>();
  EXPECT_EQ(heroProbe->other.get(), &Child(hero, "Body/Head"));
  EXPECT_EQ(Child(second, "Body/Head").GetComponent<restest::Probe>()->other.get(), &second);
  // Awake ran in the active copy only.
  EXPECT_EQ(heroProbe->awakeCount, 1);
  EXPECT_EQ(second.GetComponent<restest::Probe>()->awakeCount, 0);
}

TEST_F(Templates, RefusesATemplateCycle) {
  // Loading a needs b, and b refers back to a while a is still being loaded. The error is placed
  // at that closing reference, so it names b.yaml although the call asked for a.
  try {
    library.Load("Cycles/a");
    FAIL() << "no error";
  } catch (const ResourceError& e) {
    EXPECT_EQ(e.file(), "Cycles/b.yaml");
    EXPECT_EQ(e.line(), 5);
    EXPECT_THAT(e.what(), HasSubstr("template cycle: Cycles/a -> Cycles/b -> Cycles/a"));
  }
  // Neither half of the cycle may stay in the library, or a later load would find an unfinished
  // template.
  EXPECT_EQ(library.FindLoaded("Cycles/a"), nullptr);
  EXPECT_EQ(library.FindLoaded("Cycles/b"), nullptr);
}

TEST_F(Templates, LoadAllGivesTheStoresOrder) {
  std::vector<std::string> paths;
  for (const Template* t : library.LoadAll("Prefabs")) paths.push_back(t->path());
  // 'N' (78) sorts before 'c' (99), so the nested folder comes first. A new template under Prefabs
  // in the test data has to be added here.
  EXPECT_EQ(paths, (std::vector<std::string>{"Prefabs/Nested/holder", "Prefabs/character", "Prefabs/everything"}));
}

TEST_F(Templates, ParsesOnceAndInstantiatesWithoutTheFile) {
  restest::TempContent content;
  content.Write("Prefabs/coin.yaml", "name: Coin\ncomponents:\n  - Probe: {value: 9}\n");
  engine::ResourceStore temp(content.content());
  engine::TemplateLibrary templates(registry, &temp);
  const Template& first = templates.Load("Prefabs/coin");
  // With the file gone, the second Load can succeed from the library alone. The same address shows
  // that no new template was made, and Instantiate needs just the prototype.
  std::filesystem::remove(content.content() / "Prefabs/coin.yaml");
  EXPECT_EQ(&templates.Load("Prefabs/coin"), &first);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine::Instantiate(first, world).GetComponent<restest::Probe>()->value, 9);
}

TEST_F(Templates, FailedLoadsCacheNothing) {
  // x is no integer, so this load fails at a component field; the second load under the same path
  // then works because no entry was left behind.
  EXPECT_THROW(library.LoadFromText("Prefabs/broken", "name: X\ncomponents:\n  - Probe: {value: x}\n"), ResourceError);
  EXPECT_EQ(library.FindLoaded("Prefabs/broken"), nullptr);
  EXPECT_NO_THROW(library.LoadFromText("Prefabs/broken", "name: X\n"));
}

// Every failure names the file, the line, the object and the field, and says what was expected.
TEST_F(Templates, ErrorsNameFileLineAndField) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The texts are loaded as Prefabs/UI/button, so a root without a name is called "button" after
  // the last part of the path. Children add their names, as in "button/Arm/Hand", and a child
  // without a usable name shows as "?". Field errors give the line alone; parse errors and a
  // missing nested template also give a column counted from 1: in "  - template: Prefabs/none" the
  // value starts at column 15. The lists of registered types and known fields follow the test
  // components, so changing those changes messages here.
  const Case cases[] = {
      {"components:\n  - Everything: {v3: big}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Everything.v3\": expected a list of 3 numbers, got \"big\""},
      {"name: Button\nscale: [1, 2]\n",
       "Prefabs/UI/button.yaml:2: object \"Button\", field \"scale\": expected a list of 3 numbers, got a list of 2 "
       "items"},
      {"rotation: [0, x, 0]\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"rotation[1]\": expected a number, got \"x\""},
      {"active: maybe\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"active\": expected true or false, got \"maybe\""},
      {"layer: Lava\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"layer\": expected a layer name or an index from 0 to 31, "
       "got \"Lava\""},
      {"layer: 32\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"layer\": expected a layer name or an index from 0 to 31, "
       "got \"32\""},
      {"positon: [0, 0, 0]\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"positon\": no such key (an object has: name, template, "
       "layer, active, position, rotation, scale, transform, components, children)"},
      {"components:\n  - Probe: {value: 1, sped: 2}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Probe.sped\": no such field (known: value, other, peer)"},
      {"components:\n  - Probe: {enabled: sometimes}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Probe.enabled\": expected true or false, got "
       "\"sometimes\""},
      {"components:\n  - Nope: {}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", unknown component type \"Nope\" (registered: Probe, "
       "SpecialProbe, Everything, Doubler)"},
      {"components:\n  - Probe\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"components[0]\": expected a map of one component type "
       "to its fields (\"- Spin: {speed: 3}\"), got \"Probe\""},
      {"components: {Probe: {}}\n",
       "Prefabs/UI/button.yaml:1: object \"button\", field \"components\": expected a list of components (\"- Spin: "
       "{speed: 3}\"), got a map"},
      {"components:\n  - Everything:\n      shape: cube\n",
       "Prefabs/UI/button.yaml:3: object \"button\", field \"Everything.shape\": expected one of Box, Sphere or "
       "Capsule, got \"cube\""},
      {"components:\n  - Everything:\n      styles:\n        - {width: 1}\n        - {width: wide}\n",
       "Prefabs/UI/button.yaml:5: object \"button\", field \"Everything.styles[1].width\": expected a number, got "
       "\"wide\""},
      {"children:\n  - name: Arm\n    children:\n      - name: Hand\n        position: here\n",
       "Prefabs/UI/button.yaml:5: object \"button/Arm/Hand\", field \"position\": expected a list of 3 numbers, got "
       "\"here\""},
      {"children:\n  - position: [0, 0, 0]\n",
       "Prefabs/UI/button.yaml:2: object \"button/?\", an object needs a \"name\" (or a \"template\")"},
      {"children:\n  - name: [A]\n",
       "Prefabs/UI/button.yaml:2: object \"button/?\", field \"name\": expected a name, got a list of 1 item"},
      {"children: [1]\n", "Prefabs/UI/button.yaml:1: object \"button\", expected a map describing an object, got \"1\""},
      {"- name: A\n", "Prefabs/UI/button.yaml:1: expected a map describing an object, got a list of 1 item"},
      {"components:\n  - Probe: {other: Nope}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Probe.other\": no object at \"Nope\" (\"button\" has no "
       "child \"Nope\")"},
      {"components:\n  - Probe: {other: ../Up}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Probe.other\": \"../Up\" leads outside the template"},
      {"children:\n  - name: Arm\n    components:\n      - Everything: {probe: ..}\n",
       "Prefabs/UI/button.yaml:4: object \"button/Arm\", field \"Everything.probe\": \"..\" has no Probe component"},
      {"components:\n  - Everything: {targets: [., {a: 1}]}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Everything.targets[1]\": expected a path to an object of "
       "the template (\"../Body\"), got a map"},
      {"components:\n  - Everything: {next: Prefabs/none}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Everything.next\": no template at \"Prefabs/none\""},
      {"components:\n  - Everything: {next: ../x}\n",
       "Prefabs/UI/button.yaml:2: object \"button\", field \"Everything.next\": Resource path \"../x\" is not allowed: "
       "'..' may not leave the content folder"},
      {"children:\n  - template: Prefabs/none\n",
       "Prefabs/UI/button.yaml:2:15: No YAML resource at \"Prefabs/none\" (looked for .yaml, .yml under the content "
       "folder)"},
      {"name: [unclosed\n", "Prefabs/UI/button.yaml:2:1: flow sequence without a closing bracket"},
      {"a: 1\na: 2\n", "Prefabs/UI/button.yaml:2:1: duplicate key \"a\" (first at line 1)"},
  };
  // LoadError makes a new library for each text, so a case cannot see what an earlier one loaded.
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.text), c.message) << c.text;
}

TEST_F(Templates, DumpWritesTheTemplateFormatBack) {
  const Template& t = library.Load("Prefabs/character");
  const std::string dump = engine::DumpHierarchy(t.root(), registry);
  // The root writes its own active flag, which is true even though activeInHierarchy() is false
  // for a prototype.
  EXPECT_THAT(dump, StartsWith("name: \"Character\"\nlayer: \"Ground\"\nactive: true\n"));
  // Reference paths are relative to the object that owns the component: the root reaches
  // "Body/Head", and Body reaches the root with "..". A null reference is written as ~, and
  // enabled appears for the disabled component but not for this enabled one.
  EXPECT_THAT(dump, HasSubstr("  - Probe: {value: 1, other: \"Body/Head\", peer: \"Body\"}\n"));
  EXPECT_THAT(dump, HasSubstr("      - SpecialProbe: {enabled: false, value: 3, other: \"..\", peer: ~, extra: 0.5}\n"));
  // Loaded again, the dump gives the same hierarchy.
  const Template& again = library.LoadFromText("Prefabs/again", dump);
  // Equal text stands for an equal hierarchy, as far as the dump writes it. The path
  // "Prefabs/again" does not show because the dump carries the object's own name.
  EXPECT_EQ(engine::DumpHierarchy(again.root(), registry), dump);
}
