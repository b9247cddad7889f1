// Scene assembly and PrefabsManager: the order things are made in, the camera stack, the canvas,
// presentations by orderInParent under the canvas, "Misc" and "Auto", clearing by type, and the
// failures of instantiation.
#include "framework/scenes/ScenesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/ResourceError.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/entities/Canvas.h"
#include "framework/kernel/Events.h"
#include "framework/scenes/CameraManager.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/scenes/PrefabsManager.h"
#include "tests/framework/scenes/SceneContent.h"

namespace prefabtest {
namespace {

using Orvane::Entities::Node;
using Orvane::Managers::CameraManager;
using Orvane::Managers::CanvasManager;
using Orvane::Managers::PrefabsManager;
using Orvane::Managers::ScenesManager;
using Strings = std::vector<std::string>;

// Keeps the order of the nodes, so comparing the result with a list checks the sequence as well as
// the contents.
std::vector<std::string> NamesOf(const std::vector<Node*>& nodes) {
  std::vector<std::string> names;
  for (const Node* node : nodes) names.push_back(node->gameObject().name());
  return names;
}

// Writes the least content a scene can be assembled from: two cameras and a canvas. Tests add
// further templates, or overwrite one of these, before they start the assembly.
class ScenesTest : public PrefabFixture {
 protected:
  ScenesTest() {
    // The templates below name RigCamera, so its type must be known before they are loaded.
    // RigCamera adds the engine camera itself when it awakes.
    Orvane::Templates::AddComponentTypes(&RegisterSceneEntities);
    Write("Prefabs/Cameras/camera.main.yaml", "name: MainCamera\ncomponents:\n  - RigCamera: {}\n");
    Write("Prefabs/Cameras/camera.ui.yaml", "name: UICamera\ncomponents:\n  - RigCamera: {}\n");
    Write("Prefabs/UI/canvas.yaml", "name: Canvas\ncomponents:\n  - Orvane.Entities.Canvas: {}\n");
  }
};

TEST_F(ScenesTest, AssemblyMakesTheCamerasTheCanvasMiscAndThePresentationsInOrder) {
  Write("Prefabs/Misc/light.yaml", "name: Light\ncomponents:\n  - Prop: {}\n");
  Write("Prefabs/Misc/sky.yaml", "name: Sky\ncomponents:\n  - Prop: {}\n");
  // orderInParent 2, 0, 1 and a second 0 after the first in the store's order.
  Write("Prefabs/UI/Screens/a-finish.yaml",
        "name: Finish\nposition: [0, 5, 0]\ncomponents:\n  - Overlay: {orderInParent: 2}\n");
  Write("Prefabs/UI/Screens/b-menu.yaml", "name: Menu\ncomponents:\n  - Overlay: {orderInParent: 0}\n");
  Write("Prefabs/UI/Screens/c-game.yaml", "name: Game\ncomponents:\n  - Overlay: {orderInParent: 1}\n");
  Write("Prefabs/UI/Screens/d-fade.yaml", "name: Fade\ncomponents:\n  - Overlay: {orderInParent: 0}\n");

  // Everything above has to be written before this call, which reads the folders and builds the
  // scene in one go.
  ScenesManager::RuntimeInitializeOnLoadMethod();

  // The files give the orders 2, 0, 1, 0. Sorted, with equal values left in file order, this makes
  // Menu (0), Fade (0), Game (1) and Finish (2), after the cameras, the canvas and the two Misc
  // objects.
  EXPECT_EQ(NamesOf(PrefabsManager::Instances()),
            (Strings{"MainCamera", "UICamera", "Canvas", "Light", "Sky", "Menu", "Fade", "Game", "Finish"}));
  EXPECT_EQ(journal, (Strings{"create Menu", "create Fade", "create Game", "create Finish"}));

  Orvane::Entities::Camera* main = CameraManager::GetCamera();
  Orvane::Entities::Camera* ui = CameraManager::GetUI();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(main->gameObject().name(), "MainCamera");
  // The stack holds engine cameras, so the entity's inner camera is compared, not the entity.
  EXPECT_EQ(main->GetCamera()->cameraStack(), (std::vector<engine::Camera*>{ui->GetCamera()}));
  EXPECT_EQ(ui->GetCamera()->renderType(), engine::CameraRenderType::Overlay);

  Orvane::Entities::Canvas* canvas = CanvasManager::GetCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->gameObject().name(), "Canvas");
  const auto& children = canvas->transform().children();
  // Only the four presentations are children of the canvas; Light and Sky are not placed under it.
  // The child order is the sorted order, which puts Finish last.
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0]->gameObject().name(), "Menu");
  EXPECT_EQ(children[3]->gameObject().name(), "Finish");
  EXPECT_EQ(children[3]->localPosition(), engine::Vector3(0, 5, 0));  // local values kept

  // Running it again (the director's turn) does nothing.
  ScenesManager::EnsureInitialized();
  // Two cameras, one canvas, two Misc objects and four presentations make 9; a second assembly
  // would have raised the count.
  EXPECT_EQ(PrefabsManager::Instances().size(), 9u);
}

