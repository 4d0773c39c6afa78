// A burst of small bits thrown from the node's position that live out a short flight,
// after which the node removes itself. Chips (short six-sided pieces, spinning and
// falling) shrink away; puffs of dust (round, see-through) swell, slow and fade. The
// win's reveal throws chips all round from the engine's shared generator; a strike
// throws them out of the struck surface from a generator of its own, so the dust of a
// strike never changes what the rest of a seeded run draws.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

class Node;
class MeshRenderer;
class Mesh;

class ShardBurst : public Component {
 public:
  enum class Look { Chip, Dust };

  int shardCount = 24;
  float lifetime = 0.9f;
  float speedMin = 1.5f, speedMax = 3.5f;  // world units per second
  float shardSize = 0.12f;
  float gravity = 4.0f;
  std::vector<Color> colors{Color::White()};
  Look look = Look::Chip;
  // Zero: thrown all round, mostly upwards. Otherwise out along this world direction,
  // each bit within about `spread` of it (0: all along it, 1: up to square to it), with
  // sizes and lives drawn between 60 % and 100 % of the above.
  Vec3 axis{};
  float spread = 0.7f;
  float drag = 0.0f;   // share of its speed a bit loses per second
  float swell = 0.0f;  // dust: how much of its size a puff grows by over its life
  // Where the draws come from; none: the engine's shared generator.
  std::optional<Random> random;
  // What every bit is drawn with; none: a new mesh of the look's own.
  std::shared_ptr<Mesh> mesh;

  void Start() override;
  void Update() override;

  // The mesh every chip, or every puff, is drawn with.
  static std::shared_ptr<Mesh> ChipMesh();
  static std::shared_ptr<Mesh> DustMesh();

 private:
  struct Shard {
    Node* node;
    MeshRenderer* renderer;
    Vec3 velocity;
    Vec3 spin;
    float size;
    float life;
    float alpha;
  };
  void ThrowAllRound(Random& random, Node& n, std::vector<Shard>& out) const;
  void ThrowAlongAxis(Random& random, Node& n, std::vector<Shard>& out) const;
  std::vector<Shard> _shards;
  float _age = 0.0f;
};

}  // namespace qb
