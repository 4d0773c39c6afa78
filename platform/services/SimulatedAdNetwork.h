// The ad-mediation service of our own builds: no ad server, but the same operations and
// callbacks as a real one, so the whole ad flow of the game runs and can be tested.
//
// Initialisation answers a few frames later; loads answer after LOAD_DELAY_SECONDS. A
// shown ad is a full-screen overlay on its own canvas above the game (it takes every
// touch): an "Ad" panel with a countdown (REWARDED_SECONDS or INTERSTITIAL_SECONDS), a
// call-to-action and a close button. Interstitials can be closed at once; a rewarded ad
// only once its countdown has run out, which is when it reports its reward. A tap on the
// panel or the call-to-action counts as a click. The banner is a strip at the bottom.
//
// The policy stands in for the ad server and the viewer: `Fill` plays each ad to the
// end and closes it END_CARD_SECONDS later; `Click` does the same with a click after
// VIEWER_ACTION_SECONDS; `EarlyClose` closes each ad after VIEWER_ACTION_SECONDS, before
// any reward; `NoFill` fails every load; `FailDisplay` loads but fails every show. Loads
// take the policy of the moment they are asked, shows the policy of the moment they
// start. Loads also fail while the reachability service reports no network.
//
// Every callback is queued and delivered in Tick (step 4 of the frame), in the order the
// events happened; one ad pays its reward at most once.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/services/AdNetwork.h"

namespace qb {

class Engine;
class Node;
class Text;
class Image;
class Button;
class Reachability;

enum class AdPolicy { Fill, EarlyClose, Click, NoFill, FailDisplay };

class SimulatedAdNetwork : public AdNetwork, public EngineModule {
 public:
  static constexpr double INIT_DELAY_SECONDS = 3.0 / 60.0;
  static constexpr double LOAD_DELAY_SECONDS = 0.5;
  static constexpr double REWARDED_SECONDS = 5.0;
  static constexpr double INTERSTITIAL_SECONDS = 3.0;
  static constexpr double VIEWER_ACTION_SECONDS = 1.0;
  static constexpr double END_CARD_SECONDS = 1.0;
  // Above every canvas of the game.
  static constexpr int SORTING_ORDER = 30000;
  static constexpr const char* NETWORK_NAME = "Simulated";

  SimulatedAdNetwork(Engine& engine, const Reachability* reachability);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // --- AdNetwork ---
  void SetInitialisedCallback(InitialisedCallback callback) override;
  void SetSdkKey(const std::string& key) override;
  void SetUserId(const std::string& userId) override;
  void Initialise() override;
  bool IsInitialised() const override { return _initialised; }
  void SetBannerWidth(const std::string& adUnitId, float width) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void ShowBanner(const std::string& adUnitId) override;
  AdUnitCallbacks& Callbacks(AdKind kind) override;
  void LoadAd(AdKind kind, const std::string& adUnitId) override;
  bool IsAdReady(AdKind kind, const std::string& adUnitId) const override;
  void ShowAd(AdKind kind, const std::string& adUnitId) override;

  // --- EngineModule ---
  void Tick(Engine& engine) override;

  // --- control and inspection (driver, tests) ---
  void SetPolicy(AdPolicy policy) { _policy = policy; }
  static std::optional<AdPolicy> ParsePolicy(const std::string& word);
  std::optional<AdKind> AdOnScreen() const;
  // Nodes of the ad on screen (null when none): the close button and the panel.
  Node* CloseButtonNode() const;
  Node* AdPanelNode() const;
  Node* BannerNode() const { return _bannerNode; }
  bool BannerShown() const;
  const std::string& UserId() const { return _userId; }
  // The key as it may appear in a log: its length and last four characters only.
  static std::string MaskKey(const std::string& key);

 private:
  struct Delivery {
    double due;
    std::function<void()> deliver;
  };
  struct ShownAd {
    AdKind kind = AdKind::Rewarded;
    std::string adUnitId;
    AdPolicy policy = AdPolicy::Fill;
    double shownAt = 0.0;
    double duration = 0.0;
    bool countdownDone = false;
    bool rewardReported = false;
    bool viewerActed = false;
    Node* root = nullptr;
    Node* closeNode = nullptr;
    Text* countdown = nullptr;
    Button* close = nullptr;
    Image* closeImage = nullptr;
    Text* closeLabel = nullptr;
  };

  double Now() const;
  void Queue(double delay, std::function<void()> deliver);
  AdInfo InfoFor(const std::string& adUnitId) const;
  void Log(const std::string& line) const;
  Node& AdCanvas();
  void BuildOverlay(ShownAd& ad);
  void BuildBanner();
  void UpdateShownAd();
  void SetCloseEnabled(ShownAd& ad, bool enabled);
  void UpdateCountdownText(ShownAd& ad, double elapsed);
  void ReportClick();
  void CloseShownAd();

  Engine& _engine;
  const Reachability* _reachability;
  AdPolicy _policy = AdPolicy::Fill;

  InitialisedCallback _initialisedCallback;
  std::string _sdkKey;
  std::string _userId;
  bool _initialising = false;
  bool _initialised = false;

  AdUnitCallbacks _rewarded;
  AdUnitCallbacks _interstitial;
  std::map<std::pair<AdKind, std::string>, bool> _loaded;
  std::optional<ShownAd> _shown;

  std::string _bannerUnit;
  float _bannerWidth = 0.0f;
  BannerPosition _bannerPosition = BannerPosition::BottomCenter;
  Node* _bannerNode = nullptr;

  Node* _canvas = nullptr;
  std::vector<Delivery> _queue;
};

}  // namespace qb
