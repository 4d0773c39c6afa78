/*
 * Drives an Engine frame by frame and checks what its nodes and components do, from lifecycle
 * callbacks and deferred destruction to scene loading, transforms and stored preferences. The
 * lifecycle tests attach a Recorder, which appends its id and the callback's name to a vector held
 * by the test. They compare that vector with the expected sequence and clear it between phases, so
 * a comparison covers just the calls since the last clear. Frame time is passed in as DT, which
 * lets a test state exactly which frame a callback belongs to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"

using namespace qb;

namespace {

// A frame of about 0.0167 s is shorter than the 0.02 s fixed step, so some frames run no
// FixedUpdate.
constexpr double DT = 1.0 / 60.0;

struct Recorder : Component {
  // A borrowed vector: several Recorders can write to the same one, which is how a test sees the
  // order between nodes.
  std::vector<std::string>* log;
  std::string id;
  Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
  void Awake() override { log->push_back(id + ":Awake"); }
  void OnEnable() override { log->push_back(id + ":OnEnable"); }
  void Start() override { log->push_back(id + ":Start"); }
  void Update() override { log->push_back(id + ":Update"); }
  void FixedUpdate() override { log->push_back(id + ":FixedUpdate"); }
  void LateUpdate() override { log->push_back(id + ":LateUpdate"); }
  void OnDisable() override { log->push_back(id + ":OnDisable"); }
  void OnDestroy() override { log->push_back(id + ":OnDestroy"); }
  void OnApplicationQuit() override { log->push_back(id + ":Quit"); }
};

}  // namespace

TEST(Engine, LifecycleOrderWithinFrames) {
  Engine e;
  std::vector<std::string> log;
  Node& n = e.CreateNode("a");
  n.AddComponent<Recorder>(&log, "a");
  // Outside a build, AddComponent runs Awake and OnEnable before it returns; Start waits for the
  // next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  log.clear();
  e.RunFrame(DT);  // 1/60 s: no fixed step yet
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
  log.clear();
  e.RunFrame(DT);  // 2/60 s: one 0.02 s step is due
  EXPECT_EQ(log, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  log.clear();
  e.Quit();
  // Quit by itself reports the quit and nothing more: neither OnDisable nor OnDestroy has run when
  // it returns.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Quit"}));
}

TEST(Engine, FixedStepsFollowGameTime) {
  Engine e;
  std::vector<std::string> log;
  e.CreateNode("a").AddComponent<Recorder>(&log, "a");
  for (int i = 0; i < 60; ++i) e.RunFrame(DT);
  int fixed = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (auto& l : log) fixed += l == "a:FixedUpdate";
  EXPECT_EQ(fixed, 50);  // 1 s of game time in 0.02 s steps
  EXPECT_EQ(e.GetTime().frameCount, 60);
  EXPECT_NEAR(e.GetTime().time, 1.0f, 1e-6f);
}

TEST(Engine, BuildDefersAwakeUntilReferencesAreSet) {
  Engine e;
  std::vector<std::string> log;
  // From here to EndBuild the callbacks are held back, so the whole tree exists before the first
  // Awake runs.
  e.BeginBuild();
  Node& root = e.CreateNode("root");
  root.AddComponent<Recorder>(&log, "root");
  root.CreateChild("child").AddComponent<Recorder>(&log, "child");
  EXPECT_TRUE(log.empty());
  e.EndBuild();
  // The parent comes before the child, and a component gets both Awake and OnEnable before the
  // next one wakes.
  EXPECT_EQ(log, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
}

TEST(Engine, InactiveNodesWakeWhenActivated) {
  Engine e;
  std::vector<std::string> log;
  e.BeginBuild();
  Node& root = e.CreateNode("root");
  Node& child = root.CreateChild("child");
  // Switched off before the component is added, so EndBuild finds nothing here that may wake.
  child.SetActive(false);
  child.AddComponent<Recorder>(&log, "c");
  e.EndBuild();
  EXPECT_TRUE(log.empty());
  e.RunFrame(DT);
  EXPECT_TRUE(log.empty());
  child.SetActive(true);
  // The postponed Awake runs inside SetActive itself, without waiting for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  log.clear();
  root.SetActive(false);
  // Switching off the parent disables the child's component, while the child's own flag stays
  // true, as the last two checks show.
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
}

// The cached hierarchy state against a walk to the root, after every kind of change:
// a stale cache anywhere below the changed node would show here.
TEST(Node, ActiveInHierarchyMatchesTheWalkToTheRootAfterEveryChange) {
  Engine e;
  Node& root = e.CreateNode("root");
  Node& a = root.CreateChild("a");
  Node& b = a.CreateChild("b");
  Node& c = b.CreateChild("c");
  Node& other = e.CreateNode("other");
  // Null until the step that creates it; the checking loop skips it before then.
  Node* late = nullptr;
  // The slow but plain answer: a node is active when its own flag and those of all its ancestors
  // are set.
  auto walk = [](const Node& n) {
    for (const Node* p = &n; p; p = p->Parent())
      if (!p->ActiveSelf()) return false;
    return true;
  };
  // The steps build on each other: each starts from the tree the previous one left, so reordering
  // or removing one changes what the later ones exercise.
  struct Step {
    const char* what;
    std::function<void()> run;
  } steps[] = {
      {"deactivate a middle node", [&] { a.SetActive(false); }},
      {"deactivate below an inactive node", [&] { c.SetActive(false); }},
      {"reactivate the middle node", [&] { a.SetActive(true); }},
      {"create a child under an inactive node", [&] { late = &c.CreateChild("late"); }},
      {"reactivate its parent", [&] { c.SetActive(true); }},
      {"deactivate the other root", [&] { other.SetActive(false); }},
      {"move a subtree under the inactive root", [&] { b.SetParent(&other); }},
      {"activate the root above the moved subtree", [&] { other.SetActive(true); }},
      {"deactivate a root and move a subtree out of it",
       [&] {
         other.SetActive(false);
         // As a root of its own, b no longer has an inactive ancestor, so it and the nodes below
         // it must read as active again.
         b.SetParent(nullptr);
       }},
      {"move an active subtree back under an inactive node",
       [&] {
         // Here a is still set active itself; only root above it is off, so b has to pick up a
         // state from two levels up.
         root.SetActive(false);
         b.SetParent(&a);
       }},
      {"reactivate the top", [&] { root.SetActive(true); }},
  };
  for (const Step& step : steps) {
    step.run();
    // Every node is checked after each step, not just the changed one, and the list is rebuilt
    // each time because late changes midway.
    for (const Node* n : std::vector<const Node*>{&root, &a, &b, &c, &other, late}) {
      if (!n) continue;
      EXPECT_EQ(n->ActiveInHierarchy(), walk(*n)) << step.what << ": node " << n->Name();
    }
  }
}

TEST(Engine, DestroyTakesEffectAtEndOfFrame) {
  Engine e;
  std::vector<std::string> log;
  Node& n = e.CreateNode("gone");
  n.AddComponent<Recorder>(&log, "g");
  // Uses up Start and brings the clock to 1/60 s, so the next frame, at 2/60 s, contains a fixed
  // step.
  e.RunFrame(DT);
  log.clear();
  e.Destroy(&n);
  EXPECT_TRUE(log.empty());
  e.RunFrame(DT);
  // Still updated in the frame of the destroy request; gone after it.
  EXPECT_EQ(log, (std::vector<std::string>{"g:FixedUpdate", "g:Update", "g:LateUpdate", "g:OnDisable", "g:OnDestroy"}));
  EXPECT_EQ(e.FindByName("gone"), nullptr);
}

TEST(Engine, TemplatesBuildFreshTrees) {
  Engine e;
  // The callback receives a new root and fills it in, so the two instances below share no nodes.
  ObjectTemplate t{"crate", [](Node& root) {
                     root.SetLocalPosition({1, 2, 3});
                     root.CreateChild("lid");
                   }};
  Node& parent = e.CreateNode("pivot");
  parent.SetPosition({10, 0, 0});
  Node* a = e.Instantiate(t);
  Node* b = e.Instantiate(t, &parent);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Position(), Vec3(1, 2, 3));
  EXPECT_EQ(b->Parent(), &parent);
  // The parent at x = 10 plus the template's local x = 1 gives 11.
  EXPECT_EQ(b->Position(), Vec3(11, 2, 3));  // local values kept under the parent
  EXPECT_NE(b->Find("lid"), nullptr);
  EXPECT_TRUE(b->IsLive());
}

TEST(Engine, FindByTagAndType) {
  Engine e;
  std::vector<std::string> log;
  Node& n = e.CreateNode("cube");
  n.SetTag("Cube");
  n.AddComponent<Recorder>(&log, "r");
  EXPECT_EQ(e.FindWithTag("Cube"), &n);
  EXPECT_EQ(e.FindWithTag("Nope"), nullptr);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(), n.GetComponent<Recorder>());
  n.SetActive(false);
  // The tag lookup passes over inactive nodes, even when the tag matches.
  EXPECT_EQ(e.FindWithTag("Cube"), nullptr);
}

TEST(Engine, SceneLoadKeepsPersistentNodes) {
  Engine e;
  // Scene 0 asks for scene 1 while it is itself being built; the test runs one frame before it
  // expects the switch to be complete.
  e.RegisterScene(0, [](Engine& en) {
    en.DontDestroyOnLoad(&en.CreateNode("boot"));
    en.LoadScene(1);
  });
  e.RegisterScene(1, [](Engine& en) { en.CreateNode("game"); });
  ASSERT_TRUE(e.LoadSceneNow(0));
  e.RunFrame(DT);
  EXPECT_EQ(e.ActiveSceneIndex(), 1);
  EXPECT_NE(e.FindByName("boot"), nullptr);
  EXPECT_NE(e.FindByName("game"), nullptr);
  // Index 7 was never registered, so the load reports failure.
  EXPECT_FALSE(e.LoadSceneNow(7));
}

TEST(Node, WorldAndLocalTransforms) {
  Engine e;
  Node& parent = e.CreateNode("p");
  parent.SetPosition({1, 0, 0});
  parent.SetRotation(Quat::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  Node& child = parent.CreateChild("c");
  // Scaled by 2, the local (0, 0, 1) becomes (0, 0, 2); the 90 degree turn makes it (2, 0, 0), and
  // the parent's position adds 1 to x, giving 3.
  child.SetLocalPosition({0, 0, 1});
  Vec3 w = child.Position();
  EXPECT_NEAR(w.x, 3.0f, 1e-5f);  // forward of the turned parent is +x, scaled by 2
  EXPECT_NEAR(w.z, 0.0f, 1e-5f);
  // The way back must undo position, turn and scale together; leaving out the scale would give z =
  // 2.
  Vec3 back = parent.InverseTransformPoint(w);
  EXPECT_NEAR(back.z, 1.0f, 1e-5f);
  EXPECT_NEAR(child.Forward().x, 1.0f, 1e-5f);
  // Reparenting keeps the world position.
  child.SetParent(nullptr, true);
  EXPECT_NEAR(child.Position().x, 3.0f, 1e-5f);
  // The parent's scale of 2 must carry over to the detached child, or it would shrink when moved.
  EXPECT_NEAR(child.LossyScale().x, 2.0f, 1e-5f);
}

TEST(Node, RotateAroundAPoint) {
  Engine e;
  Node& n = e.CreateNode("n");
  n.SetPosition({1, 0, 0});
  // A positive turn about y takes +x to -z, and the node's own rotation turns by the same 90
  // degrees.
  n.RotateAround({0, 0, 0}, Vec3::Up(), 90);
  EXPECT_NEAR(n.Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(n.Position().z, -1.0f, 1e-5f);
  EXPECT_NEAR(n.EulerAngles().y, 90.0f, 1e-3f);
}

// Components read and write the store without a fallback of their own.
TEST(Engine, StartsWithAnInMemoryPreferencesStore) {
  Engine e;
  ASSERT_NE(e.GetServices().prefs, nullptr);
  e.GetServices().prefs->SetInt("CurrentLevelIndex", 4);
  EXPECT_EQ(e.GetServices().prefs->GetInt("CurrentLevelIndex", 0), 4);
  Engine other;
  EXPECT_FALSE(other.GetServices().prefs->HasKey("CurrentLevelIndex")) << "each engine has a store of its own";
}
