// The burst that greets the intact model at a win: small shards thrown out from the
// node's position that shrink away, after which the node removes itself.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

class Node;

class ShardBurst : public Component {
 public:
  int shardCount = 24;
  float lifetime = 0.9f;
  float speedMin = 1.5f, speedMax = 3.5f;  // world units per second
  float shardSize = 0.12f;
  float gravity = 4.0f;
  std::vector<Color> colors{Color::White()};

  void Start() override;
  void Update() override;

 private:
  struct Shard {
    Node* node;
    Vec3 velocity;
    Vec3 spin;
  };
  std::vector<Shard> _shards;
  float _age = 0.0f;
};

}  // namespace qb
