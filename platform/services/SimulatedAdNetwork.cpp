/*
 * Imitates an ad service on a canvas of its own: a banner strip and one full-screen ad at a time,
 * with the outcome chosen by the current policy. Results of loading, showing, clicking and closing
 * are not raised inside the call that causes them but put in a timed queue, which Tick delivers.
 * The usual path is SetSdkKey, Initialise, LoadAd, then ShowAd, while Tick runs the countdown and
 * acts for the viewer. Both ad kinds share the canvas, the queue and the one place on screen;
 * loaded ads are kept by kind and unit.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"

namespace qb {

namespace {
// Banner sizes come in the service's density-independent units; the reference canvas
// is about 411 of them wide, as a typical phone is.
constexpr float CANVAS_UNITS_PER_SERVICE_UNIT = Canvas::REFERENCE_WIDTH / 411.0f;
constexpr float BANNER_HEIGHT_SERVICE_UNITS = 50.0f;
// Used while no positive width has been set: 320 of 411 units is about 78% of the reference canvas
// width.
constexpr float DEFAULT_BANNER_WIDTH_SERVICE_UNITS = 320.0f;

const Color PANEL_COLOR = Color::Rgb8(18, 20, 28, 250);
const Color TITLE_COLOR = Color::Rgb8(255, 255, 255);
const Color SUBTITLE_COLOR = Color::Rgb8(150, 156, 170);
const Color CALL_TO_ACTION_COLOR = Color::Rgb8(46, 178, 96);
const Color CLOSE_COLOR = Color::Rgb8(70, 74, 88);
const Color BANNER_COLOR = Color::Rgb8(236, 238, 244);
const Color BANNER_TEXT_COLOR = Color::Rgb8(60, 64, 78);

const char* KindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }
const char* Article(AdKind kind) { return kind == AdKind::Rewarded ? "a " : "an "; }

Text& AddLabel(Node& parent, const char* name, const std::string& text, float size, Color color, Vec2 anchor, Vec2 box) {
  Node& n = parent.CreateChild(name);
  n.AddComponent<RectTransform>().Place(anchor, {0, 0}, box);
  Text& t = n.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  return t;
}

// A label of the strings table's `key`, which follows a change of language.
Text& AddLabelOf(Strings& strings, Node& parent, const char* name, const char* key, float size, Color color, Vec2 anchor,
                 Vec2 box) {
  Text& t = AddLabel(parent, name, "", size, color, anchor, box);
  Localize(t, strings, key);
  return t;
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, const Reachability* reachability)
    : _engine(engine), _reachability(reachability) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Words must match exactly, case included; an unknown one gives nullopt, so the caller can tell it
// from a policy.
std::optional<AdPolicy> SimulatedAdNetwork::ParsePolicy(const std::string& word) {
  if (word == "fill") return AdPolicy::Fill;
  if (word == "early-close") return AdPolicy::EarlyClose;
  if (word == "click") return AdPolicy::Click;
  if (word == "no-fill") return AdPolicy::NoFill;
  if (word == "fail-display") return AdPolicy::FailDisplay;
  return std::nullopt;
}

// Keeps the key itself out of the log: a 12-character key shows its last 4 characters and its
// length, while one of 8 or fewer shows the length alone, since 4 characters would give away half
// of it or more.
std::string SimulatedAdNetwork::MaskKey(const std::string& key) {
  if (key.size() <= 8) return "(" + std::to_string(key.size()) + " characters)";
  return "..." + key.substr(key.size() - 4) + " (" + std::to_string(key.size()) + " characters)";
}

double SimulatedAdNetwork::Now() const { return _engine.GetTime().timeExact; }

// The delay counts from the engine's current time, in seconds. Even a delay of 0 waits for Tick,
// so the caller's own code finishes before a handler runs.
void SimulatedAdNetwork::Queue(double delay, std::function<void()> deliver) {
  _queue.push_back({Now() + delay, std::move(deliver)});
}

AdInfo SimulatedAdNetwork::InfoFor(const std::string& adUnitId) const {
  AdInfo info;
  info.adUnitId = adUnitId;
  info.networkName = NETWORK_NAME;
  return info;
}

void SimulatedAdNetwork::Log(const std::string& line) const { _engine.Log().Write("[Ads network] " + line); }

// ---------------------------------------------------------------- start-up

void SimulatedAdNetwork::SetInitialisedCallback(InitialisedCallback callback) { _initialisedCallback = std::move(callback); }

// Has to come before Initialise, which reads the key at once; setting it later starts nothing by
// itself.
void SimulatedAdNetwork::SetSdkKey(const std::string& key) { _sdkKey = key; }

void SimulatedAdNetwork::SetUserId(const std::string& userId) { _userId = userId; }

void SimulatedAdNetwork::Initialise() {
  // Repeated calls are ignored both during the delay and after it, so the callback is queued once.
  if (_initialised || _initialising) return;
  if (_sdkKey.empty()) {
    // A real service refuses to start without its key; so do we, loudly.
    Log("initialisation refused: no SDK key was set");
    // No flag has been set yet, so Initialise can be called again once there is a key. The
    // callback is not run for a refusal.
    return;
  }
  _initialising = true;
  Log("initialising with key " + MaskKey(_sdkKey));
  Queue(INIT_DELAY_SECONDS, [this] {
    _initialising = false;
    _initialised = true;
    AdServiceConfiguration config;
    config.initialised = true;
    config.countryCode = "ZZ";
    // The callback is looked up at delivery, so one registered late still runs.
    if (auto callback = _initialisedCallback) callback(config);
  });
}

// ---------------------------------------------------------------- banner

void SimulatedAdNetwork::SetBannerWidth(const std::string& adUnitId, float width) {
  // Before CreateBanner has named a unit, a width for any unit is accepted and kept for the first
  // build; afterwards widths for other units are ignored.
  if (!_bannerUnit.empty() && adUnitId != _bannerUnit) return;
  _bannerWidth = width;
  if (_bannerNode) BuildBanner();
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  _bannerUnit = adUnitId;
  _bannerPosition = position;
  BuildBanner();
  // A new banner stays hidden until ShowBanner, even when it replaces one that was showing,
  // because BuildBanner carries over the old state.
  _bannerNode->SetActive(false);
}

void SimulatedAdNetwork::ShowBanner(const std::string& adUnitId) {
  if (!_bannerNode || adUnitId != _bannerUnit) {
    Log("show banner: no banner was created for unit " + adUnitId);
    return;
  }
  _bannerNode->SetActive(true);
}

bool SimulatedAdNetwork::BannerShown() const { return _bannerNode && _bannerNode->ActiveInHierarchy(); }

// Made on first use and then shared by the banner and the full-screen overlays.
Node& SimulatedAdNetwork::AdCanvas() {
  if (!_canvas) {
    _canvas = &_engine.CreateNode("AdNetworkCanvas");
    _canvas->AddComponent<Canvas>().sortingOrder = SORTING_ORDER;
    // The service outlives the scenes of the game, as a real one does.
    _engine.DontDestroyOnLoad(_canvas);
  }
  return *_canvas;
}

void SimulatedAdNetwork::BuildBanner() {
  // A rebuild for a new width must neither reveal a hidden banner nor hide a shown one, so the old
  // node's own state is read before it is destroyed.
  bool wasActive = _bannerNode ? _bannerNode->ActiveSelf() : true;
  if (_bannerNode) _engine.Destroy(_bannerNode);
  float widthUnits = (_bannerWidth > 0 ? _bannerWidth : DEFAULT_BANNER_WIDTH_SERVICE_UNITS) * CANVAS_UNITS_PER_SERVICE_UNIT;
  // Widths above 411 service units would be wider than the canvas and are cut to its full width.
  widthUnits = std::min(widthUnits, Canvas::REFERENCE_WIDTH);
  float heightUnits = BANNER_HEIGHT_SERVICE_UNITS * CANVAS_UNITS_PER_SERVICE_UNIT;
  bool bottom = _bannerPosition == BannerPosition::BottomCenter;

  Node& banner = AdCanvas().CreateChild("AdBanner");
  banner.AddComponent<RectTransform>().Place({0.5f, bottom ? 0.0f : 1.0f}, {0, 0}, {widthUnits, heightUnits},
                                             {0.5f, bottom ? 0.0f : 1.0f});
  banner.GetComponent<RectTransform>()->insideSafeArea = true;
  Image& strip = banner.AddComponent<Image>();
  strip.shape = ImageShape::Rect;
  strip.color = BANNER_COLOR;
  banner.AddComponent<Button>().onClick.Subscribe([this] { Log("banner clicked"); });
  AddLabelOf(_engine.GetStrings(), banner, "Label", "ads.banner", 44.0f, BANNER_TEXT_COLOR, {0.5f, 0.5f},
             {widthUnits, heightUnits});
  banner.SetActive(wasActive);
  _bannerNode = &banner;
}

// ---------------------------------------------------------------- full-screen units

AdUnitCallbacks& SimulatedAdNetwork::Callbacks(AdKind kind) { return kind == AdKind::Rewarded ? _rewarded : _interstitial; }

// The outcome is settled now and only reported after the delay, so a change of network or policy
// in between does not alter it. The checks run in order: a service that is not initialised hides a
// missing network, which hides a no-fill policy. Without a reachability object the network counts
// as present.
void SimulatedAdNetwork::LoadAd(AdKind kind, const std::string& adUnitId) {
  std::string failure;
  if (!_initialised)
    failure = "the service is not initialised";
  else if (_reachability && _reachability->InternetReachability() == NetworkKind::None)
    failure = "no network";
  else if (_policy == AdPolicy::NoFill)
    failure = "no fill";
  Queue(LOAD_DELAY_SECONDS, [this, kind, adUnitId, failure] {
    if (!failure.empty()) {
      Callbacks(kind).loadFailed.Raise(adUnitId, AdError{failure == "no fill" ? 204 : -1, failure});
      return;
    }
    // A flag, not a count: loading the same unit twice before showing it still gives one ad.
    _loaded[{kind, adUnitId}] = true;
    Callbacks(kind).loaded.Raise(adUnitId, InfoFor(adUnitId));
  });
}

bool SimulatedAdNetwork::IsAdReady(AdKind kind, const std::string& adUnitId) const {
  // While an ad is on screen no unit is ready, whatever has been loaded; the loaded flags are kept
  // for later.
  if (!_initialised || _shown) return false;
  auto it = _loaded.find({kind, adUnitId});
  return it != _loaded.end() && it->second;
}

void SimulatedAdNetwork::ShowAd(AdKind kind, const std::string& adUnitId) {
  if (!IsAdReady(kind, adUnitId)) {
    // The reason is taken now, since the ad on screen may be gone by the time the failure is
    // delivered. This path leaves a loaded ad loaded, unlike the fail-display policy below, which
    // uses it up.
    std::string why = _shown ? "another ad is on screen" : "no ad is loaded";
    Queue(0, [this, kind, adUnitId, why] {
      Callbacks(kind).displayFailed.Raise(adUnitId, AdError{-23, why}, InfoFor(adUnitId));
    });
    return;
  }
  _loaded[{kind, adUnitId}] = false;  // a shown ad is used up
  if (_policy == AdPolicy::FailDisplay) {
    Queue(0, [this, kind, adUnitId] {
      Callbacks(kind).displayFailed.Raise(adUnitId, AdError{-24, "the ad failed to display"}, InfoFor(adUnitId));
    });
    return;
  }
  ShownAd ad;
  ad.kind = kind;
  ad.adUnitId = adUnitId;
  // The ad keeps the policy it was shown with, so a later change affects the next ad and not this
  // one.
  ad.policy = _policy;
  ad.shownAt = Now();
  ad.duration = kind == AdKind::Rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
  _shown = std::move(ad);
  // Given the stored ad because it writes the node and component pointers into it that
  // UpdateShownAd and CloseShownAd use later.
  BuildOverlay(*_shown);
  Log(std::string("showing ") + Article(kind) + KindName(kind) + " ad");
  Queue(0, [this, kind, adUnitId] {
    AdUnitCallbacks& cb = Callbacks(kind);
    // One delivery raises both, so revenue is always reported right after the display and before
    // any click or close queued later.
    cb.displayed.Raise(adUnitId, InfoFor(adUnitId));
    AdInfo paid = InfoFor(adUnitId);
    paid.revenue = 0.001;
    cb.revenuePaid.Raise(adUnitId, paid);
  });
}

std::optional<AdKind> SimulatedAdNetwork::AdOnScreen() const {
  if (!_shown) return std::nullopt;
  return _shown->kind;
}

// Null while no ad is shown. The node belongs to the overlay, which CloseShownAd destroys, so the
// pointer must not be kept beyond that.
Node* SimulatedAdNetwork::CloseButtonNode() const { return _shown ? _shown->closeNode : nullptr; }

Node* SimulatedAdNetwork::AdPanelNode() const { return _shown ? _shown->root : nullptr; }

void SimulatedAdNetwork::BuildOverlay(ShownAd& ad) {
  Node& root = AdCanvas().CreateChild(std::string("AdOverlay_") + KindName(ad.kind));
  root.AddComponent<RectTransform>().Stretch();
  Image& panel = root.AddComponent<Image>();
  panel.shape = ImageShape::Rect;
  panel.color = PANEL_COLOR;
  // A tap anywhere on the ad but the close button is a click on it.
  root.AddComponent<Button>().onClick.Subscribe([this] { ReportClick(); });

  Strings& strings = _engine.GetStrings();
  AddLabelOf(strings, root, "Title", "ads.title", 300.0f, TITLE_COLOR, {0.5f, 0.66f}, {1000, 360});
  AddLabelOf(strings, root, "Subtitle", ad.kind == AdKind::Rewarded ? "ads.subtitleRewarded" : "ads.subtitle", 52.0f,
             SUBTITLE_COLOR, {0.5f, 0.55f}, {1000, 80});
  // Not tied to a strings key like the other labels: UpdateCountdownText rewrites it each tick and
  // so picks up a change of language too.
  ad.countdown = &AddLabel(root, "Countdown", "", 64.0f, TITLE_COLOR, {0.5f, 0.45f}, {1000, 100});

  Node& cta = root.CreateChild("CallToAction");
  cta.AddComponent<RectTransform>().Place({0.5f, 0.2f}, {0, 0}, {680, 160});
  Image& ctaImage = cta.AddComponent<Image>();
  ctaImage.color = CALL_TO_ACTION_COLOR;
  // Half the button's height of 160, which makes its ends round.
  ctaImage.cornerRadius = 80.0f;
  cta.AddComponent<Button>().onClick.Subscribe([this] { ReportClick(); });
  AddLabelOf(strings, cta, "Label", "ads.learnMore", 64.0f, TITLE_COLOR, {0.5f, 0.5f}, {680, 160});

  Node& close = root.CreateChild("Close");
  close.AddComponent<RectTransform>().Place({1, 1}, {-40, -40}, {150, 150}, {1, 1});  // a finger's size on the smallest phone
  ad.closeImage = &close.AddComponent<Image>();
  ad.closeImage->shape = ImageShape::Circle;
  ad.close = &close.AddComponent<Button>();
  ad.close->onClick.Subscribe([this] { CloseShownAd(); });
  ad.closeLabel = &AddLabelOf(strings, close, "X", "ads.close", 64.0f, TITLE_COLOR, {0.5f, 0.5f}, {130, 130});
  ad.closeNode = &close;

  // The panel covers the whole screen; what is on it keeps out of the notch and corners.
  for (Node* child : root.Children())
    if (auto* rect = child->GetComponent<RectTransform>()) rect->insideSafeArea = true;

  // An interstitial can be closed from the start, a rewarded ad only when its countdown is done.
  // Both calls use pointers set above, so they must follow the building of the labels and the
  // close button.
  SetCloseEnabled(ad, ad.kind == AdKind::Interstitial);
  UpdateCountdownText(ad, 0.0);
  ad.root = &root;
}

void SimulatedAdNetwork::SetCloseEnabled(ShownAd& ad, bool enabled) {
  ad.close->interactable = enabled;
  Color c = CLOSE_COLOR;
  c.a = enabled ? 1.0f : 0.35f;
  ad.closeImage->color = c;
  Color t = TITLE_COLOR;
  t.a = enabled ? 1.0f : 0.35f;
  ad.closeLabel->color = t;
}

void SimulatedAdNetwork::UpdateCountdownText(ShownAd& ad, double elapsed) {
  if (ad.countdownDone) {
    ad.countdown->text = _engine.GetStrings().Get(ad.kind == AdKind::Rewarded ? "ads.rewardEarned" : "ads.finished");
    return;
  }
  // Rounds up, so with 2.7 seconds left it shows 3. The tiny subtraction keeps a rounding error
  // such as 3.0000000001 from showing as 4.
  int left = static_cast<int>(std::ceil(ad.duration - elapsed - 1e-9));
  ad.countdown->text = _engine.GetStrings().Format(ad.kind == AdKind::Rewarded ? "ads.rewardIn" : "ads.endsIn",
                                                   {{"n", std::to_string(std::max(left, 0))}});
}

// Reports the click and leaves the ad open. Kind and unit are copied because the ad may be closed
// before the event is delivered.
void SimulatedAdNetwork::ReportClick() {
  if (!_shown) return;
  const AdKind kind = _shown->kind;
  const std::string unit = _shown->adUnitId;
  Queue(0, [this, kind, unit] { Callbacks(kind).clicked.Raise(unit, InfoFor(unit)); });
}

void SimulatedAdNetwork::CloseShownAd() {
  if (!_shown) return;
  const AdKind kind = _shown->kind;
  const std::string unit = _shown->adUnitId;
  _engine.Destroy(_shown->root);
  // Cleared before the hidden event goes out, so a handler of that event can show the next loaded
  // ad at once. The unit was copied above because this destroys the ad.
  _shown.reset();
  Log(std::string("the ") + KindName(kind) + " ad was closed");
  Queue(0, [this, kind, unit] { Callbacks(kind).hidden.Raise(unit, InfoFor(unit)); });
}

void SimulatedAdNetwork::UpdateShownAd() {
  if (!_shown) return;
  ShownAd& ad = *_shown;
  const double elapsed = Now() - ad.shownAt;
  const double slack = 1e-6;  // times summed frame by frame
  // Checked before the countdown: if one long frame passes both moments, an early close still wins
  // and no reward is queued.
  if (!ad.viewerActed && elapsed + slack >= VIEWER_ACTION_SECONDS) {
    if (ad.policy == AdPolicy::Click) {
      ad.viewerActed = true;
      ReportClick();
    } else if (ad.policy == AdPolicy::EarlyClose && !ad.countdownDone) {
      ad.viewerActed = true;
      // Called directly, so it works although the close button of a rewarded ad is still disabled.
      CloseShownAd();
      // The ad no longer exists here, and the reference to it must not be used again.
      return;
    }
  }
  if (!ad.countdownDone && elapsed + slack >= ad.duration) {
    ad.countdownDone = true;
    if (ad.kind == AdKind::Rewarded && !ad.rewardReported) {
      ad.rewardReported = true;
      const std::string unit = ad.adUnitId;
      // Queued before any close further down. If a long frame ends the countdown and the end card
      // together, the reward still arrives before the hidden event.
      Queue(0, [this, unit] { _rewarded.rewardReceived.Raise(unit, AdReward{"coins", 1}, InfoFor(unit)); });
    }
    SetCloseEnabled(ad, true);
  }
  UpdateCountdownText(ad, elapsed);
  // An ad loaded earlier can be shown under the no-fill policy, which only affects loading; it
  // then plays and closes as with fill.
  bool closesByItself = ad.policy == AdPolicy::Fill || ad.policy == AdPolicy::Click || ad.policy == AdPolicy::NoFill;
  if (ad.countdownDone && closesByItself && elapsed + slack >= ad.duration + END_CARD_SECONDS) CloseShownAd();
}

void SimulatedAdNetwork::Tick(Engine&) {
  // Runs before the queue is sorted out, so events it queues without delay are delivered in this
  // same tick.
  UpdateShownAd();
  // What handlers cause now is delivered from the next tick on.
  const double now = Now() + 1e-9;
  std::vector<Delivery> due;
  std::vector<Delivery> later;
  for (Delivery& d : _queue) (d.due <= now ? due : later).push_back(std::move(d));
  // Replaced before any handler runs: handlers may add to the queue, which must not happen to a
  // list being walked.
  _queue = std::move(later);
  // Stable, so events due at the same moment keep the order they were queued in, such as displayed
  // before hidden.
  std::stable_sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) { return a.due < b.due; });
  for (Delivery& d : due) d.deliver();
}

}  // namespace qb
