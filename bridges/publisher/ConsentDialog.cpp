/*
 * Asks for the privacy consent and keeps the answer in the storage manager. Show builds the dialog
 * under the overlay root, its two buttons call Answer, and Answer stores the choice, removes the
 * dialog and raises the event. No pointer to the dialog is kept: it is looked up by name under the
 * root each time.
 */
#include "bridges/publisher/ConsentDialog.h"

#include "bridges/overlay/OverlayCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/kernel/Events.h"
#include "framework/resources/StorageManager.h"

namespace Orvane::Bridges {
namespace {

constexpr const char* dialogName = "PrivacyConsent";

engine::GameObject* FindDialog(engine::World& world) {
  engine::GameObject& root = OverlayCanvas::Root(world);
  for (int i = 0; i < root.transform().childCount(); ++i) {
    engine::GameObject& child = root.transform().GetChild(i).gameObject();
    // A dialog that was hidden but is not yet destroyed is passed over, so Reopen can build a new
    // one in the same frame.
    if (child.name() == dialogName && child.activeSelf()) return &child;
  }
  return nullptr;
}

}  // namespace

std::optional<bool> ConsentDialog::StoredAnswer() {
  if (!Managers::StorageManager::HasKey(storageKey)) return std::nullopt;
  // Only 1 counts as accepted; another stored number reads as declined.
  return Managers::StorageManager::GetInt(storageKey, 0) == 1;
}

void ConsentDialog::Answer(bool accepted) {
  // Stored and saved before the events are raised, so a listener that asks StoredAnswer gets the
  // new answer.
  Managers::StorageManager::SetInt(storageKey, accepted ? 1 : 0);
  Managers::StorageManager::Save();
  engine::Log::Info(accepted ? "Privacy consent: accepted" : "Privacy consent: declined");
  // An answer given in advance may come with no world or no dialog; it is still stored and
  // announced.
  if (engine::World* world = engine::World::TryActive()) {
    if (engine::GameObject* dialog = FindDialog(*world)) {
      dialog->SetActive(false);
      world->Destroy(*dialog);
    }
  }
  if (accepted) {
    Events::PrivacyAccepted.Call();
  } else {
    Events::PrivacyRejected.Call();
  }
}

bool ConsentDialog::IsShown(engine::World& world) { return FindDialog(world) != nullptr; }

void ConsentDialog::Show(engine::World& world) {
  if (FindDialog(world) != nullptr) return;
  engine::GameObject& root = OverlayCanvas::Root(world);
  // The default placement fills the screen, so the shade keeps the pointer from the game.
  // Everything else hangs below it and goes when it is destroyed.
  engine::GameObject& shade = OverlayCanvas::Panel(root, dialogName, {}, engine::Color(0, 0, 0, 0.7f));
  engine::GameObject& box = OverlayCanvas::Panel(shade, "Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {940, 900}, {0, 0}},
                                                 engine::Color(0.96f, 0.96f, 0.98f, 1));
  const engine::Color ink(0.12f, 0.13f, 0.18f, 1);
  OverlayCanvas::Label(box, "Title", {{0.5f, 1}, {0.5f, 1}, {860, 140}, {0, -110}}, "Your privacy", 72, ink);
  OverlayCanvas::Label(box, "Body1", {{0.5f, 0.5f}, {0.5f, 0.5f}, {860, 80}, {0, 170}},
                       "We use analytics to improve the game", 40, ink);
  OverlayCanvas::Label(box, "Body2", {{0.5f, 0.5f}, {0.5f, 0.5f}, {860, 80}, {0, 100}},
                       "and show adverts that keep it free.", 40, ink);
  OverlayCanvas::Label(box, "Body3", {{0.5f, 0.5f}, {0.5f, 0.5f}, {860, 80}, {0, 0}},
                       "You can change this in the settings.", 36, engine::Color(0.4f, 0.42f, 0.5f, 1));
  // Offsets count from the bottom edge of the box: this button spans 205 to 335 and Decline spans
  // 45 to 175, which leaves a gap of 30.
  OverlayCanvas::Button(box, "Accept", {{0.5f, 0}, {0.5f, 0}, {680, 130}, {0, 270}}, "Accept",
                        engine::Color(0.2f, 0.55f, 0.95f, 1), [] { Answer(true); });
  OverlayCanvas::Button(box, "Decline", {{0.5f, 0}, {0.5f, 0}, {680, 130}, {0, 110}}, "Decline",
                        engine::Color(0.55f, 0.57f, 0.65f, 1), [] { Answer(false); });
  engine::Log::Info("Privacy consent: asking");
}

void ConsentDialog::Reopen(engine::World& world) {
  // The removal is saved before asking, so a player who quits without answering has no stored
  // answer at the next launch.
  Managers::StorageManager::Remove(storageKey);
  Managers::StorageManager::Save();
  Show(world);
}

}  // namespace Orvane::Bridges
