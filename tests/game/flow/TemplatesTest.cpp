// The screen and panel templates of the game's content: each loads with the registered types,
// its fields point at objects that carry what the code uses, the presentations stack in the
// right order, and the Currency panel's data files place it.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "framework/entities/Button.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/entities/Text.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/panels/Currency.h"
#include "game/flow/screens/Fade.h"
#include "game/flow/screens/Finish.h"
#include "game/flow/screens/Game.h"
#include "game/flow/screens/Menu.h"
#include "game/flow/screens/Preloader.h"

namespace {

namespace Screens = Orvane::Application::Screens;
using Orvane::Templates;

class TemplatesTest : public ::testing::Test {
 protected:
  TemplatesTest() {
    // The folders come from build definitions, so the tests do not depend on the directory they
    // are started from. GoogleTest constructs the fixture anew for each test, so this setup is
    // repeated every time.
    engine::Paths::SetContentDirectory(std::string(ORVANE_SOURCE_DIR) + "/content");
    // The screens' sprites are drawn by the build into its generated content.
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
    Orvane::ContentStore::Reset();
    Templates::Reset();
    // All three registrations come before any Root call, since the templates mix engine UI
    // components, framework entities and the game's screens and panels.
    Templates::AddComponentTypes(&engine::RegisterUIComponents);
    Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
    Templates::AddComponentTypes(&Orvane::Application::RegisterFlowComponents);
  }
  // Throws instead of returning null, so callers can use the reference at once. GoogleTest's fatal
  // assertions need a function returning void, which this is not; the exception fails the test and
  // names the template and the type.
  template <class T>
  static T& Root(std::string_view path) {
    T* entity = Templates::Load(path).root().GetComponent<T>();
    if (entity == nullptr) throw std::runtime_error(std::string(path) + " has no " + typeid(T).name());
    return *entity;
  }
  // Gives null both for an unset reference and for an object lacking the component, so one check
  // against null covers both. It looks only at the referenced object itself; components further
  // down need GetComponentInChildren.
  template <class C, class R>
  static C* On(const R& reference) {
    return reference ? reference->gameObject().template GetComponent<C>() : nullptr;
  }
};

TEST_F(TemplatesTest, ThePreloaderHasAFilledBarAndAStepTextTemplate) {
  auto& preloader = Root<Screens::Preloader>("Prefabs/UI/Screens/preloader");
  const engine::Image* bar = On<engine::Image>(preloader.foreground);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->type(), engine::ImageType::Filled);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
  ASSERT_TRUE(preloader.description);
  EXPECT_EQ(preloader.description->parameter, "{0}");
  EXPECT_NE(On<engine::Text>(preloader.description), nullptr);
  EXPECT_GT(preloader.hidingAnimationTime, 0.0f);
}

