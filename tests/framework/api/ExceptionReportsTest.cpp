// Exception reports: written by a crashing child process, kept at most fifty, and sent on the
// next launch only when the server answers.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "framework/api/ExceptionReports.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/framework/api/ApiFixture.h"

namespace apitest {
namespace {

using Orvane::Api::ExceptionReports;

class Reports : public ApiFixture {};

struct CrashCase {
  const char* name;
  void (*crash)();
  int signal;
  const char* condition;
};

class Crashes : public ApiFixture, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(Crashes, ACrashingChildLeavesExactlyOneReport) {
  Configure("");
  // A forked child of a process with more threads may inherit a lock one of them held (the
  // allocator's, say) and hang on it: the client's worker thread ends before the fork.
  Orvane::Api::Api::SetClient(nullptr);
  client.reset();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ExceptionReports::Install(nullptr, 1234u);
    GetParam().crash();
    ::_exit(0);  // not reached
  }
  // A child that hangs instead of crashing fails the case rather than the whole run.
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 3000 && ended == 0; ++i) {
    ended = ::waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the child neither crashed nor ended within 30 s";
  }
  ASSERT_EQ(ended, child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam().signal);
  const auto queued = ExceptionReports::Queued();
  ASSERT_EQ(queued.size(), 1u);
  const ExceptionReports::Parsed report = ExceptionReports::Read(queued[0]);
  EXPECT_EQ(report.condition, GetParam().condition);
  EXPECT_NE(report.trace.find("build: 42\nseed: 1234\nstack:\n"), std::string::npos) << report.trace;
  EXPECT_NE(report.trace.find("input (last 0 pointer events):"), std::string::npos);
}

// An exception nobody catches: thrown on a thread, whose end calls std::terminate.
[[noreturn]] void ThrowOutOfNoexcept() {
  std::thread([] { throw std::runtime_error("the save went wrong"); }).join();
  std::abort();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Crashes,
    ::testing::Values(CrashCase{"FatalSignal", [] { ::raise(SIGSEGV); }, SIGSEGV, "fatal signal 11 (SIGSEGV)"},
                      CrashCase{"UncaughtException", [] { ThrowOutOfNoexcept(); }, SIGABRT,
                                "uncaught exception: the save went wrong"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Reports, AtMostFiftyAreKeptDroppingTheOldest) {
  Configure("");
  std::filesystem::create_directories(ExceptionReports::Folder());
  for (int i = 0; i < 55; ++i) {
    std::ofstream(ExceptionReports::Folder() / ("report-" + std::to_string(1000 + i) + "-1-0.txt"))
        << "Orvane Runner exception report\ncondition: old " << i << "\n";
    std::filesystem::last_write_time(ExceptionReports::Folder() / ("report-" + std::to_string(1000 + i) + "-1-0.txt"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(100 - i));
  }
  const auto written = ExceptionReports::Write("one more");
  const auto queued = ExceptionReports::Queued();
  ASSERT_EQ(queued.size(), 50u);
  EXPECT_EQ(queued.back(), written);
  EXPECT_EQ(ExceptionReports::Read(queued.front()).condition, "old 6");
}

TEST_F(Reports, AReportQueuedWhileTheServerIsDownArrivesAfterItComesBack) {
  const int port = nettest::RefusingPort();
  Configure("http://127.0.0.1:" + std::to_string(port));
  ExceptionReports::Write("crashed while offline");
  // A launch with the server down: the send fails, the report stays.
  ASSERT_EQ(ExceptionReports::SendQueued(), 1u);
  RunUntil([&] { return client->pending() == 0; });
  ASSERT_EQ(ExceptionReports::Queued().size(), 1u);
  // The server comes back; the next launch sends it and, once answered, removes it.
  nettest::LoopbackServer server([](const std::string&) { return nettest::Reply{500, "busy"}; }, port);
  ASSERT_EQ(ExceptionReports::SendQueued(), 1u);
  ASSERT_TRUE(RunUntil([&] { return ExceptionReports::Queued().empty(); }));
  ASSERT_EQ(server.targets().size(), 1u);
  EXPECT_NE(server.targets()[0].find("condition=crashed%20while%20offline"), std::string::npos);
}

std::vector<std::string> logged;
void Capture(engine::LogLevel, std::string_view line) { logged.emplace_back(line); }

TEST_F(Reports, NeitherTheTokenNorAnAddressReachesTheLog) {
  const int port = nettest::RefusingPort();
  Configure("http://127.0.0.1:" + std::to_string(port));
  const engine::LogSink previous = engine::Log::SetSink(&Capture);
  ExceptionReports::Write("first");
  ExceptionReports::SendQueued();  // refused
  RunUntil([&] { return client->pending() == 0; });
  {
    nettest::LoopbackServer server([](const std::string&) { return nettest::Reply{200, "{}"}; }, port);
    ExceptionReports::SendQueued();  // answered
    RunUntil([&] { return ExceptionReports::Queued().empty(); });
  }
  engine::Log::SetSink(previous);
  ASSERT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("Ab3dE6gH9jK2mN5pQ8sT1"), std::string::npos) << line;
    EXPECT_EQ(line.find(std::to_string(port)), std::string::npos) << line;
    EXPECT_EQ(line.find("exceptions.create"), std::string::npos) << line;
  }
}

TEST_F(Reports, WithoutAnAddressNothingIsSentAndNothingLost) {
  Configure("");
  ExceptionReports::Write("kept");
  EXPECT_EQ(ExceptionReports::SendQueued(), 0u);
  EXPECT_EQ(ExceptionReports::Queued().size(), 1u);
}

TEST_F(Reports, AFileThatIsNotAReportIsNamed) {
  Configure("");
  std::filesystem::create_directories(ExceptionReports::Folder());
  std::ofstream(ExceptionReports::Folder() / "report-1-1-1.txt") << "garbage";
  EXPECT_THROW(
      {
        try {
          ExceptionReports::Read(ExceptionReports::Folder() / "report-1-1-1.txt");
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("report-1-1-1.txt"), std::string::npos);
          throw;
        }
      },
      std::runtime_error);
}

}  // namespace
}  // namespace apitest
