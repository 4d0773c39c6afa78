// The per-engine collider list behind Physics::Raycast.
#include "platform/mesh/PhysicsScene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace qb {

PhysicsScene& PhysicsScene::Acquire(Engine& engine) {
  PhysicsScene* scene = engine.GetModule<PhysicsScene>();
  if (!scene) {
    scene = new PhysicsScene(engine);
    engine.AddModule(scene);
  }
  ++scene->_holders;
  return *scene;
}

void PhysicsScene::Release() {
  // The last release takes the scene off the engine's list before deleting it; the caller's
  // pointer is dead afterwards.
  if (--_holders > 0) return;
  _engine.RemoveModule(this);
  delete this;
}

void PhysicsScene::Add(MeshCollider* collider) {
  if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end()) _colliders.push_back(collider);
}

void PhysicsScene::Remove(MeshCollider* collider) {
  // Keeps the others in order, which settles ties between equal hits. An unlisted collider is
  // fine: ~MeshCollider removes again after a disable.
  _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), collider), _colliders.end());
}

}  // namespace qb
