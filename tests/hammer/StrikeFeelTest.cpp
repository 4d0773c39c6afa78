// What answers a strike: the dust and chips sized by what the blow restored, the give of
// the object's picture (never of what rays see), the reduced-motion switch, and that
// none of it draws from the generator the rest of the game shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "hammer/HammerItem.h"
#include "hammer/ObjectGive.h"
#include "hammer/ShardBurst.h"
#include "hammer/StrikeFeel.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/services/MotionPreference.h"

using namespace qb;

namespace {

// Sixty frames to a second, so the frame counts below read as time: 12 frames are 0.2 s and 60 are
// one second.
constexpr double DT = 1.0 / 60.0;

// Stands in for the device's own wish about motion, which a test sets through the stage's
// constructor.
struct FixedWish : MotionPreference {
  bool reduce = false;
  bool PrefersReducedMotion() const override { return reduce; }
};

// One struck object, a player with settings and the strike effects in an engine of their own. The
// prefs and the wish are declared before the engine because its services keep pointers to them:
// members are destroyed in reverse order, so both outlive it.
struct FeelStage {
  MemoryPrefs prefs;
  FixedWish wish;
  Engine e;
  PlayerSettings* settings = nullptr;
  Node* object = nullptr;
  StrikeFeel* feel = nullptr;

  // stored: the reduced-motion switch as the store holds it, -1 for never chosen.
  explicit FeelStage(bool deviceWantsLessMotion = false, int stored = -1) {
    wish.reduce = deviceWantsLessMotion;
    // Leaving the key out is a state of its own: a stored 0 means the player chose full motion,
    // while no key lets the device's wish decide.
    if (stored >= 0) prefs.SetInt(PlayerSettings::PREFS_REDUCED_MOTION, stored);
    e.GetServices().prefs = &prefs;
    e.GetServices().motion = &wish;
    e.Seed(5);
    Node& p = e.CreateNode("Player");
    settings = &p.AddComponent<PlayerSettings>();
    auto& player = p.AddComponent<Player>();
    player.settings = settings;
    player.Init();
    object = &e.CreateNode("Object");
    object->SetPosition({0, 0, 4});
    auto mesh = std::make_shared<Mesh>(MeshShapes::Cube24());
    // Every vertex gets the same red, so the chips' colour does not depend on which triangle a
    // blow names.
    mesh->paint.assign(mesh->vertices.size(), Color(0.8f, 0.2f, 0.1f, 1.0f));
    object->AddComponent<MeshFilter>().mesh = mesh;
    object->AddComponent<MeshRenderer>();
    feel = &e.CreateNode("Feel").AddComponent<StrikeFeel>();
    e.RunFrame(DT);  // the settings load before their first frame
  }

  // A blow along +z at z 3.5, half a unit in front of the object's centre at z 4, with the normal
  // facing back against it. Only the yield, what the blow restored, varies between tests.
  HammerStrike Blow(float yield) const {
    HammerStrike s;
    s.point = {0, 0, 3.5f};
    s.normal = {0, 0, -1};
    s.direction = {0, 0, 1};
    s.object = object;
    s.triangle = 0;
    s.yield = yield;
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(DT);
  }
  // Gives -1 when no such burst exists, which keeps a burst that was never made, or is already
  // gone, apart from one with zero shards. Call it before the burst clears away.
  int Thrown(const char* name) const {
    Node* n = e.FindByName(name);
    auto* burst = n ? n->GetComponent<ShardBurst>() : nullptr;
    return burst ? burst->shardCount : -1;
  }
  // Empty while the object is drawn just as its node stands; holds a matrix only while the picture
  // gives.
  const std::optional<Mat4>& Drawn() const { return object->GetComponent<MeshRenderer>()->drawOver; }
};

}  // namespace

