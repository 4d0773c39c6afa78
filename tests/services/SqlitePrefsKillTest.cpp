// A game process killed at a random moment while it saves every frame: the store it
// leaves must open cleanly and hold exactly the writes of some whole frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Services.h"
#include "platform/services/SqlitePrefs.h"
#include "tests/services/ScratchDir.h"

using namespace qb;

namespace {

constexpr int KEYS = 40;

// Stamps every key with the number of the frame it runs in, ints and strings alike.
struct FrameStamper : Component {
  int frame = 0;
  void Start() override { frame = GetServices().prefs->GetInt("frame", 0); }
  void Update() override {
    PlayerPrefs& prefs = *GetServices().prefs;
    ++frame;
    prefs.SetInt("frame", frame);
    for (int k = 0; k < KEYS; ++k) {
      prefs.SetInt("int" + std::to_string(k), frame);
      prefs.SetString("text" + std::to_string(k), "frame " + std::to_string(frame) + std::string(k * 8, '.'));
    }
  }
};

// The child: plays frames until killed; tells the parent after its first whole frame
// reached the file. Never returns into the test framework.
[[noreturn]] void PlayUntilKilled(const std::string& path, int readyFd) {
  auto opened = SqlitePrefs::Open(path);
  if (!opened || !opened->notice.empty()) _exit(10);
  SqlitePrefs::Opened& r = *opened;
  Engine engine;
  engine.GetServices().prefs = r.prefs.get();
  engine.AddModule(r.prefs.get());
  engine.CreateNode("stamper").AddComponent<FrameStamper>();
  engine.RunFrame(1.0 / 60.0);
  if (!r.prefs->LastError().empty()) _exit(11);
  char ready = 1;
  if (write(readyFd, &ready, 1) != 1) _exit(12);
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < giveUp) engine.RunFrame(1.0 / 60.0);
  _exit(13);  // the parent should have killed us long ago
}

}  // namespace

TEST(SqlitePrefsKill, KilledAtARandomMoment_LeavesOneWholeFrame) {
  qb::test::ScratchDir dir;
  ASSERT_TRUE(dir.Valid());
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMicros(0, 40000);

  int lastFrame = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    bool started = read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    if (started) usleep(static_cast<useconds_t>(delayMicros(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "child exited early with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto opened = SqlitePrefs::Open(path);
    ASSERT_TRUE(opened) << opened.Error();
    SqlitePrefs::Opened& r = *opened;
    EXPECT_EQ(r.notice, "") << "the file must never need setting aside";
    const int frame = r.prefs->GetInt("frame", -1);
    EXPECT_GT(frame, lastFrame) << "the frame reported as saved is in the file";
    for (int k = 0; k < KEYS; ++k) {
      ASSERT_EQ(r.prefs->GetInt("int" + std::to_string(k), -1), frame) << "int" << k;
      ASSERT_EQ(r.prefs->GetString("text" + std::to_string(k)), "frame " + std::to_string(frame) + std::string(k * 8, '.'))
          << "text" << k;
    }
    lastFrame = frame;
  }
}
