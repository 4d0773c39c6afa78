/*
 * Creates the shards once in Start, then moves, spins and shrinks them each frame until the node's
 * age reaches its lifetime. The shards share one chip mesh, and their size follows from the age
 * alone.
 */
#include "hammer/ShardBurst.h"

#include <memory>

#include "hammer/HammerModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"

namespace qb {

void ShardBurst::Start() {
  Random& random = GetRandom();
  // A six-sided cylinder this short reads as a chip of something broken.
  std::shared_ptr<Mesh> chip = HammerModel::Cylinder(0.5f, 0.35f, 6);
  for (int i = 0; i < shardCount; ++i) {
    Node& n = GetNode().CreateChild("Shard");
    n.AddComponent<MeshFilter>().mesh = chip;
    Material m;
    m.name = "Shard";
    // An empty colour list gives white, which also avoids drawing an index from an empty range.
    m.color =
        colors.empty() ? Color::White() : colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors.size())))];
    m.unlit = true;
    n.AddComponent<MeshRenderer>().material = m;
    n.SetLocalScale(Vec3::One() * shardSize);
    // The y range leans upwards, so more shards rise than fall at first.
    Vec3 dir{random.Range(-1.0f, 1.0f), random.Range(-0.2f, 1.0f), random.Range(-1.0f, 1.0f)};
    dir = dir.Normalized();
    // A zero direction would leave the shard with no starting speed, so it goes straight up.
    if (dir == Vec3{}) dir = Vec3::Up();
    _shards.push_back(
        {&n, dir * random.Range(speedMin, speedMax), {random.Range(-360.0f, 360.0f), random.Range(-360.0f, 360.0f), 0.0f}});
  }
}

void ShardBurst::Update() {
  float dt = GetTime().deltaTime;
  _age += dt;
  // Returning here also keeps a lifetime of zero away from the division below.
  if (_age >= lifetime) {
    GetEngine().Destroy(&GetNode());
    return;
  }
  float left = 1.0f - _age / lifetime;
  for (Shard& s : _shards) {
    s.velocity.y -= gravity * dt;
    s.node->SetLocalPosition(s.node->LocalPosition() + s.velocity * dt);
    s.node->Rotate(s.spin * dt);
    s.node->SetLocalScale(Vec3::One() * (shardSize * left));
  }
}

}  // namespace qb
