/*
 * Moves the main camera in two layers that write to different transforms and so do not disturb
 * each other. The rig itself is placed on spawn and then eased after the player by FollowPlayer.
 * The child node's local pose is the framing: global phases and events change the state machine's
 * state or notify it, and the states call back into the host to set or tween that pose. Settings
 * are fetched again at each use, so edits take effect without being copied here.
 */
#include "game/presentation/entities/CameraMain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Fields.h"
#include "engine/tween/Ease.h"
#include "framework/resources/SettingsManager.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"

namespace Orvane::Application::Entities {

using engine::Vector3;

// --- States -------------------------------------------------------------------------------------

void CameraMain::Menu::OnEnter(Orvane::State* previousState) {
  CameraState::OnEnter(previousState);
  host->SetCameraParameters(GetCameraParameters());
}

const CameraMain::CameraParameters& CameraMain::Menu::GetCameraParameters() { return GetSettings().menu; }

void CameraMain::Transition::OnEnter(Orvane::State* previousState) {
  CameraState::OnEnter(previousState);
  // The cast is unchecked: a state derived from Transition must return a reference to a real
  // CameraParametersTween, because the time and delay are read through it.
  host->TweenCameraParameters(static_cast<const CameraParametersTween&>(GetCameraParameters()));
}

const CameraMain::CameraParameters& CameraMain::Game::GetCameraParameters() { return GetSettings().game.minParameters; }

void CameraMain::Game::OnSettingsChanged() {
  const CameraParametersGame& game = GetSettings().game;
  Player* player = Managers::CharactersManager::player;
  // The inherited version would jump back to the minimum framing in the middle of play, so the
  // framing is recomputed for the player's present growth, or for growthMin when there is no
  // player. It is applied at once, without a tween.
  const int growth = player != nullptr ? player->GetCurrentGrowth() : game.growthMin;
  host->SetCameraParameters(game.GetTweenPosition(growth), game.GetTweenRotation(growth));
}

const CameraMain::CameraParameters& CameraMain::Finish::GetCameraParameters() { return GetSettings().finish; }

// --- The rig ------------------------------------------------------------------------------------

CameraMain::CameraMain() : states(Orvane::CreateStateMachine<StateMachineType>(this)) {}

// Covers destruction without a preceding OnDestroy. After OnDestroy has run, `subscribed_` is
// false and this does nothing.
CameraMain::~CameraMain() { LeaveEvents(); }

void CameraMain::VisitFields(engine::FieldVisitor& v, CameraMain& c) {
  Orvane::Entities::Camera::VisitFields(v, c);
  v.Field("camera", c.camera);
}

Settings::Camera& CameraMain::GetSettings() { return Orvane::Managers::SettingsManager::GetSettings<Settings::Camera>(); }

engine::Camera* CameraMain::GetCamera() {
  // Without a child node the base class's camera is used.
  if (!camera) return Orvane::Entities::Camera::GetCamera();
  return camera->gameObject().GetComponent<engine::Camera>();
}

void CameraMain::Subscribe() {
  Orvane::Entities::Camera::Subscribe();
  // Guards only the handlers below; the base call above runs every time. Without the flag, a
  // second Subscribe would add the handlers again and each event would be handled twice.
  if (subscribed_) return;
  Events::PreReset += Bind<&CameraMain::OnPreReset>(this);
  Events::PostReset += Bind<&CameraMain::OnPostReset>(this);
  Events::SettingsChanged += Bind<&CameraMain::OnSettingsChanged>(this);
  Events::PlayerGrowthUpdated += Bind<&CameraMain::OnPlayerGrowthUpdated>(this);
  Events::PlayerSpawned += Bind<&CameraMain::OnPlayerSpawned>(this);
  subscribed_ = true;
}

void CameraMain::Unsubscribe() {
  Orvane::Entities::Camera::Unsubscribe();
  LeaveEvents();
}

void CameraMain::LeaveEvents() {
  if (!subscribed_) return;
  // This list must mirror the one in Subscribe. A handler added there but not removed here would
  // be left bound to a destroyed camera.
  Events::PreReset -= Bind<&CameraMain::OnPreReset>(this);
  Events::PostReset -= Bind<&CameraMain::OnPostReset>(this);
  Events::SettingsChanged -= Bind<&CameraMain::OnSettingsChanged>(this);
  Events::PlayerGrowthUpdated -= Bind<&CameraMain::OnPlayerGrowthUpdated>(this);
  Events::PlayerSpawned -= Bind<&CameraMain::OnPlayerSpawned>(this);
  subscribed_ = false;
}

void CameraMain::OnDestroy() {
  LeaveEvents();
  Orvane::Entities::Camera::OnDestroy();
}

void CameraMain::GlobalStateMenuEnter() { states->ChangeState<Menu>(); }
void CameraMain::GlobalStateGameEnter() { states->ChangeState<Game>(); }
void CameraMain::GlobalStateFinishEnter() { states->ChangeState<Finish>(); }

void CameraMain::OnPreReset() {
  // A tween left running would go on moving the node after the Menu state has set its framing.
  if (camera) camera->StopTweens(false, false);
}

void CameraMain::OnPostReset() { states->Init<Menu>(); }

void CameraMain::OnSettingsChanged() {
  if (CameraState* current = states->GetCurrentState()) current->OnSettingsChanged();
}

void CameraMain::OnPlayerGrowthUpdated(int growthValue) {
  // Growth that changes outside Game is ignored, so it cannot pull the camera away from the menu
  // or finish framing.
  if (IsGrowthParametersUpdatePossible()) UpdateGrowthParameters(growthValue);
}

bool CameraMain::IsGrowthParametersUpdatePossible() const {
  return Managers::CharactersManager::player != nullptr && states->IsState<Game>();
}

void CameraMain::UpdateGrowthParameters(int playerGrowth) {
  const CameraParametersGame& game = GetSettings().game;
  TweenCameraParameters(static_cast<float>(game.time), static_cast<float>(game.delay), game.GetTweenPosition(playerGrowth),
                        game.GetTweenRotation(playerGrowth));
}

void CameraMain::OnPlayerSpawned() {
  Player* player = Managers::CharactersManager::player;
  if (player == nullptr) return;
  Vector3 offset;
  // Placed directly rather than eased, so the view does not sweep across the level to a new
  // player. The sideways offset the call fills in is not applied here; FollowPlayer adds it frame
  // by frame.
  transform().SetPosition(player->CalculatePathFocalPoints(offset, GetSettings().horizontalMoveLimit));
  SetLookRotation(player->GetCurrentDirection());
}

void CameraMain::SetCameraParameters(const CameraParameters& parameters) {
  SetCameraParameters(parameters.position, parameters.rotation);
}

void CameraMain::SetCameraParameters(const Vector3& position, const Vector3& rotation) {
  if (!camera) return;
  camera->transform().SetLocalPosition(position);
  camera->transform().SetLocalRotation(engine::Quaternion::Euler(rotation.x, rotation.y, rotation.z));
}

void CameraMain::SetLookRotation(const Vector3& direction) {
  const Vector3 forward = direction.Magnitude() > 0.0f ? direction : Vector3::Forward();
  transform().SetRotation(engine::Quaternion::LookRotation(forward, Vector3::Up()));
}

void CameraMain::TweenCameraParameters(const CameraParametersTween& parameters) {
  TweenCameraParameters(parameters.time, parameters.delay, parameters.position, parameters.rotation);
}

void CameraMain::TweenCameraParameters(CameraParametersTween parameters, float time) {
  // `parameters` is a copy, so overriding its time leaves the caller's settings untouched.
  parameters.time = time;
  TweenCameraParameters(parameters);
}

void CameraMain::TweenCameraParameters(CameraParametersTween parameters, float time, float delay) {
  parameters.time = time;
  parameters.delay = delay;
  TweenCameraParameters(parameters);
}

void CameraMain::TweenCameraParameters(float time, float delay, const Vector3& position, const Vector3& rotation) {
  if (!camera) return;
  Orvane::Entities::Node& node = *camera;
  // The old tweens have to go first, or they would compete with the new ones for the same position
  // and rotation.
  node.StopTweens(false, false);
  // Move and turn are two separate sequences so that they run side by side. With a delay of 0.2
  // and a time of 0.5, both start at 0.2 s and end at 0.7 s; chained in one sequence, the turn
  // would wait for the move.
  node.Sequence({node.Delay(delay), node.MoveLocal(time, position).SetEase(engine::Ease::InOutSine)});
  node.Sequence({node.Delay(delay), node.RotateLocal(time, rotation).SetEase(engine::Ease::InOutSine)});
}

void CameraMain::FollowPlayer() {
  Player* player = Managers::CharactersManager::player;
  if (player == nullptr) return;
  const Settings::Camera& s = GetSettings();
  // Turn towards the track a little ahead.
  const Vector3 ahead = player->GetNextDirection(s.lookAheadDistance);
  // The fraction of the remaining turn made this frame: 0 keeps the heading, 1 faces the
  // look-ahead direction at once.
  const float turn = std::clamp(s.rotationLerp, 0.0f, 1.0f);
  SetLookRotation(Vector3::Lerp(transform().forward(), ahead, turn));
  // Follow the focal point per axis, then drift towards the player's side.
  Vector3 drift;
  const Vector3 focal = player->CalculatePathFocalPoints(drift, s.horizontalMoveLimit);
  Vector3 p = transform().position();
  // Closes a fixed share of the gap per frame, so the approach slows as it nears: from 0 towards
  // 10 with a factor of 0.1, x becomes 1, then 1.9.
  p.x += (focal.x - p.x) * s.followLerp.x;
  p.y += (focal.y - p.y) * s.followLerp.y;
  p.z += (focal.z - p.z) * s.followLerp.z;
  // Added after the pull towards the focal point, so the two balance. On one axis, a drift step of
  // 0.05 against a follow factor of 0.1 comes to rest 0.5 past the focal point, where the pull
  // back is also 0.05. Changing either factor therefore shifts the resting offset, not just the
  // speed.
  p += drift * s.horizontalLerp;
  transform().SetPosition(p);
}

}  // namespace Orvane::Application::Entities
