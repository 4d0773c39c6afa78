// The per-engine collider list behind Physics::Raycast.
#include "platform/mesh/PhysicsScene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace qb {

PhysicsScene& PhysicsScene::Attach(Engine& engine) {
  if (PhysicsScene* scene = engine.GetModule<PhysicsScene>()) return *scene;
  auto* scene = new PhysicsScene(engine);
  engine.AddModule(scene);
  return *scene;
}

void PhysicsScene::Add(MeshCollider* collider) {
  if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end()) _colliders.push_back(collider);
}

void PhysicsScene::Detach(MeshCollider* collider) {
  _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), collider), _colliders.end());
  if (_colliders.empty()) {
    _engine.RemoveModule(this);
    delete this;
  }
}

}  // namespace qb
