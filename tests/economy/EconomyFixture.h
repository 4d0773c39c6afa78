// A small game scene for the economy and window tests: an engine on a memory store with
// the UI event system and a canvas, a wallet, and helpers that build bonus and store
// nodes the way the scene builder does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb::test {

constexpr double DT = 1.0 / 60.0;

struct EconomyFixture : ::testing::Test {
  Engine engine;
  MemoryPrefs prefs;
  EventSystem events;
  Node* canvas = nullptr;

  void SetUp() override {
    engine.GetServices().prefs = &prefs;
    engine.GetInput().SetScreenSize(1080, 1920);
    engine.AddModule(&events);
    canvas = &engine.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
  }

  // A wallet with its settings, initialised the way the level controller does it.
  Player& MakePlayer() {
    Node& n = engine.CreateNode("Player");
    auto& settings = n.AddComponent<PlayerSettings>();
    auto& player = n.AddComponent<Player>();
    player.settings = &settings;
    player.Init();
    return player;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(DT);
  }

  void Tap(Node& node) {
    Vec2 p = node.GetComponent<RectTransform>()->ScreenRect().Center();
    engine.GetInput().FingerDown(0, p);
    engine.RunFrame(DT);
    engine.GetInput().FingerUp(0);
    engine.RunFrame(DT);
  }

  Node& UiNode(Node& parent, const std::string& name, Vec2 pos = {0, 0}, Vec2 size = {100, 100}) {
    Node& n = parent.CreateChild(name);
    n.AddComponent<RectTransform>().Place({0.5f, 0.5f}, pos, size);
    return n;
  }

  Text& Label(Node& parent, const std::string& name) {
    Node& n = UiNode(parent, name);
    return n.AddComponent<Text>();
  }

  int Money() { return Player::Singletone->PlayerStuct().playerMoney; }
  void SetMoney(int money) { Player::Singletone->ActionPlayerAddMoney.Raise(money - Money()); }
};

}  // namespace qb::test
