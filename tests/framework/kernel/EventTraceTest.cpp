// The --trace-events hook: called first in every Call with the event's name and its payload as text.

#include "framework/kernel/EventTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/Event.h"
#include "framework/kernel/Events.h"
#include "game/events/Events.h"

namespace Orvane {
namespace {

// Record is installed as a bare function and cannot capture the fixture, so it finds the vector
// here. It must be set whenever the hook can run.
std::vector<std::string>* traced = nullptr;
void Record(std::string_view eventName, std::string_view payload) {
  // Copies both views into a string of its own. The brackets make an empty payload visible, as in
  // "None[]".
  traced->push_back(std::string(eventName) + "[" + std::string(payload) + "]");
}

class Tracing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the hook is installed, so that no traced call meets a null pointer; TearDown
    // undoes the two steps in reverse.
    traced = &lines;
    previous = EventTrace::SetHook(&Record);
  }
  void TearDown() override {
    EventTrace::SetHook(previous);
    traced = nullptr;
  }
  std::vector<std::string> lines;
  EventTrace::Hook previous = nullptr;
};

TEST_F(Tracing, PayloadsAsText) {
  Event<> none{"None"};
  Event<bool> flag{"Flag"};
  Event<int, int> pair{"Pair"};
  Event<std::string> text{"Text"};
  Event<ItemData> item{"Item"};
  Event<engine::Vector2> vector{"Vector"};
  Event<std::string, std::string, std::string> three{"Three"};

  none.Call();
  flag.Call(true);
  flag.Call(false);
  // The smallest int is written as a subtraction because 2147483648 does not fit in a 32-bit int.
  pair.Call(3, -2147483647 - 1);
  text.Call("a b|c");
  text.Call("");
  item.Call(ItemData{"skins", "red", 12});
  vector.Call({1.5f, -2.0f});
  // At most two decimals are kept: 0.126 becomes 0.13, and -0.001 becomes 0 without a minus sign.
  vector.Call({0.126f, -0.001f});
  vector.Call({100.0f, 3.14159f});
  // The empty middle field still gets its separators, hence the two spaces in "Three[x  z]".
  three.Call("x", "", "z");
  Application::Events::SchemeSettingsChanged.Call(nullptr);
  int anything = 0;
  // The pointer really refers to an int, so the trace may test it for null but must not read
  // through it.
  Application::Events::SchemeSettingsChanged.Call(reinterpret_cast<Application::Settings::Scheme*>(&anything));

  EXPECT_EQ(lines, (std::vector<std::string>{
                       "None[]", "Flag[True]", "Flag[False]", "Pair[3 -2147483648]", "Text[a b|c]", "Text[]",
                       "Item[skins red 12]", "Vector[(1.5, -2)]", "Vector[(0.13, 0)]", "Vector[(100, 3.14)]",
                       "Three[x  z]", "SchemeSettingsChanged[null]", "SchemeSettingsChanged[Scheme]"}));
}

TEST_F(Tracing, HookRunsBeforeTheSubscribersOfEveryCall) {
  Event<int> event{"Counted"};
  // Subscriber and hook write to the same vector, so its order shows which of them ran first.
  event += Event<int>::Subscriber::FromClosure([this](int value) {
    lines.push_back("subscriber " + std::to_string(value));
    if (value == 1) Events::LevelStarted.Call(2);  // nested calls are traced as well
  });
  event.Call(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"Counted[1]", "subscriber 1", "LevelStarted[2]"}));
}

TEST_F(Tracing, NoHookNoTrace) {
  // SetHook returns the hook it replaces, which is also how SetUp learns what TearDown has to put
  // back.
  EXPECT_EQ(EventTrace::SetHook(nullptr), &Record);
  EXPECT_EQ(EventTrace::GetHook(), nullptr);
  Events::Update.Call();
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace Orvane
