// The restore meter of the play screen: what it shows of the restored share and of the
// double reward, and when it is on screen.
#include <gtest/gtest.h>

#include <string>

#include "common/LevelFlow.h"
#include "economy/BaseBonus.h"
#include "economy/BonusesController.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/FakeLevel.h"
#include "ui/RestoreMeterView.h"

using namespace qb;

namespace {

// Only the level's events matter to the meter.
using qb::test::FakeLevel;

struct PlainBonus : BaseBonus {
  void Activate() override {}
};

const Color FILL = Color::Rgb8(255, 255, 255);
const Color DOUBLE_FILL = Color::Rgb8(255, 140, 66);

struct RestoreMeterTest : ::testing::Test {
  Engine engine;
  MemoryPrefs prefs;
  FakeLevel level;
  Event<> playStarted;
  // The level object's report of its restored share; a new level brings a new object.
  Event<float> firstObject, secondObject;
  Event<float>* object = &firstObject;
  PlainBonus* lamp = nullptr;
  RestoreMeterView* meter = nullptr;

  void SetUp() override {
    engine.GetServices().prefs = &prefs;
    engine.GetInput().SetScreenSize(1080, 1920);
    Node& canvas = engine.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();

    Node& bonuses = engine.CreateNode("Bonuses");
    auto& controller = bonuses.AddComponent<BonusesController>();
    lamp = &bonuses.CreateChild("Lamp").AddComponent<PlainBonus>();
    controller._bonuses = {lamp};

    Node& holder = canvas.CreateChild("Meter");
    holder.AddComponent<RectTransform>().Stretch();
    meter = &holder.AddComponent<RestoreMeterView>();
    Node& bar = holder.CreateChild("Bar");
    bar.AddComponent<RectTransform>().Place({0.5f, 1.0f}, {0, -200}, {400, 40});
    Node& fill = bar.CreateChild("Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.Stretch();
    fillRect.anchorMax.x = 0.0f;
    Node& mark = bar.CreateChild("Double");
    mark.AddComponent<RectTransform>().Stretch();

    meter->_manager = &level;
    meter->_playStarted = &playStarted;
    meter->_restoreSource = [this] { return object; };
    meter->_bonuses = &controller;
    meter->_bar = &bar;
    meter->_fill = &fillRect;
    meter->_fillImage = &fill.AddComponent<Image>();
    meter->_doubleMark = &mark;
    meter->_fillColor = FILL;
    meter->_doubleFillColor = DOUBLE_FILL;
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60.0);
  }
  // A strike: the object reports, then the frame ends.
  void Strike(float share) {
    object->Raise(share);
    Frames(1);
  }
  float FillShown() const { return meter->_fill->GetNode().ActiveSelf() ? meter->_fill->anchorMax.x : 0.0f; }
  // The mark's own state: it shows whenever the meter does.
  bool MarkShown() const { return meter->_doubleMark->ActiveSelf(); }
};

}  // namespace

TEST_F(RestoreMeterTest, FillsWithEachReportedShareAndMarksTheDoubleUpToHalf) {
  playStarted.Raise();
  struct Case {
    float share;
    bool doubled;
  };
  // Exactly half restored still pays double; the fill and the mark follow every strike.
  for (const Case c : {Case{0.0f, true}, Case{0.125f, true}, Case{0.42f, true}, Case{0.5f, true}, Case{0.5001f, false},
                       Case{0.8f, false}, Case{1.0f, false}}) {
    SCOPED_TRACE(c.share);
    Strike(c.share);
    EXPECT_TRUE(meter->IsShown());
    EXPECT_FLOAT_EQ(meter->Share(), c.share);
    EXPECT_FLOAT_EQ(FillShown(), c.share);
    EXPECT_EQ(meter->DoubleHolds(), c.doubled);
    EXPECT_EQ(MarkShown(), c.doubled);
    EXPECT_EQ(meter->_fillImage->color, c.doubled ? DOUBLE_FILL : FILL);
  }
}

TEST_F(RestoreMeterTest, AHintUsedEndsTheDoubleAtOnce) {
  playStarted.Raise();
  Strike(0.2f);
  ASSERT_TRUE(MarkShown());
  // A hint is used between strikes: the next frame already shows the double gone.
  lamp->SetIsUsed(true);
  Frames(1);
  EXPECT_FALSE(meter->DoubleHolds());
  EXPECT_FALSE(MarkShown());
  EXPECT_EQ(meter->_fillImage->color, FILL);
  EXPECT_FLOAT_EQ(meter->Share(), 0.2f);
}

TEST_F(RestoreMeterTest, StartsEmptyAtTheNextLevelAndFollowsOnlyItsObject) {
  playStarted.Raise();
  Strike(0.7f);
  ASSERT_FALSE(meter->DoubleHolds());

  object = &secondObject;
  lamp->SetIsUsed(false);  // the bonuses are recharged for the new level
  level.OnGameStart.Raise();
  Frames(1);
  EXPECT_FLOAT_EQ(meter->Share(), 0.0f);
  EXPECT_FLOAT_EQ(FillShown(), 0.0f);
  EXPECT_TRUE(meter->DoubleHolds());
  EXPECT_TRUE(MarkShown());

  // The old object, not yet gone, reports once more: that is not this level's share.
  firstObject.Raise(0.9f);
  EXPECT_FLOAT_EQ(meter->Share(), 0.0f);
  playStarted.Raise();
  Strike(0.1f);
  EXPECT_FLOAT_EQ(meter->Share(), 0.1f);
  EXPECT_TRUE(MarkShown());
}

TEST_F(RestoreMeterTest, ShownFromTheStartTapUntilTheLevelEnds) {
  EXPECT_FALSE(meter->IsShown()) << "the menu is up";
  playStarted.Raise();
  EXPECT_TRUE(meter->IsShown());
  Strike(0.3f);
  level.OnGameEnd.Raise(true);
  EXPECT_FALSE(meter->IsShown()) << "the end window is up";
  level.OnGameStart.Raise();
  EXPECT_FALSE(meter->IsShown()) << "the next level waits behind the menu";
  playStarted.Raise();
  EXPECT_TRUE(meter->IsShown());
}
