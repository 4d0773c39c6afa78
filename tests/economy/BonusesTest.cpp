/*
 * Exercises the bonus buttons from stored count to drawn face, in a scene with a wallet, a
 * controller and two bonuses. A bonus keeps its count in the preferences, the controller buys,
 * adds and uses, and the view chooses its face from the used mark, the count and the balance. A
 * press on the view buys when nothing is owned and the coins suffice, and otherwise uses what is
 * owned. SetUp makes the wallet and the bonuses, but the button exists only after MakeBombView, so
 * a test must call that before Face or a tap.
 */
#include <gtest/gtest.h>

#include "economy/BaseBonus.h"
#include "economy/BonusView.h"
#include "economy/BonusesController.h"
#include "tests/economy/EconomyFixture.h"

using namespace qb;
using namespace qb::test;

namespace {

// A bonus whose hint only counts how often it acted.
struct CountingBonus : BaseBonus {
  int activations = 0;
  void Activate() override { ++activations; }
};

struct BonusesTest : EconomyFixture {
  BonusesController* controller = nullptr;
  CountingBonus* bomb = nullptr;
  CountingBonus* lamp = nullptr;
  BonusView* bombView = nullptr;
  Text* count = nullptr;
  Text* price = nullptr;
  Node* buy = nullptr;
  Node* watch = nullptr;
  Image* state = nullptr;

  void SetUp() override {
    // The base fixture goes first: it connects the preferences and creates the canvas that the
    // wallet and the button rely on.
    EconomyFixture::SetUp();
    MakePlayer();
    Node& n = engine.CreateNode("Bonuses");
    controller = &n.AddComponent<BonusesController>();
    bomb = &n.AddComponent<CountingBonus>();
    // The name is also the stem of the preference key, "BonusBomb_spell", so two bonuses with the
    // same name would share one count.
    bomb->BonusName = "BonusBomb";
    bomb->_bonusType = BonusType::Bomb;
    bomb->_bonusPrice = 40;
    lamp = &n.AddComponent<CountingBonus>();
    lamp->BonusName = "BonusLamp";
    lamp->_bonusType = BonusType::Lamp;
    lamp->_bonusPrice = 30;
    controller->_bonuses = {bomb, lamp};
  }

  // The bomb button as the scene builds it; Init is the level controller's call.
  BonusView& MakeBombView(bool usesLimited = true) {
    Node& root = UiNode(*canvas, "BombView", {0, 0}, {170, 170});
    auto& view = root.AddComponent<BonusView>();
    Node& btn = UiNode(root, "Button", {0, 0}, {170, 170});
    state = &btn.AddComponent<Image>();
    view._btn = &btn.AddComponent<Button>();
    Node& badge = UiNode(btn, "Badge");
    // The label is a child of the badge, which is why a test reaches the badge as the parent of
    // count.
    count = &Label(badge, "Count");
    buy = &UiNode(btn, "Buy");
    price = &Label(*buy, "Price");
    watch = &UiNode(btn, "Watch");
    view._bonusType = BonusType::Bomb;
    view._bonusCount = count;
    view._bonusPrice = price;
    view._buyLabel = buy;
    view._watchAdLabel = watch;
    view._bonusStateImage = state;
    view._activeStateSprite = Sprite{"bomb", Color::White()};
    // Both sprites have the same name and differ only in alpha, so 0.4 against 1 is how a test
    // tells the spent look from the active one.
    view._inctiveStateSprite = Sprite{"bomb", Color{1, 1, 1, 0.4f}};
    view._bonusesController = controller;
    view._usesLimited = usesLimited;
    // Init runs after every field is assigned, so whatever it reads from them is already in place.
    view.Init();
    bombView = &view;
    return view;
  }

  BonusView::Face Face() const { return bombView->CurrentFace(); }
  bool Shown(Node* n) const { return n->ActiveSelf(); }
};

}  // namespace

