// A subscription holds one handler on one event and lets it go however its owner ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/kernel/Event.h"
#include "framework/kernel/Subscription.h"

namespace {

struct Listener {
  std::vector<int> heard;
  Orvane::EventSubscription<int> subscription;
  void OnNumber(int n) { heard.push_back(n); }
};

TEST(Subscription, HoldsOneHandlerUntilReleasedOrDestroyed) {
  Orvane::Event<int> numbers("Numbers");
  auto listener = std::make_unique<Listener>();
  listener->subscription.Subscribe(numbers, Orvane::Bind<&Listener::OnNumber>(listener.get()));
  listener->subscription.Subscribe(numbers, Orvane::Bind<&Listener::OnNumber>(listener.get()));  // already held
  numbers.Call(1);
  EXPECT_EQ(listener->heard, std::vector<int>{1});
  EXPECT_EQ(numbers.GetSubscribers().size(), 1u);

  listener->subscription.Release();
  listener->subscription.Release();  // nothing held: nothing happens
  numbers.Call(2);
  EXPECT_EQ(listener->heard, std::vector<int>{1});

  listener->subscription.Subscribe(numbers, Orvane::Bind<&Listener::OnNumber>(listener.get()));
  listener.reset();  // the owner goes without unsubscribing
  EXPECT_TRUE(numbers.GetSubscribers().empty());
  numbers.Call(3);  // would call the freed listener if it had stayed
}

TEST(Subscription, ReleasedDuringTheCallTheOthersStillRunOnce) {
  Orvane::Event<int> numbers("Numbers");
  Listener first, second;
  first.subscription.Subscribe(numbers, Orvane::Bind<&Listener::OnNumber>(&first));
  Orvane::EventSubscription<int> quitter;
  quitter.Subscribe(numbers, Orvane::Event<int>::Subscriber::FromClosure([&](int) { quitter.Release(); }));
  second.subscription.Subscribe(numbers, Orvane::Bind<&Listener::OnNumber>(&second));
  numbers.Call(7);
  numbers.Call(8);
  EXPECT_EQ(first.heard, (std::vector<int>{7, 8}));
  EXPECT_EQ(second.heard, (std::vector<int>{7, 8}));
  EXPECT_FALSE(quitter.active());
}

}  // namespace
