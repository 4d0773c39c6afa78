// The animator: bool parameters switch states at once, clips pose the driven nodes,
// events fire once per pass (also across loops), and the current clip can be asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

using namespace qb;

namespace {

// The frame counts below are sixtieths of a second: 15 frames are 0.25 s, and 30 play the 0.5 s
// swing once through.
constexpr double DT = 1.0 / 60.0;

AnimationEvent Ev(float time, const std::string& function, int value) {
  AnimationEvent e;
  e.time = time;
  e.functionName = function;
  e.intParameter = value;
  return e;
}

// One track drives the child named "Head", so a rig needs a node of that name to show the pose.
// The keys span the whole clip, and the single event sits halfway.
std::shared_ptr<AnimationClip> SwingClip(bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "HammerHit";
  clip->length = 0.5f;
  clip->loop = loop;
  AnimationTrack head;
  head.path = "Head";
  head.keys = {{0.0f, {0, 0, 0}, Quat::Identity()}, {0.5f, {0, 1, 0}, Quat::Euler(0, 0, 90)}};
  clip->tracks.push_back(head);
  clip->events.push_back(Ev(0.25f, "Play", 4));
  return clip;
}

// Idle <-> Hit on "IsHit", the way the hammer is wired.
std::shared_ptr<AnimatorController> HitController(bool loop) {
  auto c = std::make_shared<AnimatorController>();
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "HammerIdle";
  c->AddBool("IsHit");
  // Order matters here and for the transitions: tests below edit states[1] as Hit and
  // transitions[1] as the way back to Idle.
  int i = c->AddState("Idle", idle);
  int h = c->AddState("Hit", SwingClip(loop));
  c->AddTransition(i, h, {{"IsHit", true}});
  c->AddTransition(h, i, {{"IsHit", false}});
  return c;
}

// Keeps each event as "function:value" in the order of arrival, so a repeat shows up as an extra
// entry.
struct EventLog : Component, AnimationEventReceiver {
  std::vector<std::string> seen;
  void OnAnimationEvent(const AnimationEvent& e) override {
    seen.push_back(e.functionName + ":" + std::to_string(e.intParameter));
  }
};

// The engine is held by value and owns the nodes; the raw pointers only borrow from it and last as
// long as the rig.
struct Rig {
  Engine engine;
  Node* root = nullptr;
  Node* head = nullptr;
  Animator* animator = nullptr;
  EventLog* events = nullptr;
  explicit Rig(bool loop = true) {
    engine.BeginBuild();
    root = &engine.CreateNode("Hammer");
    head = &root->CreateChild("Head");
    animator = &root->AddComponent<Animator>();
    animator->controller = HitController(loop);
    events = &root->AddComponent<EventLog>();
    engine.EndBuild();
  }
  // An empty string means that layer 0 has no clip to report, which keeps info[0] from being read
  // on an empty list.
  std::string CurrentClip() const {
    auto info = animator->GetCurrentAnimatorClipInfo(0);
    return info.empty() ? "" : info[0].clip->name;
  }
};

}  // namespace

// No frame runs between setting the parameter and asking, so the switch may not wait for the next
// update. Layer 1 was never set up and must answer with an empty list.
TEST(Animator, BoolParameterSwitchesTheCurrentClipAtOnce) {
  Rig r;
  EXPECT_EQ(r.CurrentClip(), "HammerIdle");
  r.animator->SetBool("IsHit", true);
  EXPECT_TRUE(r.animator->GetBool("IsHit"));
  EXPECT_EQ(r.CurrentClip(), "HammerHit");
  EXPECT_EQ(r.animator->CurrentStateName(), "Hit");
  r.animator->SetBool("IsHit", false);
  EXPECT_EQ(r.CurrentClip(), "HammerIdle");
  EXPECT_TRUE(r.animator->GetCurrentAnimatorClipInfo(1).empty());
}