TEST_F(BonusesTest, FreshInstallReadsZeroAndCreatesTheKey) {
  EXPECT_FALSE(prefs.HasKey("BonusBomb_spell"));
  // Reading the count is what creates the key, so the HasKey check has to come before this line.
  EXPECT_EQ(bomb->Count(), 0);
  EXPECT_TRUE(prefs.HasKey("BonusBomb_spell"));
  EXPECT_EQ(prefs.GetInt("BonusBomb_spell", -1), 0);
}

TEST_F(BonusesTest, FaceFollowsCountUsedMarkAndBalance) {
  struct Case {
    int money;
    int count;
    bool used;
    BonusView::Face face;
  };
  // The used mark outranks the count, and the count outranks the balance. With nothing owned, the
  // price of 40 decides: 30 coins offer the ad, exactly 40 offer the purchase.
  const Case cases[] = {
      {30, 0, false, BonusView::Face::WatchAd},  // 30 < 40
      {40, 0, false, BonusView::Face::Buy},     {0, 2, false, BonusView::Face::Count},
      {100, 2, true, BonusView::Face::Used},    {100, 0, true, BonusView::Face::Used},
  };
  MakeBombView();
  for (const Case& c : cases) {
    // SetMoney raises the difference from the current balance, so going from 40 to 0 sends -40
    // through the add event.
    SetMoney(c.money);
    bomb->SetCount(c.count);
    bomb->SetIsUsed(c.used);
    EXPECT_EQ(Face(), c.face) << c.money << " coins, " << c.count << " owned";
    EXPECT_EQ(Shown(count->GetNode().Parent()), c.face == BonusView::Face::Count);
    EXPECT_EQ(Shown(buy), c.face == BonusView::Face::Buy);
    EXPECT_EQ(Shown(watch), c.face == BonusView::Face::WatchAd);
    EXPECT_FLOAT_EQ(state->color.a, c.face == BonusView::Face::Used ? 0.4f : 1.0f);
  }
  SetMoney(40);
  bomb->SetCount(0);
  bomb->SetIsUsed(false);
  EXPECT_EQ(price->text, "40");
  bomb->SetCount(3);
  EXPECT_EQ(count->text, "3");
}

TEST_F(BonusesTest, AnyWalletChangeRedrawsTheFace) {
  SetMoney(10);
  MakeBombView();
  EXPECT_EQ(Face(), BonusView::Face::WatchAd);
  // 10 + 30 reaches the price of 40 exactly, and taking 1 away drops the balance below it again.
  Player::Singletone->ActionPlayerAddMoney.Raise(30);
  EXPECT_EQ(Face(), BonusView::Face::Buy);
  Player::Singletone->ActionPlayerDeleteMoney.Raise(1);
  EXPECT_EQ(Face(), BonusView::Face::WatchAd);
}

TEST_F(BonusesTest, PressBuysThenUsesOnTheNextPress) {
  SetMoney(100);
  MakeBombView();
  // One tap runs two frames, finger down and finger up. This one only buys, 100 - 40 = 60, and the
  // bonus is not activated until the next tap.
  Tap(bombView->_btn->GetNode());
  EXPECT_EQ(Money(), 60);
  EXPECT_EQ(bomb->Count(), 1);
  EXPECT_EQ(bomb->activations, 0);
  EXPECT_FALSE(bomb->IsUsed());
  EXPECT_EQ(Face(), BonusView::Face::Count);
  EXPECT_EQ(count->text, "1");

  Tap(bombView->_btn->GetNode());
  EXPECT_EQ(bomb->activations, 1);
  EXPECT_EQ(bomb->Count(), 0);
  EXPECT_TRUE(bomb->IsUsed());
  EXPECT_TRUE(controller->BonusesIsSed());
  EXPECT_EQ(Face(), BonusView::Face::Used);

  // Spent for the rest of the level: further presses do nothing, even with coins.
  Tap(bombView->_btn->GetNode());
  EXPECT_EQ(Money(), 60);
  EXPECT_EQ(bomb->Count(), 0);

  controller->RechargeBonuses();  // the next level
  EXPECT_FALSE(controller->BonusesIsSed());
  // Recharging clears the used mark but gives no bonus back: the count is still 0, and the
  // remaining 60 coins make the face Buy.
  EXPECT_EQ(Face(), BonusView::Face::Buy);
  EXPECT_EQ(lamp->Count(), 0);  // the other bonus was never touched
}

