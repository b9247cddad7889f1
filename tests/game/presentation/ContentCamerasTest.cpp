// The content's own camera and canvas templates: they load, the main camera is the follow rig
// with the engine camera on its child, the UI camera stacks on it as an overlay that sees only
// the "UI" layer, and the canvas binds to it when the director starts.
#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Canvas.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/kernel/Events.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"
#include "framework/scenes/CameraManager.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/scenes/PrefabsManager.h"
#include "framework/scenes/ScenesManager.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/UIStateMachine.h"
#include "game/presentation/PresentationComponents.h"
#include "game/presentation/entities/CameraMain.h"

namespace {

using Orvane::Managers::CameraManager;
using Orvane::Managers::CanvasManager;
using Orvane::Managers::PrefabsManager;
using Orvane::Managers::ScenesManager;

TEST(ContentCameras, TheMainCameraIsTheFollowRigTheUICameraStacksOnItAndTheCanvasBindsToIt) {
  engine::Paths::SetContentDirectory(ORVANE_SOURCE_DIR "/content");
  engine::Paths::SetGeneratedContentDirectory({});
  Orvane::ContentStore::Reset();
  Orvane::Templates::Reset();
  Orvane::Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
  Orvane::Templates::AddComponentTypes(&engine::RegisterRenderComponents);
  Orvane::Templates::AddComponentTypes(&engine::RegisterUIComponents);
  Orvane::Templates::AddComponentTypes(&Orvane::Application::RegisterPresentationComponents);
  engine::World world;
  // The follow camera binds its phase methods as it is made, so the machines come first.
  Orvane::Application::Controllers::GlobalStateMachine::RuntimeInitializeOnLoadMethod();
  Orvane::Application::Controllers::UIStateMachine::RuntimeInitializeOnLoadMethod();

  ScenesManager::InstantiateCamera();
  CanvasManager::SetCanvas(&PrefabsManager::Instantiate<Orvane::Entities::Canvas>("UI/canvas"));

  engine::Camera* main = CameraManager::GetCamera()->GetCamera();
  engine::Camera* ui = CameraManager::GetUI()->GetCamera();
  ASSERT_NE(main, nullptr);
  auto* rig = dynamic_cast<Orvane::Application::Entities::CameraMain*>(CameraManager::GetCamera());
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(&main->transform(), &rig->camera->transform()) << "the engine camera rides the rig's child";
  EXPECT_EQ(main->transform().parent(), &rig->transform());
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(main->cameraStack(), (std::vector<engine::Camera*>{ui}));
  EXPECT_EQ(ui->renderType(), engine::CameraRenderType::Overlay);
  constexpr std::uint32_t uiLayerBit = 1u << 5;
  EXPECT_EQ(main->cullingMask() & uiLayerBit, 0u);
  EXPECT_EQ(ui->cullingMask(), uiLayerBit);

  engine::GameObject& canvasObject = CanvasManager::GetCanvas()->gameObject();
  ASSERT_NE(dynamic_cast<engine::RectTransform*>(&canvasObject.transform()), nullptr);
  EXPECT_EQ(canvasObject.layer(), 5);
  Orvane::Events::DirectorStarted.Call();
  EXPECT_EQ(canvasObject.GetComponent<engine::Canvas>()->worldCamera(), ui);
}

}  // namespace
