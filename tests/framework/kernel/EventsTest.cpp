// The "events" component's native text callbacks: which events each message raises, including
// malformed and huge messages, and dispatch by method name.

#include "framework/kernel/Events.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Orvane {
namespace {

// Records every event a native callback can raise, as "Name" or "Name payload".
class NativeCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"PrivacyAccepted", "PrivacyRejected", "PromotionHidden", "PromotionFailed",
                             "ShareSucceed", "ShareFailed", "ShareCancelled"}) {
      IEvent* event = Events::FindEvent(name);
      // Ends SetUp if a name is not found, before the pointer is used.
      ASSERT_NE(event, nullptr) << name;
      // name points to a string literal, so the copied pointer stays valid after the loop.
      handles.emplace_back(event, event->Subscribe([this, name] { raised.emplace_back(name); }));
    }
    // This event carries a bool that a plain handler would not receive, so it gets a typed closure
    // instead. The closure is kept in a member because wrapping it again would not give an equal
    // subscriber to subtract.
    Events::PromotionShowed += showed;
    Events::promptResponseHandler = nullptr;
  }
  void TearDown() override {
    // The events are static and outlive the fixture, while the handlers capture this. Left
    // subscribed, they would write into a destroyed vector when a later test raises the same
    // event.
    for (const auto& [event, handle] : handles) event->Unsubscribe(handle);
    Events::PromotionShowed -= showed;
    Events::promptResponseHandler = nullptr;
  }

  Events receiver;
  std::vector<std::string> raised;
  // A handle is ignored by events of another type, so each one is stored with the event that
  // issued it.
  std::vector<std::pair<IEvent*, SubscriberHandle>> handles;
  Event<bool>::Subscriber showed = Event<bool>::Subscriber::FromClosure(
      [this](bool value) { raised.push_back(std::string("PromotionShowed ") + (value ? "True" : "False")); });
};

// An empty raised list means that the message is accepted but must not raise any of the watched
// events.
struct NativeCase {
  const char* method;
  std::string argument;
  std::vector<std::string> raised;
};

// Shows at most 24 characters of the argument, so the megabyte cases do not flood the test output.
void PrintTo(const NativeCase& c, std::ostream* os) {
  *os << c.method << "(\"" << c.argument.substr(0, 24) << (c.argument.size() > 24 ? "...\")" : "\")");
}

class NativeMessages : public NativeCallbacks, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(NativeMessages, RaiseTheirEvents) {
  // The result tells only whether the method name is known. A malformed argument such as
  // "Showed|yes" also returns true and simply raises nothing.
  EXPECT_TRUE(receiver.ReceiveNativeMessage(GetParam().method, GetParam().argument));
  EXPECT_EQ(raised, GetParam().raised) << GetParam().method << "(\"" << GetParam().argument.substr(0, 40) << "\")";
}

// 1 << 20 is 1048576 characters without a separator, so the whole text is one huge field.
const std::string megabyte(1 << 20, 'x');
// Nothing but separators: 1048576 of them enclose 1048577 empty fields, and the deciding first
// field is empty.
const std::string megabyteOfSeparators(1 << 20, '|');

