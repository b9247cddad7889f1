// A process killed at any moment after it has saved never loses a Save that returned, never
// leaves half a Save, and never leaves a store that the next open would have to throw away.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsFixture.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

using PrefsCrashTest = PrefsFixture;

constexpr int kKills = 80;

// The child: opens the store and saves ever larger levels (and the same number as text, to see
// that one Save is never split), reporting each value through `reportFd` once Save returned.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int reportFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that died
  try {
    Prefs prefs(file);
    std::int32_t level = prefs.GetInt("values.level", 0);
    for (;;) {
      ++level;
      prefs.SetInt("values.level", level);
      prefs.SetString("values.levelText", std::to_string(level));
      prefs.Save();
      if (::write(reportFd, &level, sizeof level) != static_cast<ssize_t>(sizeof level)) ::_exit(4);
    }
  } catch (...) {
    ::_exit(3);
  }
}

TEST_F(PrefsCrashTest, SavedValuesSurviveSigkillAtRandomMoments) {
  const fs::path file = Dir() / "store" / "prefs.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Each round waits for the child's first completed Save, then kills it within 4 ms: a Save
  // takes about as long as a sync, so kills land inside a Save and between Saves, and every
  // round has a returned Save to lose. (Waiting for the first Save replaces half of the random
  // delay, so a round takes as long as before.)
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);

  std::int32_t floor = 0;  // the stored level can never fall below this again
  for (int round = 0; round < kKills; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveUntilKilled(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::int32_t first = 0;
    pollfd ready{pipeFds[0], POLLIN, 0};
    const bool reportedOne = ::poll(&ready, 1, 30000) == 1 &&
                             ::read(pipeFds[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(reportedOne) << "round " << round << ": the child completed no Save (status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the child ended by itself, status " << status;
    ASSERT_EQ(first, floor + 1) << "round " << round << ": reports must count up by one";

    std::int32_t reported = first;
    std::int32_t value = 0;
    while (::read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      ASSERT_EQ(value, reported + 1) << "round " << round << ": reports must count up by one";
      reported = value;
    }
    ::close(pipeFds[0]);

    const Prefs prefs(file);
    const std::int32_t stored = prefs.GetInt("values.level", 0);
    // The kill may come after a Save returned but before its report: one more is fine.
    ASSERT_GE(stored, reported) << "round " << round << ": a saved value was lost";
    ASSERT_LE(stored, reported + 1) << "round " << round;
    ASSERT_EQ(prefs.GetString("values.levelText", "0"), std::to_string(stored)) << "round " << round;
    ASSERT_TRUE(Logged().empty()) << "round " << round << ": " << Logged()[0].text;
    floor = stored;
  }
  ASSERT_TRUE(NamesStartingWith(file.parent_path(), "prefs.db.corrupt").empty());
  RecordProperty("finalLevel", floor);
}

}  // namespace
}  // namespace engine::test
