// The two random generators the game uses: the engine's shared one (integer [min, max),
// float [min, max] inclusive) and the base library's clock-seeded one (next below n).
// Both are our own small generators, so desktop, web and headless runs draw the same
// numbers from the same seed.
#pragma once

#include <cstdint>

namespace qb {

// xorshift128; the shared engine generator.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) { InitState(seed); }
  void InitState(std::uint32_t seed);

  // Integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1], both ends included.
  float Value();
  std::uint32_t NextU32();

 private:
  std::uint32_t _s[4] = {};
};

// The clock-seeded generator of the base library: `Next(n)` in [0, n).
class SystemRandom {
 public:
  explicit SystemRandom(std::uint64_t seed);
  int Next(int n);
  int Next(int min, int max);
  double NextDouble();

 private:
  std::uint64_t _state;
};

// Hands out seeds for new clock-seeded generators: from the clock, or, under --seed,
// the next value of a sequence derived from the run's seed so that runs repeat exactly.
class SeedSource {
 public:
  SeedSource();                                // clock-seeded
  explicit SeedSource(std::uint64_t runSeed);  // repeatable
  std::uint64_t NextSeed();
  // The seed of a generator that keeps to itself (the feel of a strike: its dust, its
  // give, its thud): from the run's seed and the stream's number, without taking a seed
  // of the sequence, so adding such a generator changes no other generator's draws.
  // Clock-seeded, like the rest, when the run is not repeatable.
  std::uint64_t StreamSeed(std::uint64_t stream) const;

 private:
  std::uint64_t _state;
  std::uint64_t _runSeed;
  bool _repeatable;
};

}  // namespace qb