TEST_F(ScenesTest, EmptyMiscAndAutoFoldersAreNoFailureAndAutoFollowsApplicationLoaded) {
  ScenesManager::RuntimeInitializeOnLoadMethod();
  // The three are the cameras and the canvas from the fixture. Neither the assembly nor the event
  // below may throw because a folder is absent.
  EXPECT_EQ(PrefabsManager::Instances().size(), 3u);
  Orvane::Events::ApplicationLoaded.Call();
  EXPECT_EQ(PrefabsManager::Instances().size(), 3u);
}

TEST_F(ScenesTest, AutoEntitiesAreMadeWhenTheApplicationHasLoaded) {
  Write("Prefabs/Auto/analytics.yaml", "name: Analytics\ncomponents:\n  - Prop: {}\n");
  ScenesManager::RuntimeInitializeOnLoadMethod();
  // The Auto template already exists, yet the count stays at 3 until the event is raised. The new
  // object then comes last in the list.
  EXPECT_EQ(PrefabsManager::Instances().size(), 3u);
  Orvane::Events::ApplicationLoaded.Call();
  EXPECT_EQ(NamesOf(PrefabsManager::Instances()).back(), "Analytics");
}

TEST_F(ScenesTest, ACameraTemplateWithoutACameraComponentIsNamed) {
  // Replaces the fixture's UI camera with the plain entity, which, unlike RigCamera, does not
  // bring an engine camera along. The expected message gives the template's path without its
  // extension, so the faulty file can be found.
  Write("Prefabs/Cameras/camera.ui.yaml", "name: UICamera\ncomponents:\n  - Orvane.Entities.Camera: {}\n");
  try {
    ScenesManager::RuntimeInitializeOnLoadMethod();
    FAIL() << "assembled";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The camera of \"Prefabs/Cameras/camera.ui\" has no Camera component");
  }
}

TEST_F(ScenesTest, TheCanvasIsBoundToTheUICameraWhenTheDirectorStarts) {
  // The engine canvas needs a UI object, which templates cannot make yet: set the scene by hand.
  engine::GameObject& ui = world.CreateObject("UICamera");
  ui.AddComponent<engine::Camera>();
  CameraManager::SetUI(&ui.AddComponent<Orvane::Entities::Camera>());
  // The RectTransform is handed over at creation because it takes the place of the object's
  // ordinary transform.
  engine::GameObject& canvasObject = world.CreateObject("Canvas", nullptr, std::make_unique<engine::RectTransform>());
  auto& component = canvasObject.AddComponent<engine::Canvas>();
  CanvasManager::SetCanvas(&canvasObject.AddComponent<Orvane::Entities::Canvas>());

  // The canvas and the camera must both be set before this event, as its handler looks them up at
  // that moment.
  Orvane::Events::DirectorStarted.Call();
  EXPECT_EQ(component.worldCamera(), ui.GetComponent<engine::Camera>());
}

TEST_F(ScenesTest, BindingTheCanvasNamesWhatIsMissing) {
  // The manager is initialised by hand here because the first half raises the event without having
  // set a canvas.
  CanvasManager::EnsureInitialized();
  try {
    Orvane::Events::DirectorStarted.Call();
    FAIL() << "bound";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The canvas cannot be bound to the UI camera: there is no canvas");
  }
  engine::GameObject& canvasObject = world.CreateObject("Canvas");
  // Now there is a canvas entity, but its object lacks the engine canvas, so the same event gets
  // one step further and fails with the object's name. The handler is still subscribed after the
  // first exception.
  CanvasManager::SetCanvas(&canvasObject.AddComponent<Orvane::Entities::Canvas>());
  try {
    Orvane::Events::DirectorStarted.Call();
    FAIL() << "bound";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The canvas cannot be bound to the UI camera: \"Canvas\" has no Canvas component");
  }
}

// --- PrefabsManager ---------------------------------------------------------------------------

class PrefabsTest : public ScenesTest {
 protected:
  // Adds templates in two folders: a Block with a child that holds a Coin, a hero whose stored
  // name already ends in (Clone), and a lamp that is not an Element.
  PrefabsTest() {
    Write("Prefabs/Level/block.yaml",
          "name: Block\ncomponents:\n  - Block: {value: 4}\nchildren:\n  - name: Gem\n    components:\n      - Coin: {}\n");
    Write("Prefabs/Level/hero.yaml", "name: Hero(Clone)\ncomponents:\n  - Element: {}\n");
    Write("Prefabs/Props/lamp.yaml", "name: Lamp\ncomponents:\n  - Prop: {}\n");
  }
};

