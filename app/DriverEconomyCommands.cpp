// Driver commands, tap targets and dump keys of the economy and the screens: the bonus
// buttons, the skip button, the three windows and their controls, and the wallet,
// bonus, store and settings state in the dump. Every tap goes through the real input
// path at the centre of the control, so a hidden or covered control is not pressed.
#include <string>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "economy/BaseBonus.h"
#include "economy/BonusView.h"
#include "economy/BonusesController.h"
#include "economy/HammerStoreObject.h"
#include "economy/HammersStore.h"
#include "economy/MoneyRewardBehaviour.h"
#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "effects/ActivatableButton.h"
#include "effects/ToggleSwitchable.h"
#include "platform/core/Node.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/WritableFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "ui/EndGameView.h"
#include "ui/LevelView.h"
#include "ui/SkipButtonView.h"
#include "ui/UiPlayerStats.h"
#include "ui/WindowSettings.h"

namespace qb {

namespace {

// Taps and dump keys both resolve their objects from the scene references at the moment a script
// line runs; nothing found at registration is kept. A missing view or control never fails the
// script: a tap gets a null node, and a dump key gets null or false. The script error raised here
// is for a malformed `store-item` argument. The wallet and the settings come from the global
// player instead of the scene references, so they can be null independently of the views.
std::string TapStoreItem(Driver& d, const std::vector<std::string>& a) {
  int i = 0;
  // The tests run left to right, so the length is known before the first character is read and the
  // rest is cut off. `#3` sets i to 3, while `3`, `#` and `#x` are refused.
  if (a.size() != 1 || a[0].size() < 2 || a[0][0] != '#' || !ParseCount(a[0].substr(1), i))
    return "tap store-item expects #INDEX, an item number from 0";
  HammersStore* store = d.GetRuntime().Refs().hammersStore;
  Node* node = nullptr;
  // An index past the end leaves the node null: `#4` in a store of four items, numbered 0 to 3, is
  // a logged miss. ParseCount accepts no negative number, so the cast to an unsigned index cannot
  // wrap.
  if (store && i < static_cast<int>(store->StoreItems().size())) node = NodeOf(store->StoreItems()[static_cast<std::size_t>(i)]);
  d.TapNode(node, "store-item " + ClipForLog(a[0], 64));
  return "";
}

const char* FaceName(BonusView::Face face) {
  // There is no default label, so a compiler can warn when a face is added without a name here.
  // Scripts compare these strings through `bomb_face` and `lamp_face`.
  switch (face) {
    case BonusView::Face::Used: return "used";
    case BonusView::Face::Count: return "count";
    case BonusView::Face::Buy: return "buy";
    case BonusView::Face::WatchAd: return "watch_ad";
  }
  // Reached only by a value outside the listed faces; without it the function could end without
  // returning anything.
  return "watch_ad";
}

// A missing label gives null and an empty one gives an empty string, so a script can tell them
// apart.
nlohmann::json TextOf(const Text* t) { return t ? nlohmann::json(t->text) : nlohmann::json(nullptr); }

void DumpEconomy(Driver& d, nlohmann::json& out) {
  Runtime& rt = d.GetRuntime();
  GameSceneRefs& r = rt.Refs();
  PlayerPrefs& prefs = rt.Prefs();

  out["level_caption"] = r.levelView ? TextOf(r.levelView->_levelText) : nlohmann::json(nullptr);

  nlohmann::json end = nullptr;
  // Stays null while the window is hidden, so texts left in its labels are not reported as a
  // current result. `continue` also needs the button's parents to be active, not just the button
  // itself.
  if (EndGameView* v = r.endGameView; v && v->IsShown())
    end = {{"money", TextOf(v->_moneyCount)},
           {"bombs", TextOf(v->_bombAdded)},
           {"lamps", TextOf(v->_lampsAdded)},
           {"continue", v->_nextLevelButton && v->_nextLevelButton->GetNode().ActiveInHierarchy()}};
  out["end_window"] = end;

  Player* player = Player::Singletone;
  // The player's amount is a number and `money_label` is the text on screen; keeping them apart
  // lets a script check one against the other.
  out["money"] = player ? nlohmann::json(player->PlayerStuct().playerMoney) : nlohmann::json(nullptr);
  out["money_label"] = r.playerStats ? TextOf(r.playerStats->playerMoneyText) : nlohmann::json(nullptr);

  // Counts are read without the creating read, so a dump never writes to the store.
  auto count = [&](BonusType type) -> nlohmann::json {
    // The bonus only supplies the storage key. A count that was never stored reads as 0, whereas
    // null means there is no such bonus in the scene.
    BaseBonus* b = r.bonuses ? r.bonuses->GetBonusByType(type) : nullptr;
    return b ? nlohmann::json(prefs.GetInt(b->CountKey(), 0)) : nlohmann::json(nullptr);
  };
  out["bombs"] = count(BonusType::Bomb);
  out["lamps"] = count(BonusType::Lamp);
  out["bomb_face"] = r.bombView ? nlohmann::json(FaceName(r.bombView->CurrentFace())) : nlohmann::json(nullptr);
  out["lamp_face"] = r.lampView ? nlohmann::json(FaceName(r.lampView->CurrentFace())) : nlohmann::json(nullptr);
  // Unlike the faces above, a missing skip button reads as false, the same as a hidden one.
  out["skip_button"] = r.skipButton && r.skipButton->IsShown();

  nlohmann::json store = nullptr;
  if (HammersStore* s = r.hammersStore) {
    // Items keep the order of StoreItems(), so entry 0 here is the one `tap store-item #0`
    // presses.
    nlohmann::json items = nlohmann::json::array();
    for (StoreObjectItem* view : s->StoreItems()) {
      // A view of another item type gives null here and is reported as not selected.
      auto* hammer = dynamic_cast<HammerStoreObject*>(view);
      // Ownership is read from the view: an item counts as owned when its locked mark exists and
      // is switched off. ActiveSelf ignores the parents, so an inactive parent does not make a
      // locked item look owned.
      items.push_back(
          {{"owned", view->_lockedMark && !view->_lockedMark->ActiveSelf()}, {"selected", hammer && hammer->IsSelectedShown()}});
    }
    // The look is a separate component on the buy button's node; if the button or that component
    // is missing, `buy_active` is false.
    const ActivatableButton* look = s->_buyBtn ? s->_buyBtn->GetNode().GetComponent<ActivatableButton>() : nullptr;
    store = {{"price", TextOf(s->_price)}, {"buy_active", look && look->IsActiveState()}, {"items", items}};
  }
  out["store"] = store;

  // Null without a player, which turns `settings` and the separate switch keys below to null as
  // well.
  PlayerSettings* settings = player ? player->Settings() : nullptr;
  out["settings"] = settings ? nlohmann::json{{"vibro", settings->VibroValue()},
                                              {"sfx", settings->SfxValue()},
                                              {"language", settings->LanguageValue()}}
                             : nlohmann::json(nullptr);
  // Its own key, so scripts that compare the switches above keep working.
  out["reduced_motion"] = settings ? nlohmann::json(settings->ReducedMotionValue()) : nlohmann::json(nullptr);
  out["tap_to_strike"] = settings ? nlohmann::json(settings->TapToStrikeValue()) : nlohmann::json(nullptr);
  out["mute"] = settings ? nlohmann::json(settings->MuteValue()) : nlohmann::json(nullptr);
}

}  // namespace

void RegisterEconomyCommands(Driver& d) {
  // NodeOf accepts a null component, but the button is a member of the view, so the view has to be
  // checked before the member is read.
  d.AddControl("lamp", [](GameSceneRefs& r) { return r.lampView ? NodeOf(r.lampView->_btn) : nullptr; });
  d.AddControl("bomb", [](GameSceneRefs& r) { return r.bombView ? NodeOf(r.bombView->_btn) : nullptr; });
  d.AddControl("skip", [](GameSceneRefs& r) { return r.skipButton ? NodeOf(r.skipButton->_skipButton) : nullptr; });
  // Replaces the level's stand-in continue (this registration runs after it): the real
  // button appears only once the winnings are paid.
  d.AddControl("continue", [](GameSceneRefs& r) { return r.endGameView ? NodeOf(r.endGameView->_nextLevelButton) : nullptr; });
  // This button is held directly in the scene references, so NodeOf's own null handling is enough.
  d.AddControl("settings", [](GameSceneRefs& r) { return NodeOf(r.settingsButton); });
  d.AddControl("settings-close", [](GameSceneRefs& r) { return NodeOf(r.settingsCloseButton); });
  d.AddControl("vibro", [](GameSceneRefs& r) { return r.settingsWindow ? NodeOf(r.settingsWindow->vibroToggle) : nullptr; });
  d.AddControl("sfx", [](GameSceneRefs& r) { return r.settingsWindow ? NodeOf(r.settingsWindow->sfxToggle) : nullptr; });
  d.AddControl("reduced-motion",
               [](GameSceneRefs& r) { return r.settingsWindow ? NodeOf(r.settingsWindow->reducedMotionToggle) : nullptr; });
  d.AddControl("tap-to-strike",
               [](GameSceneRefs& r) { return r.settingsWindow ? NodeOf(r.settingsWindow->tapToStrikeToggle) : nullptr; });
  d.AddControl("settings-mute",
               [](GameSceneRefs& r) { return r.settingsWindow ? NodeOf(r.settingsWindow->muteToggle) : nullptr; });
  d.AddControl("mute", [](GameSceneRefs& r) { return NodeOf(r.muteButton); });
  d.AddControl("language", [](GameSceneRefs& r) { return r.settingsWindow ? NodeOf(r.settingsWindow->_languageBtn) : nullptr; });
  d.AddControl("privacy", [](GameSceneRefs& r) { return r.settingsWindow ? NodeOf(r.settingsWindow->_privacyBtn) : nullptr; });
  d.AddControl("store", [](GameSceneRefs& r) { return NodeOf(r.storeButton); });
  d.AddControl("store-close", [](GameSceneRefs& r) { return NodeOf(r.storeCloseButton); });
  d.AddControl("store-buy", [](GameSceneRefs& r) { return r.hammersStore ? NodeOf(r.hammersStore->_buyBtn) : nullptr; });
  d.AddControl("store-reward", [](GameSceneRefs& r) { return r.moneyReward ? NodeOf(r.moneyReward->_rewardAdButton) : nullptr; });
  // Registered with AddTap because it takes an item number; AddControl is for targets without
  // arguments.
  d.AddTap("store-item", TapStoreItem);
  d.AddDumpKeys(DumpEconomy);
}

}  // namespace qb
