// What answers a strike that landed, beyond the thud: a burst of dust and chips out of
// the struck surface, as big as what the blow restored (a blow that restored nothing
// raises a small puff of dust and throws no chip), and a short give of the object under
// it, which the reduced-motion switch turns off. Every random draw comes from a
// generator of its own, so a seeded run strikes, crumples and deals as it would
// without it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "hammer/StrikeFeelTuning.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/math/Vec3.h"

namespace qb {

struct HammerStrike;
class Mesh;
class ShardBurst;

class StrikeFeel : public Component {
 public:
  // The seed stream of the strikes' own generator.
  static constexpr std::uint64_t RANDOM_STREAM = 0x5354524B;  // "STRK"

  // --- authored ---
  StrikeFeelTuning tuning;

  void Awake() override;
  // The scene builder hooks this to the hammer's strike event.
  void Strike(const HammerStrike& strike);

  // How big the answer to a blow of this yield is: 0 for nothing restored, up to 1.
  float Strength(float yield) const;
  int Chips(float yield) const;
  int Puffs(float yield) const;

 private:
  bool MotionReduced() const;
  void Throw(const char* name, const Vec3& at, std::function<void(ShardBurst&)> set);
  std::optional<Random> _random;
  std::shared_ptr<Mesh> _chip, _dust;  // shared by every burst
};

}  // namespace qb
