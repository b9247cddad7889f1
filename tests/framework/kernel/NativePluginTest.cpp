/*
 * Checks both directions of the link between the program and native platform code. Outgoing calls
 * carry a class name, a method name and argument values to one installed function, here a fake
 * that records them as text. Incoming messages may be posted from another thread and wait until a
 * world frame hands them to the events object, so the load phases must run before the frame. The
 * implementation and the log sink are shared by the whole process, which is why tests put nullptr
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/LoadPhases.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/kernel/NativePlugin.h"

using namespace Orvane;
using Native::NativePlugin;

namespace {

std::vector<std::string> calls;
std::vector<std::string> logLines;

Native::Result FakePlatform(std::string_view className, std::string_view method, std::span<const Native::Value> args) {
  std::string call = std::string(className) + "." + std::string(method) + "(";
  // get_if yields null for a type that is not held, so a value that is neither an integer nor a
  // string adds nothing. Several arguments would be joined without a separator.
  for (const Native::Value& v : args) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) call += std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&v)) call += *s;
  }
  calls.push_back(call + ")");
  if (method == Native::Vibration::isAvailable) return {true, true};
  if (method == Native::Internal::getBuildNumber) return {true, std::int32_t{42}};
  // Reports that the call was made but carries no value.
  return {true, {}};
}

void CaptureLog(engine::LogLevel, std::string_view line) { logLines.emplace_back(line); }

}  // namespace

TEST(NativePlugin, WithoutAnImplementationNothingHappens) {
  NativePlugin::Install(nullptr);
  const Native::Result r = NativePlugin::Call(Native::Vibration::className, Native::Vibration::isAvailable);
  EXPECT_FALSE(r.called);
  // When nothing was called, the caller's own fallback comes back: false here, -1 below.
  EXPECT_FALSE(r.AsBool(false));
  EXPECT_EQ(r.AsInt(-1), -1);
}

TEST(NativePlugin, CallsReachTheInstalledImplementationByName) {
  NativePlugin::Install(&FakePlatform);
  const Native::Value style = std::int32_t{2};
  // {&style, 1} is a view of one value, so style must live until the call returns.
  EXPECT_TRUE(NativePlugin::Call(Native::Vibration::className, Native::Vibration::vibrate, {&style, 1}).called);
  EXPECT_TRUE(NativePlugin::Call(Native::Vibration::className, Native::Vibration::isAvailable).AsBool(false));
  EXPECT_EQ(NativePlugin::Call(Native::Internal::className, Native::Internal::getBuildNumber).AsInt(0), 42);
  EXPECT_EQ(calls.front(), "com.orvane.vibration.Vibration.vibrate(2)");
  NativePlugin::Install(nullptr);
}

TEST(NativePlugin, MessagesFromAnyThreadReachTheEventsObjectOnceDelivered) {
  engine::World world;
  engine::LoadPhases phases;
  AddKernelLoadEntryPoints(phases, world);
  // Runs the entry points before any message is posted. They were registered with the same world
  // whose frame delivers the messages below.
  phases.RunAll();
  std::vector<std::string> raised;
  Events::ShareSucceed += Event<>::Subscriber::FromClosure([&] { raised.push_back("succeed"); });
  Events::ShareCancelled += Event<>::Subscriber::FromClosure([&] { raised.push_back("cancelled"); });

  std::thread platform([] {
    NativePlugin::PostMessage("OnShare", "Succeed");
    NativePlugin::PostMessage("OnShare", "Cancelled");
  });
  // After the join both messages are certainly posted, so the empty list below shows that delivery
  // waits for the frame and not that the thread was slow.
  platform.join();
  EXPECT_TRUE(raised.empty());  // nothing runs off the main thread
  world.RunFrame(1.0f / 60);    // the frame's input phase delivers them
  EXPECT_EQ(raised, (std::vector<std::string>{"succeed", "cancelled"}));
}

TEST(NativePlugin, AMessageForAnUnknownMethodIsLoggedAndDropped) {
  engine::World world;
  engine::LoadPhases phases;
  AddKernelLoadEntryPoints(phases, world);
  phases.RunAll();
  // Installed after loading, so lines logged by the load phases do not count towards the single
  // line expected below.
  engine::Log::SetSink(&CaptureLog);
  NativePlugin::PostMessage("OnNothing", "x");
  world.RunFrame(1.0f / 60);
  engine::Log::SetSink(nullptr);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("OnNothing"), std::string::npos);
}
