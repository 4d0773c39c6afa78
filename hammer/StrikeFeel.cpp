/*
 * Answers a landed strike by turning its yield into a strength from 0 to 1, which scales the
 * number and speed of the bits thrown and the depth of the object's give. Awake must run first: it
 * makes the generator, without which Strike does nothing, and the two meshes the bursts share.
 * Strike then throws dust, adds chips if anything was restored, and last presses the object
 * through its ObjectGive.
 */
#include "hammer/StrikeFeel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "hammer/HammerItem.h"
#include "hammer/ObjectGive.h"
#include "hammer/ShardBurst.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"

namespace qb {

namespace {

// The colour of the surface where the blow fell: the model's paint at the struck
// triangle under its material, else the material alone.
Color SurfaceColour(const HammerStrike& s) {
  Color c = Color::White();
  if (auto* renderer = s.object->GetComponent<MeshRenderer>()) c = renderer->material.color;
  auto* filter = s.object->GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
  // A triangle takes three consecutive indices, so triangle 5 needs entries 15 to 17 to exist; the
  // paint of its first corner stands for the whole face. A negative triangle or a mesh without
  // paint keeps the material colour.
  if (mesh && s.triangle >= 0 && static_cast<std::size_t>(s.triangle) * 3 + 2 < mesh->triangles.size()) {
    const auto v = static_cast<std::size_t>(mesh->triangles[static_cast<std::size_t>(s.triangle) * 3]);
    if (v < mesh->paint.size()) {
      const Color& p = mesh->paint[v];
      c = Color(c.r * p.r, c.g * p.g, c.b * p.b, 1.0f);
    }
  }
  // Opaque even on a see-through material, so chips keep full alpha; dust takes its alpha from the
  // tuning.
  c.a = 1.0f;
  return c;
}

Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

void StrikeFeel::Throw(const char* name, const Vec3& at, std::function<void(ShardBurst&)> set) {
  // The burst is configured inside the template's build function, right where the component is
  // added; only the position is set afterwards.
  Node* root =
      GetEngine().Instantiate(ObjectTemplate{name, [set = std::move(set)](Node& n) { set(n.AddComponent<ShardBurst>()); }});
  if (root) root->SetPosition(at);
}

void StrikeFeel::Awake() {
  _random = GetEngine().NewOwnRandom(RANDOM_STREAM);
  _chip = ShardBurst::ChipMesh();
  _dust = ShardBurst::DustMesh();
}

float StrikeFeel::Strength(float yield) const {
  if (yield <= 0.0f) return 0.0f;
  // With fullYield 0.5, a yield of 0.25 is strength 0.5 and anything from 0.5 up is 1. A fullYield
  // of 0 or less makes any positive yield a full blow and avoids the division.
  return tuning.fullYield > 0.0f ? std::clamp(yield / tuning.fullYield, 0.0f, 1.0f) : 1.0f;
}

int StrikeFeel::Chips(float yield) const {
  const float k = Strength(yield);
  if (k <= 0.0f) return 0;
  // At strength 0.5 with the default tuning: 4 + round(0.5 * 12) = 10. A maximum below the minimum
  // counts as no span, which leaves the minimum.
  return tuning.chipsMin + static_cast<int>(std::lround(k * static_cast<float>(std::max(0, tuning.chipsMax - tuning.chipsMin))));
}

int StrikeFeel::Puffs(float yield) const {
  const float k = Strength(yield);
  // No early exit as in Chips, so strength 0 still gives dustMin. At 0.5 the span gives 4.5, which
  // lround takes to 5: 3 + 5 = 8 puffs.
  return tuning.dustMin + static_cast<int>(std::lround(k * static_cast<float>(std::max(0, tuning.dustMax - tuning.dustMin))));
}

bool StrikeFeel::MotionReduced() const {
  // Without a player or settings, motion counts as not reduced.
  PlayerSettings* settings = Player::Singletone ? Player::Singletone->Settings() : nullptr;
  return settings && settings->ReducedMotionValue();
}

void StrikeFeel::Strike(const HammerStrike& s) {
  if (!s.object || !_random) return;
  const float k = Strength(s.yield);
  // A little off the surface, so the first frame of the burst is not inside it.
  const Vec3 at = s.point + s.normal * 0.03f;
  const Color surface = SurfaceColour(s);
  Random& random = *_random;

  // Dust takes a little of the surface's colour.
  const Color tinted(tuning.dustColor.r * 0.8f + surface.r * 0.2f, tuning.dustColor.g * 0.8f + surface.g * 0.2f,
                     tuning.dustColor.b * 0.8f + surface.b * 0.2f, tuning.dustColor.a);
  const int puffs = Puffs(s.yield);
  // The fixed shares keep a dull blow visible: at strength 0 the default dust lives at most 0.75 *
  // 0.7 = 0.525 s and its top speed is 1 + 1.8 * 0.3 = 1.54.
  const float dustLife = tuning.dustLifetime * (0.7f + 0.3f * k);
  const float dustFast = tuning.dustSpeedMin + (tuning.dustSpeedMax - tuning.dustSpeedMin) * (0.3f + 0.7f * k);
  const float puffSize = tuning.dustSize * (0.6f + 0.4f * k);
  const Color pale = tuning.dustColor;
  // One draw seeds a whole burst, so the number of bits does not shift this generator: a strike
  // takes one draw, or two with chips.
  const Random dustDraws(random.NextU32());
  Throw("StrikeDust", at, [=, this](ShardBurst& b) {
    b.look = ShardBurst::Look::Dust;
    b.shardCount = puffs;
    b.lifetime = dustLife;
    b.speedMin = tuning.dustSpeedMin;
    b.speedMax = dustFast;
    b.shardSize = puffSize;
    b.gravity = -0.3f;  // warm dust drifts up a little
    b.drag = 4.0f;
    b.swell = tuning.dustSwell;
    b.spread = 1.3f;
    b.axis = s.normal;
    b.colors = {tinted, pale};
    b.random = dustDraws;
    b.mesh = _dust;
  });

  const int chips = Chips(s.yield);
  if (chips > 0) {
    const float chipFast = tuning.chipSpeedMin + (tuning.chipSpeedMax - tuning.chipSpeedMin) * (0.4f + 0.6f * k);
    const Random chipDraws(random.NextU32());
    Throw("StrikeChips", at, [=, this](ShardBurst& b) {
      b.look = ShardBurst::Look::Chip;
      b.shardCount = chips;
      b.lifetime = tuning.chipLifetime;
      b.speedMin = tuning.chipSpeedMin;
      b.speedMax = chipFast;
      b.shardSize = tuning.chipSize;
      b.gravity = tuning.chipGravity;
      b.drag = 0.6f;
      b.spread = 0.85f;
      b.axis = s.normal;
      b.colors = {Shade(surface, 0.92f), Shade(surface, 0.75f), Shade(surface, 0.58f)};
      b.random = chipDraws;
      b.mesh = _chip;
    });
  }

  // Only the give is skipped; the dust and chips have been thrown by now.
  if (MotionReduced()) return;
  auto* give = s.object->GetComponent<ObjectGive>();
  // Reusing the component lets a quick second blow start from the present squash.
  if (!give) give = &s.object->AddComponent<ObjectGive>();
  give->seconds = tuning.giveSeconds;
  give->Give(s.direction, k > 0.0f ? tuning.giveDepthDull + (tuning.giveDepth - tuning.giveDepthDull) * k : tuning.giveDepthDull);
}

}  // namespace qb