TEST_F(TemplatesTest, TheScreensPointAtTheirTextsButtonsAndBlackImage) {
  auto& menu = Root<Screens::Menu>("Prefabs/UI/Screens/menu");
  // The prompt fades as a whole (its group), the text on its dark backing panel.
  ASSERT_TRUE(menu.text);
  // The group must be on the very object the field points at, while the drawn text may sit below
  // it, hence the two different lookups.
  EXPECT_NE(On<engine::CanvasGroup>(menu.text), nullptr);
  const auto* prompt = menu.text->gameObject().GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->text(), "Touch to play");

  auto& game = Root<Screens::Game>("Prefabs/UI/Screens/game");
  EXPECT_TRUE(game.buttonRestart);
  EXPECT_TRUE(game.buttonSucceed);
  // Two fields set to the same object would pass the checks above. The cast brings both pointers
  // to the common Button type so they can be compared.
  EXPECT_NE(game.buttonRestart.get(), static_cast<Orvane::Entities::Button*>(game.buttonSucceed.get()));

  auto& finish = Root<Screens::Finish>("Prefabs/UI/Screens/finish");
  // Each text sits on its own backing, both under a group that the screen fades.
  for (const auto* text : {&finish.textSucceed, &finish.textLose}) {
    // These checks stop the test, because the comparison after the loop dereferences both texts
    // without testing them.
    ASSERT_NE(On<engine::CanvasGroup>(*text), nullptr);
    ASSERT_NE((*text)->gameObject().GetComponentInChildren<engine::Text>(true), nullptr);
  }
  // Requires only that the two messages differ, so their wording can change freely, but one copied
  // over the other is caught.
  EXPECT_NE(finish.textSucceed->gameObject().GetComponentInChildren<engine::Text>(true)->text(),
            finish.textLose->gameObject().GetComponentInChildren<engine::Text>(true)->text());
  // The texts fade 0.05 s quicker than the screen: its times leave room for that.
  EXPECT_GE(finish.showingAnimationTime, Screens::Finish::textFadeLead);
  // Equality is allowed: the text's time may shrink to zero but not below. A 0.3 s screen leaves
  // its text 0.25 s, while 0.04 s would give -0.01 s.
  EXPECT_GE(finish.hidingAnimationTime, Screens::Finish::textFadeLead);

  auto& fade = Root<Screens::Fade>("Prefabs/UI/Screens/fade");
  const engine::Image* black = On<engine::Image>(fade.background);
  ASSERT_NE(black, nullptr);
  // Alpha is part of the comparison: a black but translucent image would fail.
  EXPECT_EQ(black->color(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_GT(fade.showingAnimationTime, 0.0f);
  // The comparison is strict, as equal times would leave nothing to see. With a hide of 0.5 s and
  // a stay of 0.25 s, 0.25 s remains for the fade itself.
  EXPECT_GT(fade.hidingAnimationTime, fade.stayTime);  // part of the fade-out shows

  auto& currency = Root<Orvane::Application::Panels::Currency>("Prefabs/UI/Panels/currency");
  ASSERT_TRUE(currency.currencyText);
  EXPECT_EQ(currency.currencyText->parameter, "{0}");
}

TEST_F(TemplatesTest, ThePreloaderIsOnTopAndTheFadeCoversEverythingElse) {
  // Listed from the bottom of the stack to the top. A new screen or panel belongs at its place in
  // this list, not at the end.
  const std::pair<const char*, int> order[] = {
      {"menu", Root<Screens::Menu>("Prefabs/UI/Screens/menu").orderInParent},
      {"game", Root<Screens::Game>("Prefabs/UI/Screens/game").orderInParent},
      {"finish", Root<Screens::Finish>("Prefabs/UI/Screens/finish").orderInParent},
      {"currency", Root<Orvane::Application::Panels::Currency>("Prefabs/UI/Panels/currency").orderInParent},
      {"fade", Root<Screens::Fade>("Prefabs/UI/Screens/fade").orderInParent},
      {"preloader", Root<Screens::Preloader>("Prefabs/UI/Screens/preloader").orderInParent},
  };
  // Comparing neighbours is enough to order the whole list: six entries need five comparisons,
  // starting at 1 because each looks back one. Equal numbers fail too, as they would not settle
  // which one is in front.
  for (std::size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(order[i - 1].second, order[i].second) << order[i - 1].first << " before " << order[i].first;
}

TEST_F(TemplatesTest, TheCurrencyPanelShowsOnTheMenuGameAndFinishScreens) {
  // A set, so the order of the listing does not matter. The comparison is exact: an additional
  // file, such as one for the Preloader screen, fails just like a missing one.
  std::set<std::string> names;
  // The slash in the search keeps out names that merely contain "Currency-" further in. The part
  // after the last slash is kept, so a path ending in "/Currency-Menu-null" yields
  // "Currency-Menu-null": panel, screen, then popup, with "null" for none.
  for (const engine::ResourceEntry& entry :
       Orvane::ContentStore::Get().List(Orvane::Panels::Panel::dataFilesPath, engine::ResourceKind::Text()))
    if (entry.path.find("/Currency-") != std::string::npos) names.insert(entry.path.substr(entry.path.rfind('/') + 1));
  EXPECT_EQ(names, (std::set<std::string>{"Currency-Finish-null", "Currency-Game-null", "Currency-Menu-null"}));
}

}  // namespace
