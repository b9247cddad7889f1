// Event<Args...>: invocation order, the shared cursor under removal/addition/re-raising, subscriber
// equality, failures, and the IEvent forms (plain handles and boxed payloads).

#include "framework/kernel/Event.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "framework/kernel/ItemData.h"

namespace Orvane {
namespace {

using Log = std::vector<std::string>;

// A subscriber target that records its id and then runs an optional action.
struct Probe {
  // Derived is created without arguments, which needs this constructor. It leaves log null, so a
  // log must be assigned before Hit runs.
  Probe() = default;
  explicit Probe(std::string id_, Log* log_ = nullptr) : id(std::move(id_)), log(log_) {}

  std::string id;
  Log* log = nullptr;
  std::function<void()> action;

  // Records the id before acting, so an action that throws or raises the event again still leaves
  // this probe in the log, in true call order. Nothing checks log for null.
  void Hit() {
    log->push_back(id);
    if (action) action();
  }
  // Same body as Hit, so a code-folding optimiser could be tempted to merge them.
  void HitToo() {
    log->push_back(id);
    if (action) action();
  }
};

// The int gives this base a size, so the Probe part of a Derived starts at another address than
// the whole object.
struct Other {
  int padding = 0;
};
// Probe is not the first base, so binding needs a pointer adjustment.
struct Derived : Other, Probe {};

// A plain function has no target object to hold a log, so the two static handlers write here. A
// test must point it at its own Log before raising the event.
Log* staticLog = nullptr;
void StaticHandler() { staticLog->push_back("static"); }
void OtherStaticHandler() { staticLog->push_back("other"); }

// The space is added only once out has text, so {"A", "B"} becomes "A B" and an empty log becomes
// "".
std::string Join(const Log& log) {
  std::string out;
  for (const std::string& entry : log) out += (out.empty() ? "" : " ") + entry;
  return out;
}

// Four probes A, B, C, D subscribed in that order to one payload-less event.
class FourSubscribers : public ::testing::Test {
 public:
  void SetUp() override {
    // E gets the log although it is not subscribed here, because one case adds it during a call
    // and Hit would then write through a null pointer.
    for (Probe* p : {&a, &b, &c, &d, &e}) p->log = &log;
    for (Probe* p : {&a, &b, &c, &d}) event += Bind<&Probe::Hit>(p);
  }
  // Builds a new subscriber on each use. It can still subtract the one added in SetUp, because
  // subscribers are compared by target and method.
  static Event<>::Subscriber Of(Probe& p) { return Bind<&Probe::Hit>(&p); }
  // Clearing first makes the result cover exactly one outer call, together with any calls nested
  // in it.
  std::string Raise() {
    log.clear();
    event.Call();
    return Join(log);
  }

