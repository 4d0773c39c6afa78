// The engine's list of enabled mesh colliders, so a ray cast visits colliders only
// rather than every component. It sits in the engine's module list from the first
// collider that is enabled until the last collider that ever joined it is destroyed.
// It is never deleted on a mere disable: a disable can happen inside the engine's walk
// over its modules (a UI callback hiding the level object), and the walk must not meet a
// deleted module. Destruction happens at the end of a frame or at teardown, outside it.
#pragma once

#include <vector>

#include "platform/core/EngineModule.h"

namespace qb {

class Engine;
class MeshCollider;

class PhysicsScene : public EngineModule {
 public:
  // The scene of this engine, created on first use; the caller becomes one of its
  // holders and must Release it once.
  static PhysicsScene& Acquire(Engine& engine);
  // One holder fewer; the scene deletes itself after the last.
  void Release();
  void Add(MeshCollider* collider);
  void Remove(MeshCollider* collider);
  // In the order they were enabled.
  const std::vector<MeshCollider*>& Colliders() const { return _colliders; }

 private:
  explicit PhysicsScene(Engine& engine) : _engine(engine) {}
  Engine& _engine;
  std::vector<MeshCollider*> _colliders;
  int _holders = 0;
};

}  // namespace qb
