// The content's own camera and canvas templates: they load, the UI camera stacks on the main one
// as an overlay that sees only the "UI" layer, and the canvas binds to it when the director starts.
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

namespace {

using Orvane::Managers::CameraManager;
using Orvane::Managers::CanvasManager;
using Orvane::Managers::PrefabsManager;
using Orvane::Managers::ScenesManager;

TEST(ContentScenes, TheCamerasStackAndTheCanvasBindsToTheUICamera) {
  // Uses the content folder of the source tree, so a change to the shipped camera or canvas
  // templates can fail this test.
  engine::Paths::SetContentDirectory(ORVANE_SOURCE_DIR "/content");
  engine::Paths::SetGeneratedContentDirectory({});
  // The content store and the templates are shared by the whole process. Both are reset so that
  // nothing loaded by an earlier test, from another directory, is reused.
  Orvane::ContentStore::Reset();
  Orvane::Templates::Reset();
  // Templates name their components, so the three sets of types have to be registered before the
  // first one is instantiated below.
  Orvane::Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
  Orvane::Templates::AddComponentTypes(&engine::RegisterRenderComponents);
  Orvane::Templates::AddComponentTypes(&engine::RegisterUIComponents);
  engine::World world;

  ScenesManager::InstantiateCamera();
  CanvasManager::SetCanvas(&PrefabsManager::Instantiate<Orvane::Entities::Canvas>("UI/canvas"));

  // The outer call gives the framework's camera entity, the inner one the engine camera on the
  // same object. Stack, render type and mask belong to the latter.
  engine::Camera* main = CameraManager::GetCamera()->GetCamera();
  engine::Camera* ui = CameraManager::GetUI()->GetCamera();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(main->cameraStack(), (std::vector<engine::Camera*>{ui}));
  EXPECT_EQ(ui->renderType(), engine::CameraRenderType::Overlay);
  // Layer 5 is bit 1 << 5, which is 32. The main camera must lack this bit and the UI camera must
  // have no other, or interface objects would be drawn twice or the scene drawn again on top.
  constexpr std::uint32_t uiLayerBit = 1u << 5;
  EXPECT_EQ(main->cullingMask() & uiLayerBit, 0u);
  EXPECT_EQ(ui->cullingMask(), uiLayerBit);

  engine::GameObject& canvasObject = CanvasManager::GetCanvas()->gameObject();
  // The canvas object must have been built with a RectTransform as its transform, not a plain one.
  ASSERT_NE(dynamic_cast<engine::RectTransform*>(&canvasObject.transform()), nullptr);
  EXPECT_EQ(canvasObject.layer(), 5);
  // The world camera is read only after this event, since the binding happens in its handler and
  // not when the canvas is set.
  Orvane::Events::DirectorStarted.Call();
  EXPECT_EQ(canvasObject.GetComponent<engine::Canvas>()->worldCamera(), ui);
}

}  // namespace
