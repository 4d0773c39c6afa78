// The base of every scene component. A component hangs on one node and receives the
// engine's lifecycle callbacks: Awake when created (on an active node), OnEnable and
// OnDisable, Start before its first frame, Update every frame, FixedUpdate every fixed
// step, LateUpdate after every frame, OnDestroy, and OnApplicationQuit.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Routine.h"

namespace qb {

class Node;
class Engine;
class Input;
class DebugLog;
class Random;
struct Time;
struct Services;
class Strings;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  Node& GetNode() const { return *_node; }
  Engine& GetEngine() const;
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return _destroyed; }

  template <typename T>
  T* GetComponent() const;

  // Frame routines. Starting one runs it at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);

  // Delayed calls of a registered method by name.
  void RegisterMethod(const std::string& name, std::function<void()> method);
  void Invoke(const std::string& name, float seconds);
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  // Convenience accessors of what the engine offers every component.
  const Time& GetTime() const;
  Input& GetInput() const;
  Random& GetRandom() const;
  Services& GetServices() const;
  Strings& GetStrings() const;
  void Log(const std::string& line) const;

 private:
  friend class Node;
  friend class Engine;
  Node* _node = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool _started = false;
  bool _destroyed = false;
};

}  // namespace qb
