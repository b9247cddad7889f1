/*
 * Holds the start-up order as a constant array and hands it out as a read-only span. Each row ties
 * a C++ type to its name, its namespace and, for services and subscribers, the
 * RuntimeInitialization attribute; manager rows pass no attribute. Position in the array is the
 * only thing that expresses order, so moving a row changes both when a type initialises and when
 * it reacts to events. AudioManager, for example, comes after Music and Sound, and AudioSubscriber
 * comes after all three. The names are plain strings beside the template argument, so renaming a
 * type means changing both by hand.
 */
#include "framework/InitializationTable.h"

#include "framework/entities/PoolsManager.h"
#include "framework/entities/TweensManager.h"
#include "framework/kernel/DependenciesManager.h"
#include "framework/resources/Build.h"
#include "framework/resources/Develop.h"
#include "framework/resources/MaterialsManager.h"
#include "framework/resources/MeshesManager.h"
#include "framework/resources/SettingsManager.h"
#include "framework/resources/SpritesManager.h"
#include "framework/resources/StorageManager.h"
#include "framework/scenes/CameraManager.h"
#include "framework/scenes/CanvasManager.h"
#include "framework/scenes/PrefabsManager.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/services/Ad.h"
#include "framework/services/Analytics.h"
#include "framework/services/AudioManager.h"
#include "framework/services/Banner.h"
#include "framework/services/EventAsset.h"
#include "framework/services/Gyroscope.h"
#include "framework/services/Incentivized.h"
#include "framework/services/Interstitial.h"
#include "framework/services/Music.h"
#include "framework/services/Promotion.h"
#include "framework/services/Prompt.h"
#include "framework/services/Services.h"
#include "framework/services/Share.h"
#include "framework/services/Sound.h"
#include "framework/services/Square.h"
#include "framework/services/Vibration.h"
#include "framework/statemachines/InitializationRow.h"

namespace Orvane {
namespace {

// Services first (namespace Orvane, marked for initialisation), then the managers
// (Orvane.Managers), then the event-bound sound and vibration subscribers. Types join this
// table, in their place, as they are built; InitializationRow also binds a type's state methods
// (ORVANE_STATE_METHODS) at its turn.
constexpr InitializationType table[] = {
    InitializationRow<Ad>("Ad", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Banner>("Banner", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Incentivized>("Incentivized", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Interstitial>("Interstitial", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Promotion>("Promotion", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Square>("Square", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Alert>("Alert", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Analytics>("Analytics", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Build>("Build", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Develop>("Develop", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Gyroscope>("Gyroscope", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Music>("Music", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Prompt>("Prompt", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Services>("Services", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Share>("Share", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Sound>("Sound", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Vibration>("Vibration", "Orvane", Attributes::RuntimeInitialization{}),
    InitializationRow<Managers::AudioManager>("AudioManager", "Orvane.Managers"),
    InitializationRow<Managers::CameraManager>("CameraManager", "Orvane.Managers"),
    InitializationRow<Managers::CanvasManager>("CanvasManager", "Orvane.Managers"),
    InitializationRow<Managers::DependenciesManager>("DependenciesManager", "Orvane.Managers"),
    InitializationRow<Managers::MaterialsManager>("MaterialsManager", "Orvane.Managers"),
    InitializationRow<Managers::MeshesManager>("MeshesManager", "Orvane.Managers"),
    InitializationRow<Managers::PoolsManager>("PoolsManager", "Orvane.Managers"),
    InitializationRow<Managers::PrefabsManager>("PrefabsManager", "Orvane.Managers"),
    InitializationRow<Managers::ScenesManager>("ScenesManager", "Orvane.Managers"),
    InitializationRow<Managers::SettingsManager>("SettingsManager", "Orvane.Managers"),
    InitializationRow<Managers::SpritesManager>("SpritesManager", "Orvane.Managers"),
    InitializationRow<Managers::StorageManager>("StorageManager", "Orvane.Managers"),
    InitializationRow<Managers::TweensManager>("TweensManager", "Orvane.Managers"),
    InitializationRow<Inspector::AudioSubscriber>("AudioSubscriber", "Orvane.Inspector", Attributes::RuntimeInitialization{}),
    InitializationRow<Inspector::VibrationSubscriber>("VibrationSubscriber", "Orvane.Inspector",
                                                      Attributes::RuntimeInitialization{}),
};

}  // namespace

// The array has internal linkage, so this function is the way other code reaches it. The span
// takes its length from the array, so a new row needs no count updated elsewhere. The rows are
// constexpr with static storage: they exist before any dynamic initialisation runs, which makes
// the call valid even from another file's static initialiser, and a caller may keep the span for
// the life of the program. Calling this initialises nothing; it only exposes the rows, and whoever
// walks them must go from front to back to keep the order. A row added here must itself be a
// constant expression, or the table will not compile.
std::span<const InitializationType> FrameworkInitializationTable() { return table; }

}  // namespace Orvane