TEST(StrikeFeel, TheBurstGrowsWithWhatTheBlowRestored) {
  FeelStage s;
  const StrikeFeel& f = *s.feel;
  // The half-yield row rounds halves up in integer arithmetic: limits of 3 and 8 would give (3 + 8
  // + 1) / 2 = 6. The last two rows expect equal counts, so growth ends at fullYield.
  struct Case {
    float yield;
    int chips, puffs;
  } cases[] = {
      {0.0f, 0, f.tuning.dustMin},  // nothing restored: a small puff and no chip
      {1e-6f, f.tuning.chipsMin, f.tuning.dustMin},
      {f.tuning.fullYield * 0.5f, (f.tuning.chipsMin + f.tuning.chipsMax + 1) / 2, (f.tuning.dustMin + f.tuning.dustMax + 1) / 2},
      {f.tuning.fullYield, f.tuning.chipsMax, f.tuning.dustMax},
      {1.0f, f.tuning.chipsMax, f.tuning.dustMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Chips(c.yield), c.chips) << c.yield;
    EXPECT_EQ(f.Puffs(c.yield), c.puffs) << c.yield;
  }
}

TEST(StrikeFeel, ABlowThrowsItsDustAndChipsAtThePointAndTheyClearAway) {
  for (float yield : {0.0f, 0.4f}) {
    SCOPED_TRACE(yield);
    FeelStage s;
    s.feel->Strike(s.Blow(yield));
    EXPECT_EQ(s.Thrown("StrikeDust"), s.feel->Puffs(yield));
    // With nothing restored there must be no chip burst at all, not an empty one.
    EXPECT_EQ(s.Thrown("StrikeChips"), yield > 0.0f ? s.feel->Chips(yield) : -1);
    Node* dust = s.e.FindByName("StrikeDust");
    ASSERT_NE(dust, nullptr);
    EXPECT_LT((dust->Position() - Vec3{0, 0, 3.5f}).Magnitude(), 0.1f) << "off the struck point, not inside it";
    s.Frames(2);
    EXPECT_FALSE(dust->Children().empty());
    // The struck face looks towards -z, so a smaller z than 3.5 means outside the object.
    for (const Node* bit : dust->Children()) EXPECT_LT(bit->Position().z, 3.5f) << "thrown out of the face that was struck";
    s.Frames(60);
    EXPECT_EQ(s.e.FindByName("StrikeDust"), nullptr);
    EXPECT_EQ(s.e.FindByName("StrikeChips"), nullptr);
  }
}

TEST(StrikeFeel, ChipsTakeTheColourOfTheStruckSurface) {
  FeelStage s;
  s.feel->Strike(s.Blow(0.5f));
  s.Frames(1);
  Node* chips = s.e.FindByName("StrikeChips");
  ASSERT_NE(chips, nullptr);
  for (const Node* bit : chips->Children()) {
    const Color c = bit->GetComponent<MeshRenderer>()->material.color;
    // The paint's red is four times its green, and shading that darkens both alike keeps that
    // ratio; asking for three leaves some room.
    EXPECT_GT(c.r, 3.0f * c.g) << "the red paint, shaded";
  }
}

// The same seeded run with and without strikes draws the same from the shared generator.
TEST(StrikeFeel, NothingIsDrawnFromTheSharedGenerator) {
  // Both stages are seeded alike and run 5 * 17 = 85 frames, so the strikes are the only
  // difference. The first has yield 0 and the others restore something, which covers blows with
  // and without chips.
  FeelStage quiet, struck;
  for (int i = 0; i < 5; ++i) {
    struck.feel->Strike(struck.Blow(0.1f * static_cast<float>(i)));
    struck.Frames(17);
    quiet.Frames(17);
  }
  // Comparing the next value is enough: one extra draw in either run would have moved its sequence
  // on.
  EXPECT_EQ(struck.e.GetRandom().NextU32(), quiet.e.GetRandom().NextU32());
  EXPECT_EQ(struck.e.NewSystemRandom().Next(1 << 30), quiet.e.NewSystemRandom().Next(1 << 30));
}

