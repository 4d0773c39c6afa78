// The engine: owns the scene's nodes, runs the frame loop, and offers time, input,
// randomness, the debug log and the platform services to every component.
//
// One frame (RunFrame):
//   1. fixed steps of 0.02 s, as many as game time needs; FixedUpdate in each
//   2. input: this frame's touches; modules (the UI event system) process them
//   3. Start for components not started yet, then Update
//   4. frame routines and delayed calls whose wait is over; module ticks
//   5. LateUpdate
//   6. render (when a renderer is set and rendering is asked for)
//   7. end of frame: queued destroys, pending scene load, module end-of-frame hooks
//
// Nodes made while a scene or template is being built are not live yet: their
// components are awoken together once the builder has set every reference.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/core/Strings.h"
#include "platform/core/Time.h"

namespace qb {

class IRenderer;
class PlayerPrefs;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the frame loop ---
  void RunFrame(double deltaSeconds);
  // Runs every component's application-quit callback, then the modules' quit hooks.
  void Quit();
  void SetTargetFrameRate(int fps) { _time.targetFrameRate = fps; }
  // Whether step 6 runs in the next frames (windowed: always; headless: on request).
  void SetRenderEveryFrame(bool on) { _renderEveryFrame = on; }

  // --- nodes ---
  // A new root node; live at once unless a build is in progress.
  Node& CreateNode(std::string name);
  Node* Instantiate(const ObjectTemplate& tmpl, Node* parent = nullptr);
  // Destroys the node (and its subtree) at the end of this frame.
  void Destroy(Node* node);
  // Destroys one component at the end of this frame.
  void Destroy(Component* component);
  void DontDestroyOnLoad(Node* node);
  std::vector<Node*> Roots() const;
  Node* FindWithTag(const std::string& tag) const;
  Node* FindByName(const std::string& name) const;
  template <typename T>
  T* FindObjectOfType() const {
    for (Component* c : _components)
      if (!c->_destroyed && c->_node->ActiveInHierarchy())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : _components)
      if (!c->_destroyed && c->_node->ActiveInHierarchy())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  // --- scenes ---
  void RegisterScene(int buildIndex, std::function<void(Engine&)> build);
  // Loads at the end of this frame: every root not kept alive is destroyed first.
  void LoadScene(int buildIndex);
  // Loads at once (used by the app for the boot scene). Returns false if unknown.
  bool LoadSceneNow(int buildIndex);
  int ActiveSceneIndex() const { return _activeScene; }
  // Builds with deferred awakening; components wake when the outermost build ends.
  void BeginBuild() { ++_buildDepth; }
  void EndBuild();

  // --- services ---
  const Time& GetTime() const { return _time; }
  Input& GetInput() { return _input; }
  DebugLog& Log() { return _log; }
  // The texts of the language being played (empty until the app loads the content).
  Strings& GetStrings() { return _strings; }
  Random& GetRandom() { return _random; }
  // A fresh base-library generator, seeded from the clock (or the run's seed sequence).
  SystemRandom NewSystemRandom() { return SystemRandom(_seeds.NextSeed()); }
  // A generator of its own for one stream of draws that must not disturb the others
  // (see SeedSource::StreamSeed): repeatable under --seed, like the rest.
  Random NewOwnRandom(std::uint64_t stream) const {
    const std::uint64_t seed = _seeds.StreamSeed(stream);
    return Random(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
  }
  // Seeds both generators for an exactly repeatable run.
  void Seed(std::uint64_t seed);
  // Never without a preferences store: an in-memory one until the app sets its own, so
  // no component needs a fallback of its own.
  Services& GetServices() { return _services; }
  void AddModule(EngineModule* module) { _modules.push_back(module); }
  void RemoveModule(EngineModule* module);
  template <typename T>
  T* GetModule() const {
    for (EngineModule* m : _modules)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }
  void SetRenderer(IRenderer* renderer) { _renderer = renderer; }
  IRenderer* Renderer() const { return _renderer; }

  // --- routines and delayed calls (used through Component) ---
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component* owner);
  bool IsRoutineRunning(RoutineHandle handle) const;
  void RegisterMethod(Component* owner, const std::string& name, std::function<void()> method);
  void Invoke(Component* owner, const std::string& name, float seconds);
  void CancelInvoke(Component* owner, const std::string& name);
  bool IsInvoking(const Component* owner, const std::string& name) const;

 private:
  friend class Node;
  friend class Component;
  void Register(Component* c);
  void Awaken(Node& node);
  void WakeComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void OnNodeDeactivated(Node& node);
  void OnNodeActivated(Node& node);
  void FlushDestroys();
  void DestroyNow(Node* node);
  void DestroyComponentNow(Component* c);
  void RunRoutines();
  void RunInvokes();
  void SweepStoppedRoutines();
  std::vector<Component*> Snapshot() const { return _components; }
  static bool Eligible(const Component* c);

  Time _time;
  Input _input;
  DebugLog _log;
  Strings _strings{&_log};
  Random _random;
  SeedSource _seeds;
  std::unique_ptr<PlayerPrefs> _memoryPrefs;
  Services _services;
  std::vector<EngineModule*> _modules;
  IRenderer* _renderer = nullptr;
  bool _renderEveryFrame = false;

  std::vector<std::unique_ptr<Node>> _roots;
  std::vector<Component*> _components;  // every component, in creation order
  std::vector<Node*> _pendingNodeDestroys;
  std::vector<Component*> _pendingComponentDestroys;
  int _buildDepth = 0;
  std::vector<Node*> _pendingAwaken;

  std::map<int, std::function<void(Engine&)>> _sceneBuilders;
  int _activeScene = -1;
  int _pendingScene = -1;

  struct RunningRoutine {
    RoutineHandle id;
    Component* owner;
    Routine routine;
    int waitFrame;
    double waitStart;
    bool stopped = false;
  };
  std::vector<std::unique_ptr<RunningRoutine>> _routines;
  RoutineHandle _lastRoutineId = 0;

  struct Method {
    Component* owner;
    std::string name;
    std::function<void()> fn;
  };
  struct PendingCall {
    Component* owner;
    std::string name;
    double due;
  };
  std::vector<Method> _methods;
  std::vector<PendingCall> _calls;
};

}  // namespace qb