TEST_F(BonusesTest, UnlimitedUsesSpendTheCountAndNeverShowTheSpentFace) {
  bomb->SetCount(2);
  MakeBombView(false);
  Tap(bombView->_btn->GetNode());
  EXPECT_EQ(Face(), BonusView::Face::Count);
  Tap(bombView->_btn->GetNode());
  EXPECT_EQ(bomb->activations, 2);
  EXPECT_EQ(bomb->Count(), 0);
  // With the count at 0 the face depends on the starting balance, which this test leaves alone, so
  // it only rules out Used.
  EXPECT_NE(Face(), BonusView::Face::Used);
}

TEST_F(BonusesTest, ControllerOperationsOnCountsAndCoins) {
  // 35 lies between the lamp's price of 30 and the bomb's 40, so one is affordable and the other
  // is not.
  SetMoney(35);
  EXPECT_FALSE(controller->CanBuyBonus(BonusType::Bomb));
  EXPECT_TRUE(controller->CanBuyBonus(BonusType::Lamp));
  controller->TryBuyBonus(BonusType::Bomb);  // cannot afford: nothing happens
  EXPECT_EQ(Money(), 35);
  EXPECT_EQ(bomb->Count(), 0);
  controller->ActivateBonus(BonusType::Bomb);  // nothing to use
  EXPECT_EQ(bomb->activations, 0);
  EXPECT_FALSE(bomb->IsUsed());

  controller->AddBonusCount(BonusType::Lamp, 1);
  controller->AddBonusCount(BonusType::Lamp, 1);
  // Each addition is already in the preferences here, with no separate save call.
  EXPECT_EQ(prefs.GetInt("BonusLamp_spell"), 2);
  EXPECT_EQ(controller->GetBonusByType(BonusType::Lamp), lamp);

  int changes = 0;
  lamp->OnBonusStateChanged.Subscribe([&](BaseBonus* b) {
    EXPECT_EQ(b, lamp);
    ++changes;
  });
  controller->ActivateBonus(BonusType::Lamp);
  EXPECT_EQ(changes, 2);  // used, then the count
  EXPECT_EQ(lamp->Count(), 1);
  // The once-per-level rule is the view's: the controller uses again when asked.
  controller->ActivateBonus(BonusType::Lamp);
  EXPECT_EQ(lamp->activations, 2);
}

TEST_F(BonusesTest, AdRewardAddsOneAndUsesItAtOnce) {
  MakeBombView();
  // The reward takes the count from 0 to 1 and straight back to 0, so the activation and the used
  // mark are the visible traces.
  bombView->GetBonusForReward();
  EXPECT_EQ(bomb->activations, 1);
  EXPECT_EQ(bomb->Count(), 0);
  EXPECT_TRUE(bomb->IsUsed());
  EXPECT_EQ(Face(), BonusView::Face::Used);
}

TEST_F(BonusesTest, CountsSurviveARestart) {
  controller->AddBonusCount(BonusType::Bomb, 3);
  // A second engine on the same preferences stands for the next launch. The new bonus has only the
  // name in common with the old one, so the 3 must come from the store.
  Engine next;
  next.GetServices().prefs = &prefs;
  auto& again = next.CreateNode("b").AddComponent<CountingBonus>();
  again.BonusName = "BonusBomb";
  EXPECT_EQ(again.Count(), 3);
}
