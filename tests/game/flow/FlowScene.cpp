/*
 * Builds the scene the cycle tests run on, either by hand with animation times chosen by the test
 * or from the content's own templates. The constructor first copies the needed content into the
 * test's data directory and points the engine at that copy, so a test can change files without
 * touching the sources. Both ways of starting then run the load entry points, make the screens and
 * begin recording the preloader's reports. After that, time passes only when a test runs frames,
 * and the initialisation advances with those frames until the global state is Menu.
 */
#include "tests/game/flow/FlowScene.h"

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/entities/Button.h"
#include "framework/entities/Canvas.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/scenes/ScenesManager.h"
#include "game/InitializationTable.h"
#include "game/LoadEntryPoints.h"

namespace flowtest {
namespace {

using Orvane::Entities::Node;

// A UI object that fills its parent.
engine::RectTransform& Box(engine::World& world, const std::string& name, engine::Transform* parent) {
  engine::RectTransform& rect = engine::CreateUIObject(world, name, parent);
  // Anchors at opposite corners with no size difference make the rectangle equal to its parent's,
  // whatever the parent's size.
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  return rect;
}

template <class T>
T& Entity(engine::RectTransform& rect) {
  return rect.gameObject().AddComponent<T>();
}

// A text child carrying an entity of type T (a plain Node, or a Text with a template).
template <class T = Node>
T& TextChild(engine::World& world, const std::string& name, engine::Transform* parent, const std::string& text) {
  engine::RectTransform& rect = Box(world, name, parent);
  rect.gameObject().AddComponent<engine::Text>().SetText(text);
  return Entity<T>(rect);
}

// The presentation's object, inactive until its fields are set (see Place).
template <class P>
P& Presentation(engine::World& world, const std::string& name, engine::Transform* canvas, float show, float hide) {
  engine::RectTransform& rect = Box(world, name, canvas);
  // Switched off before the component is added, so that its creation step waits for Place. The
  // caller fills in the child references in between; activating earlier would run that step with
  // empty fields.
  rect.gameObject().SetActive(false);
  P& p = Entity<P>(rect);
  p.showingAnimationTime = show;
  p.hidingAnimationTime = hide;
  return p;
}

// The drag pad's and the player's templates, from the content (their meshes, materials and
// shaders come with the world's content).
void CopyRunnerTemplates(const std::filesystem::path& prefabs) {
  const std::filesystem::path source = std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Prefabs";
  std::filesystem::create_directories(prefabs / "UI");
  // Overwriting matters when starting from templates: the whole UI folder has been copied by then
  // and already holds this file.
  std::filesystem::copy(source / "UI/control.yaml", prefabs / "UI/control.yaml",
                        std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(prefabs / "Characters");
  // Without an overwrite option this copy throws if a file is already there. The constructor
  // starts from a folder without Characters, and StartUpFromTemplates removes the old Prefabs
  // before it calls this.
  std::filesystem::copy(source / "Characters", prefabs / "Characters", std::filesystem::copy_options::recursive);
}

void AddEngineComponentTypes() {
  Orvane::Templates::AddComponentTypes(&engine::RegisterUIComponents);
  Orvane::Templates::AddComponentTypes(&engine::RegisterRenderComponents);
  Orvane::Templates::AddComponentTypes(&engine::RegisterPhysicsComponents);
  Orvane::Templates::AddComponentTypes(&engine::RegisterAnimationComponents);
  Orvane::Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
}

// Activates it (its creation step), then creates and subscribes it, as the scene assembly does.
void Place(Orvane::Presentations::Presentation& p) {
  p.gameObject().SetActive(true);
  p.Create(true);
  p.Subscribe();
}

// The content a level is built from, copied into `content`.
void CopyWorldContent(const std::filesystem::path& content) {
  const std::filesystem::path source = std::filesystem::path(ORVANE_SOURCE_DIR) / "content";
  // Runs twice when a test starts from templates, once in the constructor and once there. Only
  // Prefabs is removed in between, so the Materials, Models and other folders still hold the first
  // copy and have to be overwritten.
  for (const char* folder : {"Prefabs/World", "Prefabs/Generation", "Materials", "Models", "Shaders", "Animations", "Animators"}) {
    std::filesystem::create_directories(content / folder);
    std::filesystem::copy(source / folder, content / folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace

FlowScene::FlowScene() {
  world.input().SetScreen(1080, 1920, 160.0f);
  // The Currency panel reads its data file names from the content store.
  const std::filesystem::path content = data.path() / "content";
  std::filesystem::create_directories(content / "Prefabs/UI/Panels/data");
  // One file for each screen the panel appears on, named panel, screen, popup: Menu and Finish,
  // both without a popup. Game has no file, so the panel is hidden there.
  for (const char* name : {"Currency-Menu-null", "Currency-Finish-null"})
    std::ofstream(content / "Prefabs/UI/Panels/data" / (std::string(name) + ".txt")) << "\n";
  // The real settings: the level manager reads the application asset's rateLevel.
  std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Settings", content / "Settings",
                        std::filesystem::copy_options::recursive);
  // What every reset builds a level from: the world's templates and their looks, and the level
  // blocks the build expanded into its generated content.
  CopyWorldContent(content);
  // The game's own managers make the drag pad and take the player from its pool.
  CopyRunnerTemplates(content / "Prefabs");
  // Replaces the source directory set by the base fixture. The files are in place before the
  // switch and the stores are reset after it, so nothing looked up under the old directory is
  // carried over.
  engine::Paths::SetContentDirectory(content);
  engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
  Orvane::ContentStore::Reset();
  engine::PhysicsSettings::LoadDefault();  // the layer names the templates use
  Orvane::Templates::Reset();
  AddEngineComponentTypes();
  // Cleared first so that the game's table is the only one. The tests expect exactly one report
  // per entry of that table, and a leftover table would add steps.
  Orvane::InitializationTables::Clear();
  Orvane::InitializationTables::Add(Orvane::Application::GameInitializationTable());
}

void FlowScene::StartUp(ScreenTimes times) {
  Orvane::AddKernelLoadEntryPoints(phases, world);
  Orvane::Application::AddGameLoadEntryPoints(phases, world);
  // The load phases run before any object is made, since the state machines that the screens work
  // with come from the load entry points.
  phases.RunAll();

  canvas = &engine::CreateUIObject(world, "Canvas");
  canvas->gameObject().AddComponent<engine::Canvas>();
  world.CreateObject("EventSystem").AddComponent<engine::UIEventSystem>();

  // Preloader: a whole-screen group (what its hiding fades), the bar, the step text.
  preloader = &Presentation<Screens::Preloader>(world, "Preloader", canvas, 0.0f, times.hide);
  preloader->gameObject().AddComponent<engine::CanvasGroup>();
  engine::RectTransform& bar = Box(world, "Foreground", &preloader->transform());
  auto& image = bar.gameObject().AddComponent<engine::Image>();
  image.SetType(engine::ImageType::Filled);
  image.SetFillMethod(engine::FillMethod::Horizontal);
  // The bar starts empty and follows the reported progress, k / N for step k counted from 0. With
  // 4 steps it shows 0, 0.25, 0.5 and 0.75, so the last report leaves it short of full.
  image.SetFillAmount(0.0f);
  preloader->foreground = engine::ComponentRef<Node>(&Entity<Node>(bar));
  auto& description = TextChild<Orvane::Entities::Text>(world, "Description", &preloader->transform(), "");
  description.SetText("{0}");
  preloader->description = engine::ComponentRef<Orvane::Entities::Text>(&description);
  // Placing the preloader starts the initialisation and makes the first report at once. The
  // watching has to begin right after it, before a frame can bring the second report.
  Place(*preloader);
  WatchReports();

  menu = &Presentation<Screens::Menu>(world, "Menu", canvas, times.show, times.hide);
  menu->text = engine::ComponentRef<Node>(&TextChild(world, "Text", &menu->transform(), "Touch to play"));
  Place(*menu);

  game = &Presentation<Screens::Game>(world, "Game", canvas, times.show, times.hide);
  // Pairs each button field with its object's name through a pointer to member, so one loop body
  // builds both buttons and stores each in its own field.
  for (auto [field, name] : {std::pair{&Screens::Game::buttonRestart, "ButtonRestart"},
                             std::pair{&Screens::Game::buttonSucceed, "ButtonSucceed"}}) {
    engine::RectTransform& rect = Box(world, name, &game->transform());
    rect.gameObject().AddComponent<engine::Image>();
    (game->*field) = engine::ComponentRef<Orvane::Entities::Button>(&Entity<Orvane::Entities::Button>(rect));
  }
  Place(*game);

  finish = &Presentation<Screens::Finish>(world, "Finish", canvas, times.show, times.hide);
  finish->textSucceed = engine::ComponentRef<Node>(&TextChild(world, "TextSucceed", &finish->transform(), "Well done!"));
  finish->textLose = engine::ComponentRef<Node>(&TextChild(world, "TextLose", &finish->transform(), "Try again"));
  Place(*finish);

  // With both times at 0 the panel appears and disappears within the state change itself, so a
  // test can check it without running a frame.
  currency = &Presentation<Orvane::Application::Panels::Currency>(world, "Currency", canvas, 0.0f, 0.0f);
  currencyText = &TextChild<Orvane::Entities::Text>(world, "Label", &currency->transform(), "");
  currencyText->SetText("{0}");
  currency->currencyText = engine::ComponentRef<Orvane::Entities::Text>(currencyText);
  Place(*currency);

  fade = &Presentation<Screens::Fade>(world, "Fade", canvas, times.show, times.hide);
  fade->stayTime = times.fadeStay;
  engine::RectTransform& background = Box(world, "Background", &fade->transform());
  background.gameObject().AddComponent<engine::Image>().SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  fade->background = engine::ComponentRef<Node>(&Entity<Node>(background));
  Place(*fade);
}

void FlowScene::WatchReports() {
  // The preloader's first report arrived inside its creation; later ones come frame by frame.
  reports.clear();
  reports.emplace_back(preloader->GetReportedProgress(), preloader->GetReportedStep());
  // Runs late in the frame, so a report made by that frame's updates is recorded in the same
  // frame. The count tells a new report from an old one even if the values are equal. At most one
  // entry is added per frame, which relies on the preloader reporting no more than once per frame.
  world.AddSystem(engine::FramePhase::AfterLateUpdate, [this] {
    if (static_cast<std::size_t>(preloader->GetReportCount()) != reports.size())
      reports.emplace_back(preloader->GetReportedProgress(), preloader->GetReportedStep());
  });
}

void FlowScene::StartUpFromTemplates() {
  const std::filesystem::path source = std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Prefabs";
  const std::filesystem::path prefabs = engine::Paths::ContentDirectory() / "Prefabs";
  // Takes away the constructor's partial templates together with its handmade Currency data files,
  // so the panel now reads the data files that come with the content's UI folder.
  std::filesystem::remove_all(prefabs);
  for (const char* folder : {"Cameras", "UI"}) {
    std::filesystem::create_directories(prefabs / folder);
    std::filesystem::copy(source / folder, prefabs / folder, std::filesystem::copy_options::recursive);
  }
  CopyWorldContent(engine::Paths::ContentDirectory());
  CopyRunnerTemplates(prefabs);
  Orvane::ContentStore::Reset();
  Orvane::Templates::Reset();
  // Registered again because the templates have just been reset, in the same order as in the
  // constructor.
  AddEngineComponentTypes();
  Orvane::AddKernelLoadEntryPoints(phases, world);
  Orvane::Application::AddGameLoadEntryPoints(phases, world);
  phases.RunAll();

  Orvane::Managers::ScenesManager::InstantiateCamera();
  // The canvas has to exist before the presentations, which are looked up below it a few lines
  // further on.
  Orvane::Managers::ScenesManager::InstantiateCanvas();
  Orvane::Managers::ScenesManager::InstantiatePresentations();
  const engine::GameObject& ui = Orvane::Managers::CanvasManager::GetCanvas()->gameObject();
  preloader = ui.GetComponentInChildren<Screens::Preloader>(true);
  menu = ui.GetComponentInChildren<Screens::Menu>(true);
  game = ui.GetComponentInChildren<Screens::Game>(true);
  finish = ui.GetComponentInChildren<Screens::Finish>(true);
  fade = ui.GetComponentInChildren<Screens::Fade>(true);
  currency = ui.GetComponentInChildren<Orvane::Application::Panels::Currency>(true);
  // Stops here if a screen was not found, before the panel is dereferenced for its text. A fatal
  // assertion leaves only this function, not the test that called it.
  ASSERT_TRUE(preloader && menu && game && finish && fade && currency) << "a screen template is missing";
  currencyText = currency->currencyText.get();
  WatchReports();
}

void FlowScene::Run(int frames) {
  // Every frame has the same fixed length, so tests can measure animations in frames and get the
  // same result on each run.
  for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
}

void FlowScene::RunUntilMenu() {
  // The limit turns a start-up that never reaches Menu into a failure instead of an endless loop.
  // If Menu is already the current state, no frame is run.
  for (int i = 0; i < 100 && GlobalStateName() != "Menu"; ++i) Run();
  ASSERT_EQ(GlobalStateName(), "Menu");
}

}  // namespace flowtest
