/*
 * Drives the game frame by frame and manages the lifetime of nodes, components, routines and
 * delayed calls. RunFrame calls the component callbacks and modules in a fixed order, working on
 * copies of the lists because a callback may add or remove entries. New nodes go live at once or,
 * during a build, wait in _pendingAwaken until the outermost EndBuild passes them to Awaken.
 * Destroy only queues; FlushDestroys does the removal at the end of the frame, when the update
 * loops are over. The nodes own their components, while _components, _routines, _methods and
 * _calls hold plain pointers to them, which DestroyComponentNow must clear before it frees one.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/IRenderer.h"
#include "platform/core/MemoryPrefs.h"

namespace qb {

namespace {
// Waits compare times that were summed frame by frame; a microsecond of slack keeps a
// 0.3 s wait at 60 frames per second at exactly 18 frames.
constexpr double TIME_SLACK = 1e-6;
}  // namespace

Engine::Engine() : _memoryPrefs(std::make_unique<MemoryPrefs>()) { _services.prefs = _memoryPrefs.get(); }

Engine::~Engine() {
  // Coroutine frames may point into components: end them before the nodes go.
  _routines.clear();
  _calls.clear();
  _methods.clear();
  // These are plain pointers to components owned by the nodes, so they go before _roots.
  _components.clear();
  _roots.clear();
}

void Engine::Seed(std::uint64_t seed) {
  // XOR folds both halves into 32 bits, so the upper half matters too: 0x0000000100000002 gives 3.
  // _seeds takes the full value.
  _random.InitState(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
  _seeds = SeedSource(seed);
}

// ---------------------------------------------------------------- frame loop

bool Engine::Eligible(const Component* c) { return !c->_destroyed && c->_awoken && c->_enabled && c->_node->ActiveInHierarchy(); }

void Engine::RunFrame(double deltaSeconds) {
  _time.deltaTime = static_cast<float>(deltaSeconds);
  _time.timeExact += deltaSeconds;
  // Derived from the double sum rather than added up as a float, so rounding errors do not pile up
  // over a long run.
  _time.time = static_cast<float>(_time.timeExact);
  _time.frameCount += 1;

  // 1. Fixed steps.
  while (_time.fixedTimeExact + Time::FIXED_STEP <= _time.timeExact + TIME_SLACK) {
    // What is left over carries into later frames: a first frame of 0.05 s runs steps at 0.02 and
    // 0.04 and leaves 0.01. Components that have not started yet get no FixedUpdate.
    _time.fixedTimeExact += Time::FIXED_STEP;
    for (Component* c : Snapshot())
      if (Eligible(c) && c->_started) c->FixedUpdate();
  }

  // 2. Input.
  _input.BeginFrame();
  for (EngineModule* m : std::vector<EngineModule*>(_modules)) m->ProcessInput(*this);

  // 3. Start, then Update.
  std::vector<Component*> frame = Snapshot();
  // Both loops share this list, so every Start in it comes before the first Update. A component
  // created during either loop is not in the list and starts next frame at the earliest.
  for (Component* c : frame)
    if (Eligible(c) && !c->_started) {
      c->_started = true;
      c->Start();
    }
  for (Component* c : frame)
    if (Eligible(c) && c->_started) c->Update();

  // 4. Routines, delayed calls, module ticks.
  RunRoutines();
  RunInvokes();
  for (EngineModule* m : std::vector<EngineModule*>(_modules)) m->Tick(*this);

  // 5. LateUpdate.
  for (Component* c : Snapshot())
    if (Eligible(c) && c->_started) c->LateUpdate();

  // 6. Render.
  if (_renderer && _renderEveryFrame) _renderer->RenderFrame(*this);

  // 7. End of frame.
  FlushDestroys();
  if (_pendingScene >= 0) {
    int index = _pendingScene;
    // Cleared before loading, so a LoadScene call made while the new scene is built or woken stays
    // queued for the end of the next frame.
    _pendingScene = -1;
    LoadSceneNow(index);
  }
  for (EngineModule* m : std::vector<EngineModule*>(_modules)) m->EndFrame(*this);
}

void Engine::Quit() {
  for (Component* c : Snapshot())
    if (Eligible(c)) c->OnApplicationQuit();
  for (EngineModule* m : std::vector<EngineModule*>(_modules)) m->OnQuit(*this);
}

void Engine::RemoveModule(EngineModule* module) {
  _modules.erase(std::remove(_modules.begin(), _modules.end(), module), _modules.end());
}

// ---------------------------------------------------------------- nodes

Node& Engine::CreateNode(std::string name) {
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node& ref = *node;
  _roots.push_back(std::move(node));
  if (_buildDepth == 0) {
    ref._live = true;
  } else {
    _pendingAwaken.push_back(&ref);
  }
  return ref;
}

// The parent is set before EndBuild, so Awake already sees the node in its final place. Inside an
// outer build the waking is put off further, until that build ends.
Node* Engine::Instantiate(const ObjectTemplate& tmpl, Node* parent) {
  BeginBuild();
  Node& root = CreateNode(tmpl.name);
  if (tmpl.build) tmpl.build(root);
  if (parent) root.SetParent(parent, false);
  EndBuild();
  return &root;
}

void Engine::EndBuild() {
  assert(_buildDepth > 0 && "EndBuild without BeginBuild");
  // Builds nest: going from 2 to 1 returns here, and only 1 to 0 wakes the nodes.
  if (--_buildDepth > 0) return;
  std::vector<Node*> pending;
  // Swapped out first, because Awake may run builds of its own, which fill and empty
  // _pendingAwaken while this loop is going.
  pending.swap(_pendingAwaken);
  for (Node* n : pending)
    if (!n->_destroyed) Awaken(*n);
}

void Engine::Register(Component* c) { _components.push_back(c); }

void Engine::Awaken(Node& node) {
  if (_buildDepth > 0) {
    _pendingAwaken.push_back(&node);
    return;
  }
  // Mark the whole subtree live first, so components that look at their children
  // during Awake see a consistent tree.
  std::vector<Node*> order;
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->_live = true;
    order.push_back(n);
    // Pushed in reverse so the first child is popped first: for children A and B the order is
    // parent, A with its subtree, then B.
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  for (Node* n : order) {
    std::vector<Component*> comps;
    // Copied because Awake may add components to this node and so invalidate iterators into its
    // list.
    for (auto& c : n->_components) comps.push_back(c.get());
    for (Component* c : comps) WakeComponent(c);
  }
}

void Engine::WakeComponent(Component* c) {
  // A component on an inactive node stays unawoken here; OnNodeActivated wakes it later.
  if (c->_destroyed || c->_awoken || !c->_node->ActiveInHierarchy()) return;
  c->_awoken = true;
  c->Awake();
  // Tested again because Awake itself may have disabled the component or deactivated its node.
  if (c->_enabled && !c->_destroyed && c->_node->ActiveInHierarchy()) EnableComponent(c);
}

// _enabledCalled pairs OnEnable with OnDisable. It changes before the callback runs, so a nested
// call from inside the callback does not repeat it.
void Engine::EnableComponent(Component* c) {
  if (c->_enabledCalled) return;
  c->_enabledCalled = true;
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  c->OnDisable();
}

// Gathers the whole subtree before running callbacks, since OnDisable may change the tree.
// Routines stopped here do not resume when the node is activated again; delayed calls stay queued
// and still run while the node is inactive.
void Engine::OnNodeDeactivated(Node& node) {
  std::vector<Component*> comps;
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    for (auto& c : n->_components) comps.push_back(c.get());
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  for (Component* c : comps) {
    DisableComponent(c);
    StopRoutinesOf(c);
  }
}

void Engine::OnNodeActivated(Node& node) {
  std::vector<Component*> comps;
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // A node that is switched off itself keeps its whole subtree inactive, so nothing below it is
    // woken.
    if (!n->_active) continue;
    for (auto& c : n->_components) comps.push_back(c.get());
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  for (Component* c : comps) {
    // An earlier callback in this loop may have deactivated the node again.
    if (!c->_node->ActiveInHierarchy()) continue;
    if (!c->_awoken) {
      WakeComponent(c);
    } else if (c->_enabled && !c->_destroyed) {
      EnableComponent(c);
    }
  }
}

// The flag goes up at once, so a second call queues nothing and searches by name or tag skip the
// node and its subtree. The memory stays valid until the flush.
void Engine::Destroy(Node* node) {
  if (!node || node->_destroyed) return;
  node->_destroyed = true;
  _pendingNodeDestroys.push_back(node);
}

void Engine::Destroy(Component* component) {
  if (!component || component->_destroyed) return;
  _pendingComponentDestroys.push_back(component);
}

// Marks the root, because LoadSceneNow looks at nothing but roots when it picks what to destroy.
// The rest of that root's tree therefore survives too.
void Engine::DontDestroyOnLoad(Node* node) {
  Node* root = node;
  while (root->_parent) root = root->_parent;
  root->_persistent = true;
}

std::vector<Node*> Engine::Roots() const {
  std::vector<Node*> out;
  for (const auto& r : _roots) out.push_back(r.get());
  return out;
}

// Returns the first match, depth first in root order. An inactive, destroyed or not yet live node
// hides its whole subtree.
Node* Engine::FindWithTag(const std::string& tag) const {
  std::vector<Node*> stack;
  for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->_active || n->_destroyed || !n->_live) continue;
    if (n->_tag == tag) return n;
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// Unlike FindWithTag, this also finds inactive nodes and nodes still being built.
Node* Engine::FindByName(const std::string& name) const {
  std::vector<Node*> stack;
  for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->_destroyed) continue;
    if (n->_name == name) return n;
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// Loops until both queues are empty, because OnDisable and OnDestroy may queue more. Entries leave
// the queue before they are destroyed, and components go ahead of the next node.
void Engine::FlushDestroys() {
  while (!_pendingNodeDestroys.empty() || !_pendingComponentDestroys.empty()) {
    while (!_pendingComponentDestroys.empty()) {
      Component* c = _pendingComponentDestroys.front();
      _pendingComponentDestroys.erase(_pendingComponentDestroys.begin());
      DestroyComponentNow(c);
    }
    if (!_pendingNodeDestroys.empty()) {
      Node* n = _pendingNodeDestroys.front();
      _pendingNodeDestroys.erase(_pendingNodeDestroys.begin());
      DestroyNow(n);
    }
  }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->_destroyed) return;
  DisableComponent(c);
  // A component that never woke gets no OnDestroy. _destroyed is set after the callbacks, while
  // routines, methods and delayed calls go after that, so whatever the callbacks add for this
  // component is removed as well.
  if (c->_awoken) c->OnDestroy();
  c->_destroyed = true;
  StopRoutinesOf(c);
  SweepStoppedRoutines();
  _methods.erase(std::remove_if(_methods.begin(), _methods.end(), [&](const Method& m) { return m.owner == c; }), _methods.end());
  _calls.erase(std::remove_if(_calls.begin(), _calls.end(), [&](const PendingCall& p) { return p.owner == c; }), _calls.end());
  _components.erase(std::remove(_components.begin(), _components.end(), c), _components.end());
  auto& list = c->_node->_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // Frees the component, so it has to be the last step that uses it.
      list.erase(it);
      break;
    }
  }
}

void Engine::DestroyNow(Node* node) {
  std::vector<Node*> subtree;
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    subtree.push_back(n);
    for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
  }
  for (Node* n : subtree) {
    n->_destroyed = true;
    std::vector<Component*> comps;
    for (auto& c : n->_components) comps.push_back(c.get());
    for (Component* c : comps) {
      // Taken out of the queue before it is freed, or FlushDestroys would later follow a dangling
      // pointer.
      _pendingComponentDestroys.erase(std::remove(_pendingComponentDestroys.begin(), _pendingComponentDestroys.end(), c),
                                      _pendingComponentDestroys.end());
      DestroyComponentNow(c);
    }
  }
  // Runs after all the callbacks above, since those may have queued nodes of this subtree.
  for (Node* n : subtree) {
    _pendingNodeDestroys.erase(std::remove(_pendingNodeDestroys.begin(), _pendingNodeDestroys.end(), n),
                               _pendingNodeDestroys.end());
    _pendingAwaken.erase(std::remove(_pendingAwaken.begin(), _pendingAwaken.end(), n), _pendingAwaken.end());
  }
  // Takes over ownership of the node; the reset then frees it together with its children.
  std::unique_ptr<Node> owned = node->DetachFromParent();
  owned.reset();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, std::function<void(Engine&)> build) { _sceneBuilders[buildIndex] = std::move(build); }

// The last request in a frame wins. A negative index means no load is pending, so it also cancels
// an earlier request.
void Engine::LoadScene(int buildIndex) { _pendingScene = buildIndex; }

bool Engine::LoadSceneNow(int buildIndex) {
  // Looked up before anything is destroyed: an unknown index leaves the current scene as it was.
  auto it = _sceneBuilders.find(buildIndex);
  if (it == _sceneBuilders.end()) {
    _log.Write("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return false;
  }
  // Collected first, because DestroyNow takes nodes out of _roots.
  std::vector<Node*> doomed;
  for (auto& r : _roots)
    if (!r->_persistent) doomed.push_back(r.get());
  for (Node* n : doomed) DestroyNow(n);
  _activeScene = buildIndex;
  BeginBuild();
  it->second(*this);
  EndBuild();
  return true;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return 0;
  if (owner->_destroyed || !owner->_node->ActiveInHierarchy()) {
    _log.Write("Coroutine couldn't be started because the node '" + owner->_node->Name() + "' is inactive!");
    return 0;
  }
  // Held by pointer so that r stays valid when the routine starts others and _routines grows. Ids
  // begin at 1, which leaves 0 to mean "not started".
  auto entry = std::make_unique<RunningRoutine>(RunningRoutine{++_lastRoutineId, owner, std::move(routine), 0, 0.0});
  RunningRoutine* r = entry.get();
  _routines.push_back(std::move(entry));
  // The first part runs right here, inside the caller. The wait is measured from its end, so a
  // one-frame wait begun in Update of frame 10 is over in frame 11.
  r->routine.Resume();
  r->waitFrame = _time.frameCount;
  r->waitStart = _time.timeExact;
  if (r->routine.Done()) r->stopped = true;
  return r->id;
}

// Only marks the entry, since a routine may stop itself and its frame must not be destroyed while
// it runs. SweepStoppedRoutines removes it later.
void Engine::StopRoutine(RoutineHandle handle) {
  for (auto& r : _routines)
    if (r->id == handle) r->stopped = true;
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& r : _routines)
    if (r->owner == owner) r->stopped = true;
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
  for (const auto& r : _routines)
    if (r->id == handle) return !r->stopped;
  return false;
}

void Engine::SweepStoppedRoutines() {
  _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const auto& r) { return r->stopped; }), _routines.end());
}

void Engine::RunRoutines() {
  SweepStoppedRoutines();
  // Routines started during this pass are not in the list and get their first check next frame.
  std::vector<RunningRoutine*> due;
  for (auto& r : _routines) due.push_back(r.get());
  for (RunningRoutine* r : due) {
    if (r->stopped) continue;
    auto& p = r->routine.Promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::Wait::None:
      case Routine::Wait::Frame: ready = _time.frameCount > r->waitFrame; break;
      // With frames of 0.02 s, a 0.05 s wait ends on the third frame, at 0.06. A wait of zero can
      // end in the very frame it began.
      case Routine::Wait::Seconds: ready = _time.timeExact - r->waitStart + TIME_SLACK >= p.seconds; break;
      case Routine::Wait::Until: ready = !p.until || p.until(); break;
    }
    // stopped is read again because the until condition may itself have stopped this routine.
    if (!ready || r->stopped) continue;
    r->routine.Resume();
    r->waitFrame = _time.frameCount;
    r->waitStart = _time.timeExact;
    if (r->routine.Done()) r->stopped = true;
  }
  SweepStoppedRoutines();
}

// ---------------------------------------------------------------- delayed calls

void Engine::RegisterMethod(Component* owner, const std::string& name, std::function<void()> method) {
  for (Method& m : _methods)
    if (m.owner == owner && m.name == name) {
      // Pending calls look methods up by name when they fall due, so they will run the new
      // function.
      m.fn = std::move(method);
      return;
    }
  _methods.push_back({owner, name, std::move(method)});
}

void Engine::Invoke(Component* owner, const std::string& name, float seconds) {
  bool known = std::any_of(_methods.begin(), _methods.end(), [&](const Method& m) { return m.owner == owner && m.name == name; });
  if (!known) {
    _log.Write("Trying to Invoke method: " + name + " couldn't be called.");
    return;
  }
  // Stored as an absolute game time. Repeated calls add separate entries, and CancelInvoke removes
  // every queued one with that owner and name.
  _calls.push_back({owner, name, _time.timeExact + seconds});
}

void Engine::CancelInvoke(Component* owner, const std::string& name) {
  _calls.erase(
      std::remove_if(_calls.begin(), _calls.end(), [&](const PendingCall& p) { return p.owner == owner && p.name == name; }),
      _calls.end());
}

bool Engine::IsInvoking(const Component* owner, const std::string& name) const {
  return std::any_of(_calls.begin(), _calls.end(), [&](const PendingCall& p) { return p.owner == owner && p.name == name; });
}

void Engine::RunInvokes() {
  // Due calls leave _calls before any of them runs. CancelInvoke can no longer reach them, and a
  // method that invokes itself again waits for a later pass instead of looping here. They run in
  // the order they were queued, not by due time.
  std::vector<PendingCall> due;
  for (auto it = _calls.begin(); it != _calls.end();) {
    if (it->due <= _time.timeExact + TIME_SLACK) {
      due.push_back(*it);
      it = _calls.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingCall& call : due) {
    if (call.owner->_destroyed) continue;
    for (const Method& m : _methods) {
      if (m.owner == call.owner && m.name == call.name) {
        auto fn = m.fn;  // the call may register or cancel methods
        fn();
        break;
      }
    }
  }
}

}  // namespace qb
