/*
 * Creates a set of small child nodes at the start, gives each a velocity, spin, size and life,
 * then moves them by hand each frame until the whole node is destroyed. Start picks one of two
 * throws, and both append to the list that Update walks. The settings that shape the throw are
 * read in Start, so they have to be in place before it runs. One age, shared by the burst, drives
 * the shrinking, the fading and the end.
 */
#include "hammer/ShardBurst.h"

#include <algorithm>
#include <memory>

#include "hammer/HammerModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/MeshShapes.h"

namespace qb {

namespace {

Color Pick(Random& random, const std::vector<Color>& colors) {
  // An empty palette gives white without a draw, so it uses up no number from the generator.
  return colors.empty() ? Color::White() : colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors.size())))];
}

}  // namespace

std::shared_ptr<Mesh> ShardBurst::ChipMesh() {
  // A six-sided cylinder this short reads as a chip of something broken.
  return HammerModel::Cylinder(0.5f, 0.35f, 6);
}

std::shared_ptr<Mesh> ShardBurst::DustMesh() { return std::make_shared<Mesh>(MeshShapes::UvSphere(4, 7, 0.5f)); }

void ShardBurst::Start() {
  Random& shared = GetRandom();
  // Points into the member, so the draws advance this burst's own generator.
  Random* own = random ? &*random : nullptr;
  if (!mesh) mesh = look == Look::Dust ? DustMesh() : ChipMesh();
  for (int i = 0; i < shardCount; ++i) {
    Node& n = GetNode().CreateChild(look == Look::Dust ? "Dust" : "Shard");
    n.AddComponent<MeshFilter>().mesh = mesh;
    // The directed throw needs both a generator of its own and an axis; with either one absent the
    // bits go all round.
    if (own && axis != Vec3{})
      ThrowAlongAxis(*own, n, _shards);
    else
      ThrowAllRound(own ? *own : shared, n, _shards);
  }
}

void ShardBurst::ThrowAllRound(Random& random, Node& n, std::vector<Shard>& out) const {
  Material m;
  m.name = "Shard";
  m.color = Pick(random, colors);
  m.unlit = true;
  auto& renderer = n.AddComponent<MeshRenderer>();
  renderer.material = m;
  n.SetLocalScale(Vec3::One() * shardSize);
  Vec3 dir{random.Range(-1.0f, 1.0f), random.Range(-0.2f, 1.0f), random.Range(-1.0f, 1.0f)};
  dir = dir.Normalized();
  // A draw of all zeros has no direction, so that bit goes up instead of starting with no speed.
  if (dir == Vec3{}) dir = Vec3::Up();
  const Vec3 velocity = dir * random.Range(speedMin, speedMax);
  out.push_back({&n,
                 &renderer,
                 velocity,
                 {random.Range(-360.0f, 360.0f), random.Range(-360.0f, 360.0f), 0.0f},
                 shardSize,
                 lifetime,
                 m.color.a});
}

void ShardBurst::ThrowAlongAxis(Random& random, Node& n, std::vector<Shard>& out) const {
  Material m;
  m.name = look == Look::Dust ? "Dust" : "Shard";
  m.color = Pick(random, colors);
  // Flat tones: at a chip's size the light would only darken it against the object.
  m.unlit = true;
  auto& renderer = n.AddComponent<MeshRenderer>();
  renderer.material = m;
  const Vec3 out1 = axis.Normalized();
  Vec3 wobble{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  Vec3 dir = (out1 + wobble * spread).Normalized();
  // With spread 1.3 and an upward axis, a wobble of -1 in height gives 1 - 1.3 = -0.3, which
  // points into the surface; such a bit flies straight along the axis instead.
  if (Vec3::Dot(dir, out1) < 0.1f) dir = out1;  // never back into the surface
  const float size = shardSize * random.Range(0.6f, 1.0f);
  // At most `lifetime`, so no bit is cut short when the node is destroyed at that age.
  const float life = lifetime * random.Range(0.6f, 1.0f);
  n.SetLocalScale(Vec3::One() * size);
  n.SetLocalRotation(Quat::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0.0f));
  const Vec3 velocity = dir * random.Range(speedMin, speedMax);
  out.push_back(
      {&n, &renderer, velocity, {random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f), 0.0f}, size, life, m.color.a});
}

void ShardBurst::Update() {
  float dt = GetTime().deltaTime;
  _age += dt;
  if (_age >= lifetime) {
    GetEngine().Destroy(&GetNode());
    return;
  }
  // The floor at 0 matters on long frames: with drag 4, a frame of 0.3 s would give -0.2 and send
  // the bits backwards.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Shard& s : _shards) {
    const float t = std::min(1.0f, _age / s.life);
    if (t >= 1.0f) {
      if (s.node->ActiveSelf()) s.node->SetActive(false);
      continue;
    }
    s.velocity = s.velocity * keep;
    s.velocity.y -= gravity * dt;
    s.node->SetLocalPosition(s.node->LocalPosition() + s.velocity * dt);
    if (look == Look::Dust) {
      // A puff swells as it slows and thins out towards its end.
      s.node->SetLocalScale(Vec3::One() * (s.size * (1.0f + swell * (1.0f - (1.0f - t) * (1.0f - t)))));
      // Worked out from the alpha kept at the throw, as multiplying the material's present alpha
      // would compound frame by frame. Halfway through its life a puff has a quarter of its alpha
      // and, with swell 1, 1.75 times its size.
      s.renderer->material.color.a = s.alpha * (1.0f - t) * (1.0f - t);
    } else {
      s.node->Rotate(s.spin * dt);
      s.node->SetLocalScale(Vec3::One() * (s.size * (1.0f - t)));
    }
  }
}

}  // namespace qb
