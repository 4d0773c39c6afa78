// The engine's list of enabled mesh colliders, so a ray cast visits colliders only
// rather than every component. It lives in the engine's module list while at least one
// collider is enabled and removes itself with the last one, so an engine carries no
// physics state it does not use.
#pragma once

#include <vector>

#include "platform/core/EngineModule.h"

namespace qb {

class Engine;
class MeshCollider;

class PhysicsScene : public EngineModule {
 public:
  // The scene of this engine, created on first use.
  static PhysicsScene& Attach(Engine& engine);
  // Removes the collider; the scene deletes itself when it was the last one.
  void Detach(MeshCollider* collider);
  void Add(MeshCollider* collider);
  // In the order they were enabled.
  const std::vector<MeshCollider*>& Colliders() const { return _colliders; }

 private:
  explicit PhysicsScene(Engine& engine) : _engine(engine) {}
  Engine& _engine;
  std::vector<MeshCollider*> _colliders;
};

}  // namespace qb