TEST_F(PrefabsTest, AnInstanceIsACreatedSubscribedCopyNamedWithoutTheCloneSuffix) {
  // The path is relative to the Prefabs folder. By the time the call returns, the object has been
  // created, recorded and left without a parent.
  Element& hero = PrefabsManager::Instantiate<Element>("Level/hero");
  EXPECT_EQ(hero.gameObject().name(), "Hero");
  EXPECT_TRUE(hero.IsCreated());
  EXPECT_EQ(journal, (Strings{"create Hero"}));
  EXPECT_EQ(&hero.world(), &world);
  EXPECT_EQ(hero.transform().parent(), nullptr);
  EXPECT_TRUE(PrefabsManager::IsRecorded(hero));

  // A prototype carries the full path, including Prefabs/, unlike the string form above. The line
  // with no argument finds the template by its type alone.
  Block& block = PrefabsManager::Instantiate(Prototype<Block>("Prefabs/Level/block"));
  EXPECT_EQ(block.value, 4);
  EXPECT_EQ(block.transform().children().size(), 1u);
  EXPECT_EQ(PrefabsManager::Instantiate<Block>().gameObject().name(), "Block");
}

TEST_F(PrefabsTest, TemplatesAreFoundByTypeAndPathInTheStoresOrder) {
  EXPECT_EQ(PrefabsManager::GetPrefabs<Element>().size(), 2u);  // block (a Block), hero
  EXPECT_EQ(PrefabsManager::GetPrefabs<Block>().size(), 1u);
  // Folders come in the order asked for, so Lamp precedes the Level entries although Level sorts
  // first by name. These are the templates themselves, which is why (Clone) is still there.
  EXPECT_EQ(NamesOf(PrefabsManager::GetPrefabs({"Props", "Level"})), (Strings{"Lamp", "Block", "Hero(Clone)"}));
  EXPECT_TRUE(PrefabsManager::GetPrefabs({"Nowhere"}).empty());
}

TEST_F(PrefabsTest, ClearPrefabsOfElementDestroysElementsAndLeavesCamerasCanvasAndPresentations) {
  Write("Prefabs/UI/menu.yaml", "name: Menu\ncomponents:\n  - Overlay: {}\n");
  ScenesManager::RuntimeInitializeOnLoadMethod();
  Block& block = PrefabsManager::Instantiate<Block>("Level/block");
  Element& hero = PrefabsManager::Instantiate<Element>("Level/hero");
  Node& lamp = PrefabsManager::Instantiate<Prop>("Props/lamp");
  // A recorded clone below another one goes with it.
  Coin& gem = PrefabsManager::Instantiate<Coin>(*block.gameObject().transform().children()[0]->gameObject().GetComponent<Coin>());
  gem.transform().SetParent(&block.transform(), false);
  // Drops the creation entries, so the journal shows only what the clearing does.
  journal.clear();

  PrefabsManager::ClearPrefabs<Element>();
  // Block, Hero and the gem leave the record at once. Lamp stays because a Prop is not an Element,
  // and the scene's own objects stay too.
  EXPECT_EQ(NamesOf(PrefabsManager::Instances()), (Strings{"MainCamera", "UICamera", "Canvas", "Menu", "Lamp"}));
  EXPECT_EQ(journal, (Strings{"dispose Block", "dispose Hero"}));
  // The objects are only marked at this point. The references are read before Run, which completes
  // the destruction; after it the objects are looked up by name instead.
  EXPECT_TRUE(block.gameObject().isDestroying());
  EXPECT_TRUE(hero.gameObject().isDestroying());
  EXPECT_FALSE(lamp.gameObject().isDestroying());
  Run();
  EXPECT_EQ(world.Find("Block"), nullptr);
  EXPECT_NE(world.Find("Lamp"), nullptr);
}

TEST_F(PrefabsTest, InstantiationFailuresNameWhatIsMissing) {
  try {
    // This file exists but holds a Prop and no Block, which is reported differently from the
    // missing file and from the type without any template below.
    PrefabsManager::Instantiate<Block>("Props/lamp");
    FAIL() << "instantiated";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()),
              "The Object you want to instantiate is null. (\"Prefabs/Props/lamp\" holds no template of the type asked for)");
  }
  EXPECT_THROW(PrefabsManager::Instantiate<Element>("Level/nope"), engine::ResourceError);
  EXPECT_THROW(PrefabsManager::Instantiate<Speaker>(), std::out_of_range);
  // A failed attempt must leave nothing behind in the record, whichever way it failed.
  EXPECT_TRUE(PrefabsManager::Instances().empty());
}

}  // namespace
}  // namespace prefabtest