// HitController adds no "IsHti", so setting it must neither create the parameter nor move the
// state, and the second call must not log again.
TEST(Animator, UnknownParameterIsIgnoredAndLoggedOnce) {
  Rig r;
  r.animator->SetBool("IsHti", true);
  r.animator->SetBool("IsHti", true);
  EXPECT_FALSE(r.animator->GetBool("IsHti"));
  EXPECT_EQ(r.CurrentClip(), "HammerIdle");
  int lines = 0;
  for (auto& l : r.engine.Log().Lines()) lines += l.find("IsHti") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// Clip time counts from the entry into Hit, so 15 frames reach 0.25 of 0.5 s: y is 0.5 of the way
// to 1, and the roll is 45 of 90 degrees.
TEST(Animator, ClipPosesTheDrivenChildByGameTime) {
  Rig r;
  r.animator->SetBool("IsHit", true);
  for (int i = 0; i < 15; ++i) r.engine.RunFrame(DT);  // 0.25 s: half way
  EXPECT_NEAR(r.head->LocalPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(Quat::Angle(r.head->LocalRotation(), Quat::Euler(0, 0, 45)), 0.0f, 0.05f);
}

// The event falls due at frame 15 of each 30-frame pass, so at 15, 45 and 75 when looping. That
// gives none by 14, one by 16, two by 60 and three by 80, while a clip that does not loop stays at
// one. No case stops on a due frame, where rounding could decide.
TEST(Animator, EventsFireOncePerPassIncludingLoops) {
  struct Case {
    bool loop;
    int frames;
    int expected;
  };
  // 0.5 s clip with its event at 0.25 s.
  for (Case c : {Case{true, 14, 0}, Case{true, 16, 1}, Case{true, 60, 2}, Case{true, 80, 3}, Case{false, 80, 1}}) {
    Rig r(c.loop);
    r.animator->SetBool("IsHit", true);
    for (int i = 0; i < c.frames; ++i) r.engine.RunFrame(DT);
    EXPECT_EQ(static_cast<int>(r.events->seen.size()), c.expected) << "loop " << c.loop << " frames " << c.frames;
    if (!r.events->seen.empty()) {
      EXPECT_EQ(r.events->seen[0], "Play:4");
    }
  }
}

TEST(Animator, EventAtTimeZeroFiresOnEntry) {
  Rig r;
  auto c = std::make_shared<AnimatorController>(*r.animator->controller);
  // The clip is copied as well as the controller, so replacing its events leaves the original clip
  // as it was.
  auto clip = std::make_shared<AnimationClip>(*c->states[1].clip);
  clip->events = {Ev(0.0f, "Start", 1)};
  c->states[1].clip = clip;
  r.animator->controller = c;
  r.animator->Rebind();
  r.animator->SetBool("IsHit", true);
  r.engine.RunFrame(DT);
  // The second frame would expose an event at zero that fires again while time moves on; together
  // the two frames reach only 0.033 s.
  r.engine.RunFrame(DT);
  EXPECT_EQ(r.events->seen, (std::vector<std::string>{"Start:1"}));
}

// The replacement transition has no condition, only an exit time of 1.0, a full pass of the clip.
// Clearing IsHit therefore cannot end the swing early.
TEST(Animator, ExitTimeTransitionWaitsForTheClip) {
  Rig r(false);
  auto c = std::make_shared<AnimatorController>(*r.animator->controller);
  // Hit goes back to Idle on its own once played through.
  c->transitions[1] = {1, 0, {}, true, 1.0f};
  r.animator->controller = c;
  r.animator->Rebind();
  r.animator->SetBool("IsHit", true);
  // Cleared while Hit plays, because Idle still leads to Hit whenever IsHit is true and the return
  // to Idle would not last.
  r.animator->SetBool("IsHit", false);
  EXPECT_EQ(r.CurrentClip(), "HammerHit");
  // 29 frames are 0.483 s, just short of the end. The two after them reach 0.517 s, so rounding at
  // exactly 30 frames does not matter.
  for (int i = 0; i < 29; ++i) r.engine.RunFrame(DT);
  EXPECT_EQ(r.CurrentClip(), "HammerHit");
  r.engine.RunFrame(DT);
  r.engine.RunFrame(DT);
  EXPECT_EQ(r.CurrentClip(), "HammerIdle");
}

TEST(Animator, WithoutControllerNothingPlays) {
  Engine e;
  Animator& a = e.CreateNode("n").AddComponent<Animator>();
  a.SetBool("IsHit", true);
  e.RunFrame(DT);
  EXPECT_TRUE(a.GetCurrentAnimatorClipInfo(0).empty());
  EXPECT_EQ(a.CurrentStateName(), "");
}
