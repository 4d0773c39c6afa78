#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

using namespace qb;

TEST(Random, IntRangeExcludesMax) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  // With the upper bound left out, the possible values are 3, 4, 5 and 6, and all four must turn
  // up.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or inverted range returns its first argument.
  EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, FloatRangeIsInclusive) {
  Random r(1);
  for (int i = 0; i < 2000; ++i) {
    float v = r.Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
  // Two sources with the same start must hand out the same seeds, which makes whole runs
  // repeatable.
  SeedSource s1(9), s2(9);
  SystemRandom x(s1.NextSeed()), y(s2.NextSeed());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(x.Next(1000), y.Next(1000));
  // Each new generator of a run gets a different seed.
  EXPECT_NE(s1.NextSeed(), s1.NextSeed());
}

TEST(Random, SystemRandomNextBelowN) {
  SystemRandom r(3);
  for (int i = 0; i < 1000; ++i) {
    int v = r.Next(5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
  }
  EXPECT_EQ(r.Next(0), 0);
}

TEST(Random, StreamSeed_RepeatsPerRunAndLeavesTheSequenceAlone) {
  SeedSource plain(9), withStreams(9);
  const std::uint64_t first = withStreams.StreamSeed(1);
  EXPECT_EQ(first, SeedSource(9).StreamSeed(1));   // the same run seed, the same stream
  EXPECT_NE(first, withStreams.StreamSeed(2));     // another stream draws otherwise
  EXPECT_NE(first, SeedSource(10).StreamSeed(1));  // and so does another run
  // Asking for stream seeds takes nothing from the sequence the other generators use.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(plain.NextSeed(), withStreams.NextSeed());
  EXPECT_EQ(withStreams.StreamSeed(1), first);
}
