/*
 * Checks when coroutines and delayed calls resume, counted in frames, and what ends them early.
 * Sequencer notes the frame number at each step of its routine and on each Ping, so a test reads
 * the timing from marks and sees a stopped routine as a list that no longer grows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace qb;

namespace {

constexpr double DT = 1.0 / 60.0;

struct Sequencer : Component {
  std::vector<int> marks;  // frame numbers at which each step ran
  Routine WaitRoutine(float seconds) {
    marks.push_back(GetTime().frameCount);
    co_await WaitSeconds{seconds};
    marks.push_back(GetTime().frameCount);
    co_await NextFrame{};
    marks.push_back(GetTime().frameCount);
  }
  int calls = 0;
  void Awake() override {
    // Invoke finds its target by this name, so the method has to be registered before a call can
    // be scheduled.
    RegisterMethod("Ping", [this] {
      ++calls;
      marks.push_back(GetTime().frameCount);
    });
  }
};

}  // namespace

struct WaitCase {
  float seconds;
  // Counted from the frame in which the routine was started.
  int framesUntilResume;
};

class WaitFrames : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitFrames, WaitEndsOnFirstFrameAfterItsTime) {
  Engine e;
  auto& s = e.CreateNode("s").AddComponent<Sequencer>();
  e.RunFrame(DT);  // frame 1
  s.StartCoroutine(s.WaitRoutine(GetParam().seconds));
  ASSERT_EQ(s.marks, (std::vector<int>{1}));  // runs at once up to its first wait
  // The limit keeps a routine that never resumes from hanging the test; the longest case, 2 s,
  // needs 121 frames.
  for (int i = 0; i < 200 && s.marks.size() < 3; ++i) e.RunFrame(DT);
  ASSERT_EQ(s.marks.size(), 3u);
  EXPECT_EQ(s.marks[1], 1 + GetParam().framesUntilResume);
  EXPECT_EQ(s.marks[2], s.marks[1] + 1);
}

// The wait is rounded up to whole frames, with at least one: 0.02 s is 1.2 frames and resumes
// after 2, while 0.3 s is exactly 18.
INSTANTIATE_TEST_SUITE_P(Table, WaitFrames,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{0.01f, 1}, WaitCase{1.0f / 60.0f, 1}, WaitCase{0.02f, 2},
                                           WaitCase{0.3f, 18}, WaitCase{2.0f, 120}, WaitCase{0.5f, 30}));

TEST(Routine, EndsWhenOwnerNodeGoesInactive) {
  Engine e;
  Node& n = e.CreateNode("s");
  auto& s = n.AddComponent<Sequencer>();
  s.StartCoroutine(s.WaitRoutine(0.1f));
  n.SetActive(false);
  // Activating the node again must not revive the routine, so marks keeps only the entry made
  // before the first wait.
  n.SetActive(true);
  for (int i = 0; i < 30; ++i) e.RunFrame(DT);
  EXPECT_EQ(s.marks.size(), 1u);
}

TEST(Routine, EndsWithItsOwner) {
  Engine e;
  Node& n = e.CreateNode("s");
  auto& s = n.AddComponent<Sequencer>();
  s.StartCoroutine(s.WaitRoutine(0.1f));
  e.Destroy(&n);
  for (int i = 0; i < 30; ++i) e.RunFrame(DT);  // must not resume into a dead component
  EXPECT_EQ(e.FindByName("s"), nullptr);
}

TEST(Routine, StopsThroughItsHandle) {
  Engine e;
  auto& s = e.CreateNode("s").AddComponent<Sequencer>();
  RoutineHandle h = s.StartCoroutine(s.WaitRoutine(0.1f));
  EXPECT_TRUE(e.IsRoutineRunning(h));
  s.StopCoroutine(h);
  EXPECT_FALSE(e.IsRoutineRunning(h));
  for (int i = 0; i < 30; ++i) e.RunFrame(DT);
  EXPECT_EQ(s.marks.size(), 1u);
}

TEST(Routine, StartOnInactiveNodeIsRefusedAndLogged) {
  Engine e;
  Node& n = e.CreateNode("s");
  auto& s = n.AddComponent<Sequencer>();
  n.SetActive(false);
  // A handle of 0 means that no routine was started.
  EXPECT_EQ(s.StartCoroutine(s.WaitRoutine(0.1f)), 0u);
  EXPECT_TRUE(e.Log().Contains("inactive"));
}

TEST(Invoke, CallsRegisteredMethodAfterDelay) {
  Engine e;
  auto& s = e.CreateNode("s").AddComponent<Sequencer>();
  e.RunFrame(DT);  // frame 1
  s.Invoke("Ping", 2.0f);
  EXPECT_TRUE(s.IsInvoking("Ping"));
  for (int i = 0; i < 200; ++i) e.RunFrame(DT);
  EXPECT_EQ(s.calls, 1);
  // Scheduled in frame 1 with a delay of 2 s, or 120 frames, the call lands in frame 121 and does
  // not repeat.
  EXPECT_EQ(s.marks, (std::vector<int>{121}));
  // An unregistered name is reported in the log.
  s.Invoke("Missing", 1.0f);
  EXPECT_TRUE(e.Log().Contains("Missing"));
}

TEST(Invoke, CancelStopsThePendingCall) {
  Engine e;
  auto& s = e.CreateNode("s").AddComponent<Sequencer>();
  s.Invoke("Ping", 0.5f);
  s.CancelInvoke("Ping");
  for (int i = 0; i < 60; ++i) e.RunFrame(DT);
  EXPECT_EQ(s.calls, 0);
}
