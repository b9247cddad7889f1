/*
 * Runs kernel start-up against small tables of fake types and checks what happens on which frame.
 * StartUp fills the process-wide tables, runs the load phases that put the director in place and
 * then calls Director::Initialize; the frames run after that take the types one by one and finally
 * announce the start. Fake types and recorded subscribers write to one shared journal, so
 * comparing it checks order and content together. Later tests cover quitting, a failing type, the
 * choice of types from a table, and calls made in the wrong state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/World.h"
#include "framework/kernel/DependenciesManager.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/kernel/StaticInitialization.h"

using Orvane::Events;
using Orvane::InitializationTables;
using Orvane::InitializationType;
using Orvane::Directors::Director;

namespace {

std::vector<std::string> journal;  // what the fake types and subscribers did, in order

// The number makes each instantiation a separate type, and since the base is parameterised by that
// type, each has its own initialised state. Its three steps log the number, so the journal shows
// which type ran which step.
template <int N>
struct FakeManager : Orvane::StaticInitialization<FakeManager<N>> {
  static void Initialize() { journal.push_back("init " + std::to_string(N)); }
  static void BindGlobal() { journal.push_back("bind global " + std::to_string(N)); }
  static void BindUI() { journal.push_back("bind ui " + std::to_string(N)); }
};

template <int N>
constexpr InitializationType Row(std::string_view name, std::string_view ns, bool marker = false) {
  // The row stores EnsureInitialized, not Initialize, so a type that was already used before
  // start-up is not initialised a second time.
  return {name, ns, marker, &FakeManager<N>::EnsureInitialized, &FakeManager<N>::BindGlobal, &FakeManager<N>::BindUI};
}

// Initialize throws, which makes the row built from this type fail at its initialise step.
struct Failing : Orvane::StaticInitialization<Failing> {
  static void Initialize() { throw std::runtime_error("failing type broke"); }
};

// A whole kernel start-up on a fresh world, with a recording progress callback.
class DirectorTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::LoadPhases phases;
  std::vector<std::pair<float, std::string>> progress;

  // The order matters. The tables are shared by the whole process, so rows of an earlier test are
  // cleared before new ones are added; the load phases must run before Initialize, which throws
  // when there is no director. Clearing the journal first also drops whatever a test triggered
  // beforehand.
  void StartUp(std::span<const InitializationType> table) {
    journal.clear();
    InitializationTables::Clear();
    InitializationTables::Add(table);
    Orvane::AddKernelLoadEntryPoints(phases, world);
    phases.RunAll();
    Director::Initialize([this](float p, const std::string& name) { progress.emplace_back(p, name); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60);
  }
  void Record(Orvane::Event<>& e, const char* name) {
    // The closure keeps the pointer, not the characters, so name must outlive the subscription.
    // The callers here pass string literals.
    e += Orvane::Event<>::Subscriber::FromClosure([name] { journal.push_back(name); });
  }
};

// Alpha and Gamma qualify by their namespaces. Beta sits in plain Orvane and is accepted because
// of its marker.
constexpr InitializationType threeTypes[] = {
    Row<1>("Alpha", "Orvane.Managers"),
    Row<2>("Beta", "Orvane", true),
    Row<3>("Gamma", "Orvane.Application.Managers"),
};

}  // namespace

TEST_F(DirectorTest, ReportsProgressPerTypeWithTheFirstReportInsideInitialize) {
  StartUp(threeTypes);
  // The first report is made inside Initialize, so a loading screen has a name to show before any
  // frame has run. With three types the reported values are 0/3, 1/3 and 2/3: each counts the
  // types finished before the named one, and 1 is not reported.
  ASSERT_EQ(progress.size(), 1u);  // before any frame ran
  EXPECT_EQ(progress[0], std::make_pair(0.0f, std::string("Alpha")));
  Frames(6);
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_FLOAT_EQ(progress[1].first, 1.0f / 3);
  EXPECT_EQ(progress[1].second, "Beta");
  EXPECT_FLOAT_EQ(progress[2].first, 2.0f / 3);
  EXPECT_EQ(progress[2].second, "Gamma");
  EXPECT_EQ(journal, (std::vector<std::string>{"init 1", "bind global 1", "bind ui 1", "init 2", "bind global 2",
                                               "bind ui 2", "init 3", "bind global 3", "bind ui 3"}));
}

TEST_F(DirectorTest, AnnouncesStartTwoFramesPerTypeAfterInitialize) {
  Record(Events::ApplicationLoaded, "loaded");
  Record(Events::ApplicationStarted, "started");
  Record(Events::PreReset, "pre");
  Record(Events::Reset, "reset");
  Record(Events::PostReset, "post");
  StartUp(threeTypes);
  // Each type takes two frames, so three types need six. After five the last type is not finished
  // and nothing has been announced.
  Frames(5);
  EXPECT_FALSE(Director::IsApplicationLoaded());
  // Drops the entries of the types' own steps, leaving just what the sixth frame announces.
  journal.clear();
  Frames(1);  // frame 6 = 2 x 3 types after the frame of Initialize (frame 0)
  EXPECT_EQ(journal, (std::vector<std::string>{"loaded", "started", "pre", "reset", "post"}));
  EXPECT_TRUE(Director::IsApplicationLoaded());
  EXPECT_TRUE(Director::IsApplicationStartedAndReset());
}

TEST_F(DirectorTest, UpdateFlowsOnlyFromTheFrameAfterTheFirstPostReset) {
  std::vector<std::int64_t> updates;
  Events::Update += Orvane::Event<>::Subscriber::FromClosure([&] { updates.push_back(world.clock().frameCount); });
  StartUp(threeTypes);
  // Frame 6 is the one that raises PostReset, and Update must still be silent on it. The next two
  // frames are 7 and 8, the numbers expected below.
  Frames(6);
  EXPECT_TRUE(updates.empty());
  Frames(2);
  EXPECT_EQ(updates, (std::vector<std::int64_t>{7, 8}));
}

TEST_F(DirectorTest, DirectorStartedIsRaisedOnTheDirectorsFirstFrame) {
  Record(Events::DirectorStarted, "director started");
  StartUp(threeTypes);
  // Initialize has already reported the first type's name, yet none of its steps has run. That
  // work waits for the first frame, where DirectorStarted comes ahead of it.
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_EQ(journal.front(), "director started");
  Frames(3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "director started"), 1);
}

TEST_F(DirectorTest, PlatformNotificationsPauseAndResumeOncePerChangeWithPausedAlwaysFalse) {
  std::vector<std::string> seen;
  Events::ApplicationPaused += Orvane::Event<bool>::Subscriber::FromClosure(
      [&](bool audio) { seen.push_back(audio ? "paused(true)" : "paused(false)"); });
  Events::ApplicationResumed += Orvane::Event<>::Subscriber::FromClosure([&] { seen.push_back("resumed"); });
  StartUp(threeTypes);
  Frames(1);
  using Notify = void (engine::World::*)(bool);
  struct Step {
    Notify notify;
    bool state;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  const Notify focus = &engine::World::NotifyFocus, pause = &engine::World::NotifyPause;
  // The rows share one world and build on each other, so their order matters. The second row
  // resumes because the first left the game paused. The row that pauses and then regains focus
  // ends still paused, since the pause itself has not ended, and the row after it needs a single
  // step to resume. Moving or removing a row can change what later rows should expect.
  const Case cases[] = {
      {"focus lost", {{focus, false}}, {"paused(false)"}},
      {"focus gained", {{focus, true}}, {"resumed"}},
      {"pause began", {{pause, true}}, {"paused(false)"}},
      {"pause ended", {{pause, false}}, {"resumed"}},
      // A minimised desktop window reports both; the game pauses and resumes once.
      {"minimised", {{focus, false}, {pause, true}}, {"paused(false)"}},
      {"restored", {{pause, false}, {focus, true}}, {"resumed"}},
      {"paused, then focus lost and regained", {{pause, true}, {focus, false}, {focus, true}}, {"paused(false)"}},
      {"pause ended while focus regained", {{pause, false}}, {"resumed"}},
      {"repeated focus lost", {{focus, false}, {focus, false}, {focus, true}}, {"paused(false)", "resumed"}},
  };
  for (const Case& c : cases) {
    seen.clear();
    // Calls the chosen World method through a member pointer. The first pair of parentheses is
    // required, because a call binds more tightly than the .* operator.
    for (const Step& step : c.steps) (world.*step.notify)(step.state);
    EXPECT_EQ(seen, c.expected) << c.what;
  }
}

TEST_F(DirectorTest, QuitClearsLoadedAndStartedButNotReset) {
  StartUp(threeTypes);
  // Six frames complete the start and the seventh is an ordinary one, so quitting happens in
  // normal running.
  Frames(7);
  ASSERT_TRUE(Director::IsApplicationStartedAndReset());
  world.NotifyQuit();
  EXPECT_FALSE(Director::IsApplicationLoaded());
  EXPECT_FALSE(Director::IsApplicationStarted());
  // This is false although the reset flag below stays true: the combined state needs both parts,
  // and quitting took away the started one.
  EXPECT_FALSE(Director::IsApplicationStartedAndReset());
  EXPECT_TRUE(Director::IsApplicationReset());
  std::vector<int> updates;
  Events::Update += Orvane::Event<>::Subscriber::FromClosure([&] { updates.push_back(1); });
  Frames(2);
  EXPECT_TRUE(updates.empty());
}

TEST_F(DirectorTest, ATypeInitialisedEarlierIsNotInitialisedAgainButStillBound) {
  // This logs init 2, but StartUp clears the journal, so the expected list has no init for type 2
  // while both of its bind steps are still there.
  FakeManager<2>::EnsureInitialized();  // "earlier use"
  StartUp(threeTypes);
  Frames(6);
  EXPECT_EQ(journal, (std::vector<std::string>{"init 1", "bind global 1", "bind ui 1", "bind global 2", "bind ui 2",
                                               "init 3", "bind global 3", "bind ui 3"}));
}

TEST_F(DirectorTest, AFailingStepStopsStartUp) {
  static constexpr InitializationType table[] = {
      Row<1>("Alpha", "Orvane.Managers"),
      InitializationType::Of<Failing>("Failing", "Orvane.Managers"),
      Row<3>("Gamma", "Orvane.Managers"),
  };
  Record(Events::ApplicationLoaded, "loaded");
  StartUp(table);
  // These two frames belong to Alpha. The third, run inside the try block, is the one that reaches
  // Failing.
  Frames(2);
  try {
    Frames(1);
    FAIL() << "the failing step should end the frame with its exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "failing type broke");
  }
  // Ten more frames are enough for the remaining type and the announcement, so their absence shows
  // that start-up does not pick up again after the exception. The two progress reports are those
  // for Alpha and Failing.
  Frames(10);
  EXPECT_EQ(progress.size(), 2u);
  EXPECT_FALSE(Director::IsApplicationLoaded());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "loaded"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "init 3"), 0);
}

TEST_F(DirectorTest, DiscoveryKeepsManagersAndMarkedServicesInTableOrder) {
  // A row passes in one of two ways: its namespace is exactly Orvane.Managers or
  // Orvane.Application.Managers, or it is marked and lies in Orvane or below. Rows 1 and 6 pass by
  // marker, 3 and 7 by namespace; 2, 4 and 5 fail both tests.
  static constexpr InitializationType table[] = {
      Row<1>("Marked", "Orvane", true),
      Row<2>("Unmarked", "Orvane", false),
      Row<3>("Manager", "Orvane.Managers"),
      Row<4>("NestedNamespace", "Orvane.Managers.Internal"),  // not exactly a managers namespace
      Row<5>("Foreign", "Elsewhere", true),                   // marked, but outside Orvane
      Row<6>("Inspector", "Orvane.Inspector", true),
      Row<7>("GameManager", "Orvane.Application.Managers"),
  };
  StartUp(table);
  std::vector<std::string> names;
  for (const InitializationType& t : Director::instance()->GetInitializationTypes()) names.emplace_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Marked", "Manager", "Inspector", "GameManager"}));
}

TEST_F(DirectorTest, AnEmptyListFailsWithTheExactMessage) {
  // The table is not empty, but its one row is unmarked and outside the managers namespaces, so
  // nothing is left after the selection.
  static constexpr InitializationType table[] = {Row<1>("Unmarked", "Orvane")};
  InitializationTables::Clear();
  InitializationTables::Add(table);
  Orvane::AddKernelLoadEntryPoints(phases, world);
  phases.RunAll();
  try {
    // The set-up is written out instead of using StartUp so that Initialize alone stands inside
    // the try block and the exception must come from it.
    Director::Initialize([](float, const std::string&) {});
    FAIL();
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Unfortunately, it was not possible to determine a sufficient number of classes for initialization.");
  }
}

TEST(DirectorMisuse, InitializeNeedsTheDirectorAndACallback) {
  // Runs before Create, so it relies on no director being left over from an earlier test. The
  // error types differ on purpose below: a call in the wrong state gives logic_error, a null
  // callback invalid_argument.
  EXPECT_THROW(Director::Initialize([](float, const std::string&) {}), std::logic_error);
  engine::World world;
  Director::Create(world);
  EXPECT_THROW(Director::Initialize(nullptr), std::invalid_argument);
  EXPECT_THROW(Director::Create(world), std::logic_error);
}

TEST(Exceptions, DependencyMessagesListTheDependencies) {
  // The text is compared in full, line breaks included: a fixed introduction, a blank line, then
  // one dependency per line in a set order.
  EXPECT_STREQ(Orvane::Exceptions::NotSupportedNativeDependency().what(),
               "This method is not supported.\nConsider to add one of the following dependencies:\n\n"
               "@orvane-ios\n@orvane-android");
  EXPECT_STREQ(Orvane::Exceptions::NotSupportedPublisherDependency().what(),
               "This method is not supported.\nConsider to add one of the following dependencies:\n\n"
               "@orvane\n@brenlow\n@velmora");
  EXPECT_NO_THROW(Orvane::Managers::DependenciesManager::ValidateDependency<
                  Orvane::Exceptions::NotSupportedNativeDependency>(nullptr));
}