TEST(StrikeFeel, TheObjectGivesInThePictureOnlyAndComesBack) {
  FeelStage s;
  const Vec3 position = s.object->Position();
  const Vec3 scale = s.object->LocalScale();
  s.feel->Strike(s.Blow(0.5f));
  s.Frames(1);
  ASSERT_TRUE(s.Drawn().has_value());
  // This point is one unit in front of the object's centre. A squash of 0.1 about that centre
  // would move it from z 3.0 to 3.1; an identity matrix would leave it at 3.0 and fail.
  const Vec3 front = s.Drawn()->MultiplyPoint3x4({0, 0, 3.0f});
  EXPECT_GT(front.z, 3.0f) << "the struck face is pressed in along the blow";
  EXPECT_EQ(s.object->Position(), position);
  EXPECT_EQ(s.object->LocalScale(), scale) << "the node, which rays and the brush see, stays";
  // With the frame above that makes 13, about 0.22 s, after which the matrix must be gone, not
  // merely back to identity.
  s.Frames(12);
  EXPECT_FALSE(s.Drawn().has_value()) << "eased back within a few frames";
}

TEST(StrikeFeel, ReducedMotionKeepsTheObjectStillButStillThrowsTheBurst) {
  // A stored choice wins over the device in both directions; the device's wish counts only while
  // nothing is stored.
  struct Case {
    const char* name;
    bool deviceWish;
    int stored;  // -1: never chosen
    bool still;
  } cases[] = {
      {"default", false, -1, false},
      {"the device asks for less motion", true, -1, true},
      {"the player chose it", false, 1, true},
      {"the player turned it off against the device", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeelStage s(c.deviceWish, c.stored);
    EXPECT_EQ(s.settings->ReducedMotionValue(), c.still);
    s.feel->Strike(s.Blow(0.5f));
    // Looks at each frame, since a give that showed for a single frame would already break reduced
    // motion.
    for (int i = 0; i < 3; ++i) {
      s.Frames(1);
      EXPECT_EQ(s.Drawn().has_value(), !c.still) << "frame " << i;
    }
    EXPECT_NE(s.Thrown("StrikeChips"), -1);
    s.Frames(12);
    EXPECT_FALSE(s.Drawn().has_value());
  }
}

TEST(StrikeFeel, FlippingReducedMotionIsStored) {
  FeelStage s(true);
  ASSERT_TRUE(s.settings->ReducedMotionValue());
  EXPECT_FALSE(s.prefs.HasKey(PlayerSettings::PREFS_REDUCED_MOTION)) << "the device's wish is not written down";
  s.settings->ActionSetValueReducedMotion.Raise(false);
  EXPECT_FALSE(s.settings->ReducedMotionValue());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(s.prefs.GetInt(PlayerSettings::PREFS_REDUCED_MOTION, -1), 0);
}

TEST(ObjectGive, SquashPressesAlongTheBlowAndBulgesAcrossAboutThePivot) {
  // A pivot away from the origin, so a matrix that scaled about the origin would miss the expected
  // points.
  const Vec3 pivot{1, 2, 3};
  const Mat4 m = ObjectGive::Squash(pivot, Vec3{0, 0, 1}, 0.1f);
  // With an amount of 0.1, lengths along the blow shrink by 1 - 0.1, so -2 becomes -1.8, and
  // lengths across it grow by half the amount, so 1 becomes 1.05. The pivot itself stays put.
  struct Case {
    Vec3 offset, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{0, 0, 1}, {0, 0, 0.9f}},    {{0, 0, -2}, {0, 0, -1.8f}},
      {{1, 0, 0}, {1.05f, 0, 0}}, {{0, -1, 0}, {0, -1.05f, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 got = m.MultiplyPoint3x4(pivot + c.offset) - pivot;
    EXPECT_NEAR((got - c.expected).Magnitude(), 0.0f, 1e-5f);
  }
}