using Raised = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Events, NativeMessages,
    ::testing::Values(
        // OnPrivacy: the first '|'-separated field decides, exactly.
        NativeCase{"OnPrivacy", "Accepted", Raised{"PrivacyAccepted"}},
        NativeCase{"OnPrivacy", "Rejected", Raised{"PrivacyRejected"}},
        NativeCase{"OnPrivacy", "Accepted|consent|v2", Raised{"PrivacyAccepted"}},
        NativeCase{"OnPrivacy", "Accepted|", Raised{"PrivacyAccepted"}},
        NativeCase{"OnPrivacy", "Rejected|Accepted", Raised{"PrivacyRejected"}},
        NativeCase{"OnPrivacy", "|Accepted", Raised{}},
        NativeCase{"OnPrivacy", "accepted", Raised{}},
        NativeCase{"OnPrivacy", "Accepted ", Raised{}},
        NativeCase{"OnPrivacy", "", Raised{}},
        NativeCase{"OnPrivacy", "|", Raised{}},
        NativeCase{"OnPrivacy", megabyte, Raised{}},
        NativeCase{"OnPrivacy", megabyteOfSeparators, Raised{}},
        NativeCase{"OnPrivacy", "Accepted|" + megabyte, Raised{"PrivacyAccepted"}},
        // OnPromotion: "Showed" needs a boolean second field (any letter case).
        NativeCase{"OnPromotion", "Showed|True", Raised{"PromotionShowed True"}},
        NativeCase{"OnPromotion", "Showed|False", Raised{"PromotionShowed False"}},
        NativeCase{"OnPromotion", "Showed|true", Raised{"PromotionShowed True"}},
        NativeCase{"OnPromotion", "Showed|FALSE", Raised{"PromotionShowed False"}},
        NativeCase{"OnPromotion", "Showed|tRuE|extra|", Raised{"PromotionShowed True"}},
        NativeCase{"OnPromotion", "Showed", Raised{}},
        NativeCase{"OnPromotion", "Showed|", Raised{}},
        NativeCase{"OnPromotion", "Showed||True", Raised{}},
        NativeCase{"OnPromotion", "Showed|yes", Raised{}},
        NativeCase{"OnPromotion", "Showed|1", Raised{}},
        NativeCase{"OnPromotion", "Showed| True", Raised{}},
        NativeCase{"OnPromotion", "Showed|Truex", Raised{}},
        NativeCase{"OnPromotion", "Showed|" + megabyte, Raised{}},
        NativeCase{"OnPromotion", "Showed|False|" + megabyteOfSeparators, Raised{"PromotionShowed False"}},
        NativeCase{"OnPromotion", "Hidden", Raised{"PromotionHidden"}},
        NativeCase{"OnPromotion", "Hidden|True", Raised{"PromotionHidden"}},
        NativeCase{"OnPromotion", "Failed", Raised{"PromotionFailed"}},
        NativeCase{"OnPromotion", "Failed|", Raised{"PromotionFailed"}},
        NativeCase{"OnPromotion", "showed|True", Raised{}},
        NativeCase{"OnPromotion", "", Raised{}},
        NativeCase{"OnPromotion", "||||", Raised{}},
        NativeCase{"OnPromotion", megabyteOfSeparators, Raised{}},
        // OnShare: the whole message, never split.
        NativeCase{"OnShare", "Succeed", Raised{"ShareSucceed"}},
        NativeCase{"OnShare", "Failed", Raised{"ShareFailed"}},
        NativeCase{"OnShare", "Cancelled", Raised{"ShareCancelled"}},
        NativeCase{"OnShare", "Succeed|", Raised{}},
        NativeCase{"OnShare", "Succeed|picture.png", Raised{}},
        NativeCase{"OnShare", "succeed", Raised{}},
        NativeCase{"OnShare", "Canceled", Raised{}},
        NativeCase{"OnShare", "", Raised{}},
        NativeCase{"OnShare", megabyte, Raised{}},
        // OnPromptResponse without a prompt service: dropped.
        NativeCase{"OnPromptResponse", "Accepted", Raised{}}),
    [](const ::testing::TestParamInfo<NativeCase>& param) {
      // GoogleTest needs unique names, so the index is appended. It counts through the whole list
      // and not per method: the 13 OnPrivacy cases end at OnPrivacy12 and the next is
      // OnPromotion13. A case inserted in the middle renumbers those after it.
      return std::string(param.param.method) + std::to_string(param.index);
    });

std::vector<std::string>* promptAnswers = nullptr;

TEST_F(NativeCallbacks, PromptResponseGoesUnchangedToTheInstalledHandler) {
  std::vector<std::string> answers;
  promptAnswers = &answers;
  // The lambda captures nothing and reaches the local vector through promptAnswers, which
  // therefore has to be set first.
  Events::promptResponseHandler = [](const std::string& response) { promptAnswers->push_back(response); };
  // The three answers cover text with a separator, which must not be split, an empty answer, which
  // must still arrive, and a huge one.
  for (const std::string& response : {std::string("OK|typed text"), std::string(), megabyte})
    EXPECT_TRUE(receiver.ReceiveNativeMessage("OnPromptResponse", response));
  EXPECT_EQ(answers, (std::vector<std::string>{"OK|typed text", "", megabyte}));
  EXPECT_TRUE(raised.empty());
  promptAnswers = nullptr;
}

TEST_F(NativeCallbacks, UnknownMethodsAreRefused) {
  // The lookup is exact: other letter case, a trailing space and a longer name all fail. "Succeed"
  // is an argument that OnShare accepts, so a loose match on "onShare" would show up as a raised
  // ShareSucceed.
  for (const char* method : {"", "onShare", "OnShare ", "OnPrivacyX", "Update", "RequestReset"})
    EXPECT_FALSE(receiver.ReceiveNativeMessage(method, "Succeed")) << method;
  EXPECT_TRUE(raised.empty());
}

TEST_F(NativeCallbacks, MethodTableNamesEveryCallback) {
  std::vector<std::string> names;
  for (const Events::NativeMethodEntry& entry : Events::NativeMethods()) names.emplace_back(entry.name);
  // The comparison covers order and number as well as the names, so a new callback in the table
  // needs a new entry here.
  EXPECT_EQ(names, (std::vector<std::string>{"OnPrivacy", "OnPromotion", "OnShare", "OnPromptResponse"}));
  EXPECT_EQ(Events::instanceName, "events");
}

}  // namespace
}  // namespace Orvane
