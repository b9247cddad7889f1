// The HTTP client against a real server on the loopback address: answers of any status come back
// as text on the main thread, failures fault the task without naming the address, a held server
// holds no frame, and no more than the bound are on the wire at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using engine::Task;
using nettest::LoopbackServer;
using nettest::Reply;

// Called on the server's connection threads, possibly several at once, so it depends on its
// argument alone and keeps no state.
Reply Answer(const std::string& target) {
  if (target == "/error") return {500, "{\"error\":{\"code\":\"x\",\"message\":\"broken\"}}"};
  // The length is given because the text contains a zero byte: 2 control bytes, 6 for the tag, the
  // zero and 9 more make 18. Without it the string would end at the zero.
  if (target == "/garbage") return {200, std::string("\x01\xff<html>\0 not json", 18)};
  return {200, "ok " + target};
}

// Runs frames until `done` holds (bounded: about five seconds).
template <class Done>
bool RunUntil(engine::World& world, Done done) {
  // At most 500 rounds with a 10 ms sleep each. The sleep gives the network real time to pass,
  // while RunFrame is what lets the client hand its answers over.
  for (int i = 0; i < 500 && !done(); ++i) {
    world.RunFrame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asked once more so that a condition met by the very last frame still counts.
  return done();
}

// One row of the table below. The name becomes part of the test's name, where googletest accepts
// only letters, digits and underscores.
struct AnswerCase {
  const char* name;
  const char* path;
  long status;
  std::string body;
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, EveryStatusComesBackAsItsBodyText) {
  LoopbackServer server(&Answer);
  engine::World world;
  HttpClient client;
  client.Attach(world);
  const Task<HttpResponse> task = client.Get(server.Url(GetParam().path));
  // No frame has run since Get, so the task must still be open however fast the server was.
  EXPECT_FALSE(task.IsCompleted()) << "answers arrive in a later frame";
  ASSERT_TRUE(RunUntil(world, [&] { return task.IsCompleted(); }));
  ASSERT_FALSE(task.IsFaulted());
  EXPECT_EQ(task.Result().status, GetParam().status);
  // Both sides are std::string, so the comparison covers the bytes after the embedded zero too.
  EXPECT_EQ(task.Result().body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(AnswerCase{"Ok", "/a.b/?x=1", 200, "ok /a.b/?x=1"},
                      AnswerCase{"ServerError", "/error", 500, "{\"error\":{\"code\":\"x\",\"message\":\"broken\"}}"},
                      AnswerCase{"Garbage", "/garbage", 200, std::string("\x01\xff<html>\0 not json", 18)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HttpClient, ARefusedConnectionFaultsTheTaskWithoutNamingTheAddress) {
  engine::World world;
  HttpClient client;
  client.Attach(world);
  const int port = nettest::RefusingPort();
  const Task<HttpResponse> task = client.Get("http://127.0.0.1:" + std::to_string(port) + "/secret-path?token=abc");
  ASSERT_TRUE(RunUntil(world, [&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.IsFaulted());
  try {
    // Result rethrows the stored failure. The message must say that the request failed but contain
    // neither the port nor the query string.
    task.Result();
  } catch (const engine::HttpError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("HTTP request failed"), std::string::npos) << message;
    EXPECT_EQ(message.find(std::to_string(port)), std::string::npos) << message;
    EXPECT_EQ(message.find("token"), std::string::npos) << message;
  }
}

TEST(HttpClient, AHeldServerHoldsNoFrameAndTheAnswerArrivesWhenItComes) {
  LoopbackServer server(&Answer);
  // Held before the request is sent, so that no answer can slip out first.
  server.Hold();
  engine::World world;
  HttpClient client;
  client.Attach(world);
  const Task<HttpResponse> task = client.Get(server.Url("/slow"));
  // Waits until the server has read the request; only then do the frames below really run with an
  // answer outstanding.
  ASSERT_TRUE(RunUntil(world, [&] { return server.targets().size() == 1; }));
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60.0f);  // the server still holds its answer
  EXPECT_EQ(world.clock().frameCount >= 30, true);
  EXPECT_FALSE(task.IsCompleted());
  // A request counts as pending until its task completes, then the count drops back to zero.
  EXPECT_EQ(client.pending(), 1u);
  server.Release();
  ASSERT_TRUE(RunUntil(world, [&] { return task.IsCompleted(); }));
  EXPECT_EQ(task.Result().body, "ok /slow");
  EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClient, NoMoreThanTheBoundAreOnTheWireAndTheRestFollow) {
  LoopbackServer server(&Answer);
  server.Hold();
  engine::World world;
  HttpClient::Options options;
  options.maxInFlight = 2;
  HttpClient client(options);
  client.Attach(world);
  std::vector<Task<HttpResponse>> tasks;
  for (int i = 0; i < 5; ++i) tasks.push_back(client.Get(server.Url("/n" + std::to_string(i))));
  // Requests are noted by the server before they are held, so two targets mean both places are
  // taken. The 20 frames after this give a third request the chance to show up wrongly.
  ASSERT_TRUE(RunUntil(world, [&] { return server.targets().size() == 2; }));
  for (int i = 0; i < 20; ++i) world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(server.targets().size(), 2u) << "the others wait their turn";
  server.Release();
  ASSERT_TRUE(RunUntil(world, [&] {
    for (const auto& t : tasks)
      if (!t.IsCompleted()) return false;
    return true;
  }));
  EXPECT_LE(server.mostAtOnce(), 2);
  // Each task must get the answer to its own path, whatever order the requests finished in.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tasks[static_cast<std::size_t>(i)].Result().body, "ok /n" + std::to_string(i));
}

TEST(HttpClient, TheTotalTimeOutFaultsARequestTheServerSitsOn) {
  LoopbackServer server(&Answer);
  server.Hold();
  engine::World world;
  HttpClient::Options options;
  // Far below the five seconds RunUntil allows, and the server never answers, so the task can only
  // complete through this limit.
  options.totalTimeoutMilliseconds = 300;
  HttpClient client(options);
  client.Attach(world);
  const Task<HttpResponse> task = client.Get(server.Url("/never"));
  ASSERT_TRUE(RunUntil(world, [&] { return task.IsCompleted(); }));
  EXPECT_TRUE(task.IsFaulted());
  server.Release();
}

TEST(HttpClient, ShuttingDownFaultsWhatIsStillPending) {
  LoopbackServer server(&Answer);
  server.Hold();
  // Declared outside the block so that it outlives the client. The client is attached to no world
  // and no frame runs, so only its destructor can complete the task.
  Task<HttpResponse> task;
  {
    HttpClient client;
    task = client.Get(server.Url("/late"));
  }
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsFaulted());
  server.Release();
}

}  // namespace