  Event<> event{"Test"};
  Log log;
  Probe a{"A"}, b{"B"}, c{"C"}, d{"D"}, e{"E"};
};

// The two strings are the joined logs of two raises in a row: the first shows the effect inside
// the call that changes the list, the second the list it leaves behind.
struct CursorCase {
  const char* description;
  std::function<void(FourSubscribers&)> arrange;  // sets the probes' actions
  const char* firstCall;
  const char* secondCall;
};

// GoogleTest finds this overload through the argument's namespace and prints the description
// instead of the bytes of the struct.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.description; }

// FourSubscribers already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CursorTest : public FourSubscribers, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, ChangesDuringACall) {
  GetParam().arrange(*this);
  // The second raise works with the list and the actions left by this one, so the two checks
  // cannot be swapped.
  EXPECT_EQ(Raise(), GetParam().firstCall);
  EXPECT_EQ(Raise(), GetParam().secondCall);
}

// Actions run every time their probe runs; subtracting an absent subscriber changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Event, CursorTest,
    ::testing::Values(
        CursorCase{"B subtracts A: C and D still run once each",
                   [](FourSubscribers& f) { f.b.action = [&f] { f.event -= FourSubscribers::Of(f.a); }; },
                   "A B C D", "B C D"},
        CursorCase{"B subtracts D: D does not run",
                   [](FourSubscribers& f) { f.b.action = [&f] { f.event -= FourSubscribers::Of(f.d); }; },
                   "A B C", "A B C"},
        CursorCase{"B subtracts C: the next one is removed before its turn",
                   [](FourSubscribers& f) { f.b.action = [&f] { f.event -= FourSubscribers::Of(f.c); }; },
                   "A B D", "A B D"},
        CursorCase{"B subtracts itself: C and D run",
                   [](FourSubscribers& f) { f.b.action = [&f] { f.event -= FourSubscribers::Of(f.b); }; },
                   "A B C D", "A C D"},
        CursorCase{"B subtracts A and itself",
                   [](FourSubscribers& f) {
                     // Two entries at or before the running position go in one action. The list
                     // shrinks from A B C D to C D, and C must still come next rather than be
                     // skipped.
                     f.b.action = [&f] {
                       f.event -= FourSubscribers::Of(f.a);
                       f.event -= FourSubscribers::Of(f.b);
                     };
                   },
                   "A B C D", "C D"},
        CursorCase{"D subtracts A at the end of the list",
                   [](FourSubscribers& f) { f.d.action = [&f] { f.event -= FourSubscribers::Of(f.a); }; },
                   "A B C D", "B C D"},
        CursorCase{"A subtracts every other subscriber",
                   [](FourSubscribers& f) {
                     // Nothing is left to visit after A, so the call ends there. In the second
                     // call the same three subtractions run again and find nothing.
                     f.a.action = [&f] {
                       for (Probe* p : {&f.b, &f.c, &f.d}) f.event -= FourSubscribers::Of(*p);
                     };
                   },
                   "A", "A"},
        CursorCase{"B adds E: E first runs in the next call",
                   [](FourSubscribers& f) {
                     // E lands at the end of the list, ahead of the running position, yet the call
                     // in progress must not reach it.
                     f.b.action = [&f] {
                       f.event += FourSubscribers::Of(f.e);
                       // Without this the second call would add E once more.
                       f.b.action = nullptr;
                     };
                   },
                   "A B C D", "A B C D E"},
        CursorCase{"B re-raises once: the outer call ends when the inner one returns",
                   [](FourSubscribers& f) {
                     // The first log is A B from the outer call followed by A B C D from the
                     // nested one. The nested call runs the shared cursor to the end, so the outer
                     // call does not go on to C and D.
                     f.b.action = [&f] {
                       f.b.action = nullptr;
                       f.event.Call();
                     };
                   },
                   "A B A B C D", "A B C D"},
        CursorCase{"C re-raises once and the inner call subtracts A",
                   [](FourSubscribers& f) {
                     // The first log is A B C from the outer call, then A B C D from the nested
                     // one, where A has already run when B subtracts it. The second call finds B C
                     // D, and B's subtraction of A no longer changes anything.
                     f.c.action = [&f] {
                       f.c.action = nullptr;
                       f.b.action = [&f] { f.event -= FourSubscribers::Of(f.a); };
                       f.event.Call();
                     };
                   },
                   "A B C A B C D", "B C D"},
        CursorCase{"subtracting a subscriber that is not in the list",
                   [](FourSubscribers& f) { f.b.action = [&f] { f.event -= FourSubscribers::Of(f.e); }; },
                   "A B C D", "A B C D"}),
    [](const ::testing::TestParamInfo<CursorCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(FourSubscribers, NoSubscribersReturnsAtOnce) {
  // A separate event is needed, since the fixture's own has four subscribers. The payload is
  // passed even though nobody receives it.
  Event<int> empty{"Empty"};
  empty.Call(3);
  EXPECT_TRUE(empty.GetSubscribers().empty());
}

TEST_F(FourSubscribers, DuplicateRunsTwiceAndOneSubtractionRemovesTheFirst) {
  // The list accepts duplicates. From A B C D A the front entry goes first, which shows as B C D
  // A; removing the last one would show as A B C D.
  event += Of(a);
  EXPECT_EQ(Raise(), "A B C D A");
  event -= Of(a);
  EXPECT_EQ(Raise(), "B C D A");
  event -= Of(a);
  EXPECT_EQ(Raise(), "B C D");
}

TEST_F(FourSubscribers, ThrowingSubscriberEndsTheCallAndKeepsTheList) {
  // The flag lives outside the closure, so B can fail in one call and succeed in the next without
  // touching the list or the action.
  bool fail = true;
  b.action = [&fail] {
    if (fail) throw std::runtime_error("subscriber B failed");
  };
  log.clear();
  // Raise is not used here, because the exception would leave it before it could return the log.
  EXPECT_THROW(event.Call(), std::runtime_error);
  EXPECT_EQ(Join(log), "A B");
  ASSERT_EQ(event.GetSubscribers().size(), 4u);
  fail = false;
  // The next call has to begin at A again; a cursor still standing where B threw would give a
  // shorter log.
  EXPECT_EQ(Raise(), "A B C D");
}

TEST_F(FourSubscribers, UnsubscribeDuringACallStaysInsideTheList) {
  // Not the safe removal: it may skip the subscriber after the removed one, but never reads past
  // the end of the list.
  const SubscriberHandle handle = event.Subscribe([] {});
  event -= Of(d);  // the list is now A B C handle
  // B runs second in a list of four, and its three removals leave B alone. The list is then
  // shorter than the position already reached, so the call has to notice the new size and stop.
  b.action = [&] {
    event.Unsubscribe(Of(a).ToHandle());
    event.Unsubscribe(Of(c).ToHandle());
    event.Unsubscribe(handle);
  };
  log.clear();
  event.Call();
  EXPECT_EQ(Join(log), "A B");
  b.action = nullptr;
  EXPECT_EQ(Raise(), "B");
}

TEST(EventSubscriber, EqualityByTargetAndMethod) {
  Log log;
  Probe a{"A", &log}, b{"B", &log};
  Derived derived;
  using S = Event<>::Subscriber;
  EXPECT_EQ(S(Bind<&Probe::Hit>(&a)), S::Of<&Probe::Hit>(&a));
  EXPECT_NE(S(Bind<&Probe::Hit>(&a)), S(Bind<&Probe::Hit>(&b)));
  EXPECT_NE(S(Bind<&Probe::Hit>(&a)), S(Bind<&Probe::HitToo>(&a)));
  EXPECT_EQ(S(Bind<&StaticHandler>()), S::Of<&StaticHandler>());
  EXPECT_NE(S(Bind<&StaticHandler>()), S(Bind<&OtherStaticHandler>()));
  // Binding through Derived must store the address of the Probe part. Otherwise a handler added
  // through one pointer type could not be removed through the other.
  EXPECT_EQ(S(Bind<&Probe::Hit>(&derived)), S(Bind<&Probe::Hit>(static_cast<Probe*>(&derived))));

  const auto closure = [] {};
  // A closure offers no target and method to compare, so identity comes from the wrapping: a copy
  // equals its source, but wrapping the same closure again gives an unequal subscriber. Whoever
  // wants to remove a closure must keep the subscriber or its handle.
  const S first = S::FromClosure(closure);
  const S copy = first;
  EXPECT_EQ(first, copy);
  EXPECT_NE(first, S::FromClosure(closure));
}

TEST(EventSubscriber, RebuiltSubscriberRemovesTheEarlierOne) {
  Log log;
  staticLog = &log;
  Derived derived;
  derived.id = "derived";
  derived.log = &log;
  Probe a{"A", &log};
  Event<> event{"Test"};
  event += Bind<&Probe::Hit>(&a);
  // Same target, different method: both entries log "A", so the single "A" at the end proves that
  // subtracting Hit left this one alone.
  event += Bind<&Probe::HitToo>(&a);
  event += Bind<&Probe::Hit>(&derived);
  event += Bind<&StaticHandler>();
  event.Call();
  EXPECT_EQ(Join(log), "A A derived static");

  // The three subtractions use Of instead of Bind, a base pointer instead of the derived one, and
  // a second Bind of the same function. Each must equal an entry added above.
  event -= Event<>::Subscriber::Of<&Probe::Hit>(&a);
  event -= Bind<&Probe::Hit>(static_cast<Probe*>(&derived));
  event -= Bind<&StaticHandler>();
  log.clear();
  event.Call();
  EXPECT_EQ(Join(log), "A");  // HitToo remains
}

TEST(EventSubscriber, PayloadReachesMethodsFunctionsAndClosures) {
  struct Receiver {
    std::vector<std::string> got;
    void OnItem(const ItemData& data, int extra) { got.push_back(data.itemName + std::to_string(extra)); }
  } receiver;
  Event<ItemData, int> event{"Test"};
  event += Bind<&Receiver::OnItem>(&receiver);
  event += Event<ItemData, int>::Subscriber::FromClosure(
      [&receiver](const ItemData& data, int extra) { receiver.got.push_back(data.groupName + std::to_string(extra)); });
  // The method appends itemName and the closure groupName, so the result shows who ran and in
  // which order: 7 gives "item7", then "group7".
  event.Call(ItemData{"group", "item", 2}, 7);
  EXPECT_EQ(receiver.got, (std::vector<std::string>{"item7", "group7"}));
}

TEST(EventSubscriber, BindRejectsANullTarget) {
  Probe* nothing = nullptr;
  // The null is refused while binding, so the error appears where the mistake is made and not at
  // some later raise.
  EXPECT_THROW(Bind<&Probe::Hit>(nothing), std::invalid_argument);
}

TEST(EventSubscriber, ClosureRemovingItselfSurvivesItsOwnCall) {
  Event<> event{"Test"};
  Log log;
  // The closure has to name the subscriber that wraps it, so it captures this optional by
  // reference while it is still empty; the assignment fills it afterwards.
  std::optional<Event<>::Subscriber> self;
  self = Event<>::Subscriber::FromClosure([&event, &self, &log, text = std::string(64, 'x')] {
    event -= *self;
    self.reset();  // the list held the last other owner
    // Both owners have let go by now, so the running call itself must keep the closure alive. The
    // captured text is read here because a closure destroyed too early would have freed it.
    log.push_back(text.substr(0, 1));
  });
  event += *self;
  event.Call();
  EXPECT_EQ(Join(log), "x");
  EXPECT_TRUE(event.GetSubscribers().empty());
}

TEST(IEventInterface, PlainSubscribeReturnsTheHandleToUnsubscribe) {
  Event<int> event{"Test"};
  IEvent& named = event;
  int calls = 0;
  // The handlers take no argument although the event carries an int. Steps of 1 and 10 let the
  // total tell who ran: 11 means both, 10 only the second.
  const SubscriberHandle first = named.Subscribe([&calls] { calls += 1; });
  const SubscriberHandle second = named.Subscribe([&calls] { calls += 10; });
  EXPECT_TRUE(first);
  EXPECT_FALSE(first == second);
  event.Call(5);
  EXPECT_EQ(calls, 11);

  // A handle of another event type is ignored.
  Event<bool> other{"Other"};
  named.Unsubscribe(other.Subscribe([] {}));
  // A default handle refers to no subscriber, so it is ignored like the foreign one above.
  named.Unsubscribe(SubscriberHandle{});
  EXPECT_EQ(event.GetSubscribers().size(), 2u);

  named.Unsubscribe(first);
  calls = 0;
  event.Call(5);
  EXPECT_EQ(calls, 10);
  named.Unsubscribe(first);  // already gone
  EXPECT_EQ(event.GetSubscribers().size(), 1u);
  EXPECT_EQ(named.GetName(), "Test");
}

TEST(IEventInterface, ArrayFormBoxesThePayloadInParameterOrder) {
  std::vector<std::any> boxed;
  // assign replaces the old contents, so one action serves all the events below and boxed holds
  // just the latest payload. The values are copied because the span is only a view.
  const BoxedAction record = [&boxed](std::span<const std::any> payload) { boxed.assign(payload.begin(), payload.end()); };

  Event<bool> one{"One"};
  static_cast<IEvent&>(one).Subscribe(record);
  one.Call(true);
  ASSERT_EQ(boxed.size(), 1u);
  // any_cast throws unless the type matches exactly, so these checks also pin down the type that
  // was boxed.
  EXPECT_EQ(std::any_cast<bool>(boxed[0]), true);

  Event<int, int> two{"Two"};
  static_cast<IEvent&>(two).Subscribe(record);
  two.Call(4, -9);
  ASSERT_EQ(boxed.size(), 2u);
  EXPECT_EQ(std::any_cast<int>(boxed[0]), 4);
  EXPECT_EQ(std::any_cast<int>(boxed[1]), -9);

  Event<std::string, std::string, std::string> three{"Three"};
  static_cast<IEvent&>(three).Subscribe(record);
  three.Call("a", "b", "c");
  ASSERT_EQ(boxed.size(), 3u);
  // The call passed string literals; the cast shows they are boxed as the event's declared
  // std::string and not as const char*.
  EXPECT_EQ(std::any_cast<std::string>(boxed[2]), "c");

  Event<ItemData> item{"Item"};
  static_cast<IEvent&>(item).Subscribe(record);
  item.Call(ItemData{"g", "i", 3});
  EXPECT_EQ(std::any_cast<ItemData>(boxed.at(0)), (ItemData{"g", "i", 3}));

  Event<engine::Vector2> vector{"Vector"};
  static_cast<IEvent&>(vector).Subscribe(record);
  vector.Call({1.5f, 2.0f});
  EXPECT_EQ(std::any_cast<engine::Vector2>(boxed.at(0)), (engine::Vector2{1.5f, 2.0f}));
}

TEST(IEventInterface, ArrayFormOnAPayloadLessEventFails) {
  Event<> event{"Test"};
  try {
    // Naming BoxedAction selects the overload that receives the payload. A try block is used
    // because the message is checked as well as the type.
    static_cast<IEvent&>(event).Subscribe(BoxedAction([](std::span<const std::any>) {}));
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "This should not be called!");
  }
  // The refusal must leave nothing behind, so the list is still empty.
  EXPECT_TRUE(event.GetSubscribers().empty());
}

}  // namespace
}  // namespace Orvane
