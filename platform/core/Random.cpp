/*
 * Produces repeatable pseudo-random numbers from small integer states: a xorshift over four words,
 * and single 64-bit states stepped by SplitMix64. Draws advance the state, so equal seeds give
 * equal numbers only when the draws also come in the same order.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace qb {

namespace {
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  // The classic initialisation of a 128-bit xorshift state from one word.
  _s[0] = seed;
  _s[1] = _s[0] * 1812433253u + 1u;
  _s[2] = _s[1] * 1812433253u + 1u;
  _s[3] = _s[2] * 1812433253u + 1u;
  // An all-zero state would yield zero forever, since xorshift only shifts and combines its own
  // words.
  if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

std::uint32_t Random::NextU32() {
  std::uint32_t t = _s[0] ^ (_s[0] << 11);
  _s[0] = _s[1];
  _s[1] = _s[2];
  _s[2] = _s[3];
  _s[3] = _s[3] ^ (_s[3] >> 19) ^ t ^ (t >> 8);
  return _s[3];
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as the span may not fit an int: from -2000000000 to 2000000000 it is
  // 4000000000.
  std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextU32() % span));
}

float Random::Value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

SystemRandom::SystemRandom(std::uint64_t seed) : _state(seed) {}

// The top 53 bits divided by 2 to the 53rd stay below 1, so Next(n) cannot reach n.
double SystemRandom::NextDouble() { return static_cast<double>(SplitMix64(_state) >> 11) * (1.0 / 9007199254740992.0); }

int SystemRandom::Next(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(NextDouble() * n);
}

int SystemRandom::Next(int min, int max) {
  if (max <= min) return min;
  return min + Next(max - min);
}

SeedSource::SeedSource()
    : _state(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      _runSeed(_state),
      _repeatable(false) {}

SeedSource::SeedSource(std::uint64_t runSeed) : _state(runSeed ^ 0x5157524Cull), _runSeed(runSeed), _repeatable(true) {}

std::uint64_t SeedSource::NextSeed() {
  if (!_repeatable) {
    _state ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  return SplitMix64(_state);
}

std::uint64_t SeedSource::StreamSeed(std::uint64_t stream) const {
  // Works on a local copy, leaving NextSeed's sequence where it was. The odd multiplier keeps
  // different stream numbers apart.
  std::uint64_t x = _runSeed ^ (stream * 0xD1B54A32D192ED03ull);
  if (!_repeatable) x ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return SplitMix64(x);
}

}  // namespace qb
