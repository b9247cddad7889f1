#pragma once
// Orvane::Application::Entities::CameraMain — the follow camera: a rig that follows the player
// along the track every frame after all updates (towards the player's focal point on the track,
// drifting sideways with it within horizontalMoveLimit, turning towards the track a little ahead),
// and a child node carrying the engine camera whose local position and rotation — the framing —
// follow the global phase through a small state machine:
//
//   Menu    the menu framing, set at once (also at every PostReset)
//   Game    a tween to game.minParameters with its own time and delay; every PlayerGrowthUpdated
//           in play tweens to the framing of the new growth (game.time, game.delay), each tween
//           replacing the running one
//   Finish  a tween to the finish framing
//
// Blend factors are per frame (the game runs at 60 frames a second). Before the first reset, and
// while there is no player, the rig stays where it is. The rig is the main camera's template
// ("Cameras/camera.main"), with `camera` naming its child node.

#include <memory>

#include "engine/core/Vector3.h"
#include "engine/resources/ObjectRef.h"
#include "framework/entities/Camera.h"
#include "framework/statemachines/HostedStateMachine.h"
#include "framework/statemachines/State.h"
#include "game/settings/Camera.h"

namespace engine {
class FieldVisitor;
}

namespace Orvane::Application::Entities {

class CameraMain : public Orvane::Entities::Camera {
 public:
  using CameraParameters = Settings::CameraParameters;
  using CameraParametersTween = Settings::CameraParametersTween;
  using CameraParametersGame = Settings::CameraParametersGame;

  class CameraState : public Orvane::State {
   public:
    void OnEnter(Orvane::State* previousState) override { Orvane::State::OnEnter(previousState); }
    virtual const CameraParameters& GetCameraParameters() = 0;
    virtual void OnSettingsChanged() { host->SetCameraParameters(GetCameraParameters()); }

   protected:
    CameraMain* host = Orvane::StateHost<CameraMain>();
  };
  class Menu : public CameraState {
   public:
    void OnEnter(Orvane::State* previousState) override;
    const CameraParameters& GetCameraParameters() override;
  };
  class Transition : public CameraState {
   public:
    void OnEnter(Orvane::State* previousState) override;
  };
  class Game : public Transition {
   public:
    const CameraParameters& GetCameraParameters() override;
    void OnSettingsChanged() override;
  };
  class Finish : public Transition {
   public:
    const CameraParameters& GetCameraParameters() override;
  };
  ORVANE_STATE_CLASSES(CameraMain, void, CameraState, Menu, Transition, Game, Finish)

  using StateMachineType = Orvane::HostedStateMachine<CameraState, CameraMain>;

  CameraMain();
  ~CameraMain() override;

  // Template field: the child node that carries the engine camera.
  engine::ComponentRef<Orvane::Entities::Node> camera;

  static void VisitFields(engine::FieldVisitor& v, CameraMain& c);

  /// The engine camera of the `camera` node.
  engine::Camera* GetCamera() override;
  /// The node's subscriptions (the global-state methods), then PreReset, PostReset,
  /// SettingsChanged, PlayerGrowthUpdated and PlayerSpawned.
  void Subscribe() override;
  void Unsubscribe() override;

  virtual void GlobalStateMenuEnter();
  virtual void GlobalStateGameEnter();
  virtual void GlobalStateFinishEnter();
  /// Stops the camera node's tweens without completing them.
  virtual void OnPreReset();
  /// The machine enters Menu (the menu framing at once).
  virtual void OnPostReset();
  virtual void OnSettingsChanged();
  virtual void OnPlayerGrowthUpdated(int growthValue);
  /// The rig to the player's focal point, facing the player's direction.
  virtual void OnPlayerSpawned();
  virtual void SetCameraParameters(const CameraParameters& parameters);
  virtual void SetCameraParameters(const engine::Vector3& position, const engine::Vector3& rotation);
  /// The rig's forward axis = `direction`, or world forward when it has no length.
  virtual void SetLookRotation(const engine::Vector3& direction);
  virtual void TweenCameraParameters(const CameraParametersTween& parameters);
  virtual void TweenCameraParameters(float time, float delay, const engine::Vector3& position,
                                     const engine::Vector3& rotation);
  virtual void TweenCameraParameters(CameraParametersTween parameters, float time);
  virtual void TweenCameraParameters(CameraParametersTween parameters, float time, float delay);
  /// The follow step: look ahead, turn, follow the focal point, drift sideways.
  virtual void FollowPlayer();
  virtual void UpdateGrowthParameters(int playerGrowth);
  /// A player exists and the camera is in Game.
  bool IsGrowthParametersUpdatePossible() const;

  StateMachineType& GetStateMachine() const { return *states; }
  static Settings::Camera& GetSettings();

 protected:
  void LateUpdate() override { FollowPlayer(); }
  void OnDestroy() override;

 private:
  void LeaveEvents();

  std::unique_ptr<StateMachineType> states;
  bool subscribed_ = false;

 public:
  ORVANE_ENTITY_STATE_METHODS(CameraMain, Orvane::Entities::Camera,
                              ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
                              ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter),
                              ORVANE_GLOBAL_STATE_METHOD(GlobalStateFinishEnter))
};

}  // namespace Orvane::Application::Entities
