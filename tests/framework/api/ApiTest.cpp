// The web API's request form, its query strings, and its answers against a loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/api/Api.h"
#include "framework/api/NameValueCollection.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/framework/api/ApiFixture.h"

namespace apitest {
namespace {

using Orvane::NameValueCollection;
using Orvane::NameValueCollection_ToQueryString;
using Orvane::Api::Api;

// Pairs are added in the order listed, and `expected` is the whole query string with its leading
// question mark.
struct QueryCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> added;
  std::string expected;
};

class QueryStrings : public ::testing::TestWithParam<QueryCase> {};

// Pairs are grouped by key, so a=1, b=2, a=3 comes out as a=1, a=3, b=2, and the values of one key
// keep the order in which they were added.
TEST_P(QueryStrings, PairsInKeyOrderThenValueOrderPercentEncoded) {
  NameValueCollection collection;
  for (const auto& [key, value] : GetParam().added) collection.Add(key, value);
  EXPECT_EQ(NameValueCollection_ToQueryString::ToQueryString(collection), GetParam().expected);
}

// The encoded case shows that a space becomes %20 rather than a plus sign, that keys are encoded
// too, and that é is written as its two UTF-8 bytes. Case names use only letters because
// GoogleTest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryStrings,
    ::testing::Values(QueryCase{"Empty", {}, "?"},
                      QueryCase{"OnePair", {{"build", "42"}}, "?build=42"},
                      QueryCase{"TwoValuesOfAKeyStayTogetherInOrder",
                                {{"a", "1"}, {"b", "2"}, {"a", "3"}},
                                "?a=1&a=3&b=2"},
                      QueryCase{"AmpersandsSpacesAndEqualsAreEncoded",
                                {{"trace", "at f() & g = h"}, {"k y", "é"}},
                                "?trace=at%20f%28%29%20%26%20g%20%3D%20h&k%20y=%C3%A9"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ApiFixture, TheDefaultsFollowTheCallersParameters) {
  Configure("");
  NameValueCollection given;
  given.Add("build", "42");
  const NameValueCollection all = Api::SetParameters(given);
  std::vector<std::string> keys;
  for (const auto& entry : all.entries()) keys.push_back(entry.key);
  // The caller's key stays in front and the four defaults follow in a fixed order, not an
  // alphabetical one.
  EXPECT_EQ(keys, (std::vector<std::string>{"build", "mode", "token", "platform", "less"}));
}

// The base fixture is built first, then the server, and only then is its port known for the
// settings. On destruction the server goes before the base's client.
class ApiRequests : public ApiFixture {
 protected:
  ApiRequests() : server([](const std::string& target) -> nettest::Reply {
      // A test chooses its reply through its own request: a target containing "broken" gets status
      // 500, any other gets 200.
      if (target.find("broken") != std::string::npos) return {500, "{\"error\":{\"code\":\"E\",\"message\":\"m\"}}"};
      return {200, "{\"id\":5}"};
    }) {
    Configure("http://127.0.0.1:" + std::to_string(server.port()) + "/");
  }
  nettest::LoopbackServer server;
};

TEST_F(ApiRequests, AMethodWithoutParametersSendsExactlyTheFourDefaults) {
  const auto text = Api::Get("a.b", {});
  // The client is attached to the world, so the test runs frames while it waits for the answer.
  ASSERT_TRUE(RunUntil([&] { return text.IsCompleted(); }));
  EXPECT_EQ(text.Result(), "{\"id\":5}");
  // Comparing the whole list also proves that exactly one request was sent.
  EXPECT_EQ(server.targets(),
            (std::vector<std::string>{"/a.b/?mode=production&token=Ab3dE6gH9jK2mN5pQ8sT1&platform=android&less=true"}));
}

TEST_F(ApiRequests, AReportsTraceArrivesIntact) {
  // The hash, ampersand, spaces and line break would each damage a query string if sent unencoded.
  const std::string trace = "#0 main() at game.cpp:10 & more\n#1 start";
  const auto text = Orvane::Api::Exceptions::Create("boom & bust", trace);
  ASSERT_TRUE(RunUntil([&] { return text.IsCompleted(); }));
  ASSERT_EQ(server.targets().size(), 1u);
  const std::string target = server.targets()[0];
  // rfind with position 0 matches only at the start, so this is a prefix test. The build number
  // comes from the build record the fixture writes.
  EXPECT_EQ(target.rfind("/exceptions.create/?build=42&condition=", 0), 0u) << target;
  // The 7 skips the length of "&trace=". Ampersands inside the trace arrive as %26, so the next
  // plain one ends the value.
  const std::size_t at = target.find("&trace=") + 7;
  EXPECT_EQ(Decode(target.substr(at, target.find('&', at) - at)), trace);
}

TEST_F(ApiRequests, AnErrorStatusIsReturnedAsText) {
  // The word "broken" in the comment selects the 500 reply, whose body must come back as a normal
  // result rather than a fault.
  const auto text = Orvane::Api::Exceptions::Update(5, "broken again");
  ASSERT_TRUE(RunUntil([&] { return text.IsCompleted(); }));
  EXPECT_EQ(text.Result(), "{\"error\":{\"code\":\"E\",\"message\":\"m\"}}");
  EXPECT_EQ(server.targets()[0].rfind("/exceptions.update/?id=5&comment=broken%20again&mode=production", 0), 0u);
}

struct BaseCase {
  const char* name;
  const char* base;
  const char* expectInError;
};

// Takes its parameter through WithParamInterface because ApiFixture already derives from Test, and
// TestWithParam would add a second Test base.
class BadBases : public ApiFixture, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BadBases, FaultTheTaskNamingTheSetting) {
  Configure(GetParam().base);
  const auto text = Api::Get("a.b", {});
  // No frame has run yet, so the address must be refused within the call itself.
  ASSERT_TRUE(text.IsFaulted());
  try {
    text.Result();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expectInError), std::string::npos) << e.what();
    // Searches for only the first six characters, so a shortened token in the message would be
    // found too.
    EXPECT_EQ(std::string(e.what()).find("Ab3dE6"), std::string::npos) << "never the token";
  }
}

// The lookalike host merely begins with the loopback address, so comparing prefixes would wrongly
// let it use plain http.
INSTANTIATE_TEST_SUITE_P(Cases, BadBases,
                         ::testing::Values(BaseCase{"Empty", "", "api.basement"},
                                           BaseCase{"PlainHttpElsewhere", "http://example.com", "must be https"},
                                           BaseCase{"LoopbackLookalike", "http://127.0.0.1.evil.example", "must be https"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace apitest
