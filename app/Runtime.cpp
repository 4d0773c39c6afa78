#include "app/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "economy/PlayerSettings.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "platform/core/Strings.h"
#include "platform/services/AnalyticsOutbox.h"
#include "platform/services/BrowserDesktop.h"
#include "platform/services/BrowserHeadless.h"
#include "platform/services/LocalReachability.h"
#include "platform/services/LocalSocialService.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "sound/SoundManager.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/LocalStorage.h"
#include "platform/backend/web/WebAnalyticsOutbox.h"
#include "platform/backend/web/WebBeacon.h"
#include "platform/backend/web/WebBrowser.h"
#include "platform/backend/web/WebMotionPreference.h"
#include "platform/backend/web/WebPrefs.h"
#include "platform/backend/web/WebShare.h"
#include "platform/backend/web/WebVibration.h"
#else
#include "platform/services/SqlitePrefs.h"
#endif
#ifdef QB_HAVE_DESKTOP
#include "platform/backend/desktop/DesktopClipboard.h"
#include "platform/backend/desktop/OffscreenRenderer.h"
#endif
#include "platform/services/LocalClock.h"
#include "platform/services/MotionPreference.h"
#include "platform/services/ShareRecorder.h"
#include "platform/services/VibrationRecorder.h"

namespace qb {

namespace {
constexpr double FRAME_SECONDS = 1.0 / 60.0;
}  // namespace

Runtime::Runtime(const AppOptions& options) : _options(options) {}

Runtime::~Runtime() = default;

Result<void> Runtime::Start() {
  if (Result<void> services = StartServices(); !services) return services;
  if (Result<void> loaded = LoadGameContent(_options.contentDir, _content); !loaded)
    return Fail(loaded.Error(), FailureKind::BadContent);
  ContentLoaded();
  if (Result<void> chosen = ChooseLanguage(); !chosen) return chosen;
  if (_options.render) return StartOffscreenRenderer(RENDER_WIDTH, RENDER_HEIGHT);
  return {};
}

int Runtime::ExitStatus(const Result<void>& failedStart) {
  if (failedStart.FailedWith(FailureKind::InUse)) return EXIT_DATA_FOLDER_IN_USE;
  if (failedStart.FailedWith(FailureKind::BadContent)) return EXIT_BAD_CONTENT;
  return 1;
}

int Runtime::ContentSteps() const { return GAME_CONTENT_SECTIONS; }

Result<void> Runtime::LoadContentStep(int step) {
  if (Result<void> loaded = LoadGameContentSection(_options.contentDir, _content, step); !loaded)
    return Fail(loaded.Error(), FailureKind::BadContent);
  if (step != GAME_CONTENT_SECTIONS - 1) return {};
  ContentLoaded();
  return ChooseLanguage();
}

std::optional<std::string> Runtime::ContentFailure() const {
  if (!_content.models) return std::nullopt;
  return _content.models->Failure();
}

void Runtime::ContentLoaded() {
  _engine.Log().SetMaxFileBytes(_content.files.debugLogMaxBytes);
#ifdef __EMSCRIPTEN__
  StartAnalyticsDelivery();
#else
  _fileAnalytics->SetMaxFileBytes(_content.files.analyticsMaxBytes);
#endif
}

// The player's stored choice, else --language, else the first of the device's languages
// the content has, else English. Only the player's choice is stored (PlayerSettings).
Result<void> Runtime::ChooseLanguage() {
  Strings& strings = _engine.GetStrings();
  strings.SetLanguages(_content.strings);
  if (!_options.language.empty() && !strings.Has(_options.language)) {
    std::string found;
    for (const std::string& code : strings.Codes()) found += (found.empty() ? "" : ", ") + code;
    return Fail("quorble: --language: the content has no language '" + _options.language + "' (it has " + found + ")");
  }
  std::string chosen = Strings::FALLBACK;
  if (!_options.language.empty()) {
    chosen = _options.language;
  } else {
    for (const std::string& locale : _options.preferredLocales) {
      if (strings.Has(LanguageOfLocale(locale))) {
        chosen = LanguageOfLocale(locale);
        break;
      }
    }
  }
  if (_prefs->HasKey(PlayerSettings::PREFS_SETTINGS_LANGUAGE)) {
    const std::string stored = _prefs->GetString(PlayerSettings::PREFS_SETTINGS_LANGUAGE);
    if (strings.Has(stored)) chosen = stored;
  }
  strings.Use(chosen);
  return {};
}

Result<void> Runtime::StartServices() {
  std::error_code ec;
  std::filesystem::create_directories(_options.dataDir, ec);
  if (ec) return Fail("quorble: cannot create the data folder '" + _options.dataDir + "': " + ec.message());
  if (_options.seed) _engine.Seed(*_options.seed);
  _engine.AddModule(&_events);

#ifdef __EMSCRIPTEN__
  // The browser's store is the page's localStorage; it always opens, at worst for this
  // visit only, and says so in its notice.
  Result<WebPrefs::Opened> prefs = WebPrefs::Open(std::make_unique<LocalStorage>());
#else
  Result<SqlitePrefs::Opened> prefs = SqlitePrefs::Open(_options.dataDir + "/" + SqlitePrefs::FILE_NAME);
#endif
  if (!prefs)
    return Fail("quorble: " + prefs.Error(), prefs.FailedWith(FailureKind::InUse) ? FailureKind::InUse : FailureKind::Other);
  // Opened after the store, which holds the data folder's lock: a second game on the
  // folder is turned away before it touches the first one's log.
  if (!_engine.Log().OpenFile(_options.logFile, _options.logFile == _options.dataDir + "/debug.log"))
    return Fail("quorble: cannot open the log file '" + _options.logFile + "': " + _engine.Log().OpenError());
#ifndef __EMSCRIPTEN__
  prefs->prefs->SetLog(&_engine.Log());
#endif
  if (!prefs->notice.empty()) {
    std::fprintf(stderr, "%s\n", prefs->notice.c_str());
    _engine.Log().Write(prefs->notice);
  }
  // As a module the store commits each frame's writes at the end of the frame and at quit.
  _engine.AddModule(prefs->prefs.get());
  _prefs = std::move(prefs->prefs);
  _engine.GetServices().prefs = _prefs.get();

  // Until a device backend takes over (UseAudioDevice), the mixer plays silently on
  // virtual time, so a sound still lasts its clip's length.
  _engine.GetServices().audio = &_mixer;
  _virtualAudio = std::make_unique<VirtualAudioDevice>(_mixer);
  _engine.AddModule(_virtualAudio.get());
#ifdef __EMSCRIPTEN__
  // The phone feels every request the switch lets through, at the same moment and length.
  _deviceVibration = std::make_unique<WebVibration>();
  _motion = std::make_unique<WebMotionPreference>();
  _engine.GetServices().motion = _motion.get();
#endif
  _vibration = std::make_unique<VibrationRecorder>(&_engine.Log(), _deviceVibration.get());
  _engine.GetServices().vibration = _vibration.get();
#ifdef __EMSCRIPTEN__
  _browser = std::make_unique<WebBrowser>(_engine.Log());
#else
  if (_options.headless)
    _browser = std::make_unique<BrowserHeadless>(_engine.Log());
  else
    _browser = std::make_unique<BrowserDesktop>(_engine.Log());
#endif
  _engine.GetServices().browser = _browser.get();
  StartClockAndShare();

  // Reachability answers what --network forced, else "reachable"; the other three are
  // modules so that their work and callbacks happen on the frame loop.
  _reachability = std::make_unique<LocalReachability>(_options.network);
  _engine.GetServices().reachability = _reachability.get();
#ifdef __EMSCRIPTEN__
  // The page's memory goes with the tab: the outbox is in localStorage.
  auto analytics =
      std::make_unique<WebAnalyticsOutbox>(std::make_unique<LocalStorage>(), std::make_unique<WebBeacon>(), &_engine.Log());
  _webAnalytics = analytics.get();
#else
  auto analytics = std::make_unique<AnalyticsOutbox>(_options.dataDir + "/" + AnalyticsOutbox::FILE_NAME, &_engine.Log());
  _fileAnalytics = analytics.get();
#endif
  _engine.AddModule(analytics.get());
  _engine.GetServices().analytics = analytics.get();
  _analytics = std::move(analytics);
  _social = std::make_unique<LocalSocialService>(&_engine.Log());
  _engine.AddModule(_social.get());
  _engine.GetServices().social = _social.get();
  _adNetwork = std::make_unique<SimulatedAdNetwork>(_engine, _reachability.get());
  _engine.AddModule(_adNetwork.get());
  _engine.GetServices().ads = _adNetwork.get();
  return {};
}

#ifdef __EMSCRIPTEN__
// The hosting page may name a collector of its own; else tuning.json's, which the
// content loader has checked.
void Runtime::StartAnalyticsDelivery() {
  const std::string page = PageAnalyticsEndpoint();
  const std::string& endpoint = page.empty() ? _content.analytics.endpoint : page;
  if (!_webAnalytics->SetEndpoint(endpoint)) {
    const std::string line =
        "[Analytics outbox] The page's Module.quorbleAnalyticsEndpoint is no http:// or https:// address "
        "without spaces, user name or password; events stay in localStorage.";
    std::fprintf(stderr, "%s\n", line.c_str());
    _engine.Log().Write(line);
    return;
  }
  // Only the host: a collector's address may carry a key in its path or query.
  if (!endpoint.empty())
    _engine.Log().Write("[Analytics outbox] Events are delivered to " +
                        endpoint.substr(0, endpoint.find_first_of("/?#", endpoint.find("://") + 3)));
}
#endif

// A --render run draws what a player would see, at the phone-shaped size the driver's
// screenshots are made at. Without a GL context there is nothing to screenshot, and a
// run that was asked to render must say so rather than go on without pictures.
Result<void> Runtime::StartOffscreenRenderer(int width, int height) {
#ifdef QB_HAVE_DESKTOP
  // One GL context at a time: the old picture goes before the new one is made.
  _engine.SetRenderer(nullptr);
  _renderer.reset();
  Result<std::unique_ptr<OffscreenRenderer>> renderer = OffscreenRenderer::Create(width, height, _options.contentDir);
  if (!renderer) return Fail("quorble: --render: cannot create the offscreen renderer: " + renderer.Error());
  _engine.GetInput().SetScreenSize(width, height);
  _engine.SetRenderer(renderer->get());
  _renderer = std::move(*renderer);
  return {};
#else
  (void)width;
  (void)height;
  return Fail("quorble: --render: this build has no renderer (it was built without SDL2)");
#endif
}

Result<void> Runtime::ResizeScreen(int width, int height) {
  if (_renderer) return StartOffscreenRenderer(width, height);
  _engine.GetInput().SetScreenSize(width, height);
  return {};
}

Result<void> Runtime::ArriveLateSound(const std::string& file) {
  Result<std::vector<SoundType>> arrived = qb::ArriveLateSound(_content, file);
  if (!arrived) return Fail(arrived.Error());
  // A scene built from here on copies the clip from the content; the running one is told.
  if (SoundManager* manager = SoundManager::Instance)
    for (const Sound& loaded : _content.sounds)
      if (std::find(arrived->begin(), arrived->end(), loaded.soundType) != arrived->end())
        manager->ClipArrived(loaded.soundType, loaded.clip);
  return {};
}

void Runtime::Boot() {
  RegisterGameScenes(_engine, _content, _refs);
  _engine.LoadSceneNow(0);
}

// A headless run is on virtual time, and its local date too: noon of the system's date,
// or with --seed of a fixed date, so a seeded run offers the same day's level anywhere.
// The driver's `date` moves it.
void Runtime::StartClockAndShare() {
#ifdef __EMSCRIPTEN__
  _clock = std::make_unique<SystemLocalClock>();
  _deviceShare = std::make_unique<WebShare>();
#else
  if (_options.headless) {
    LocalTime start = SystemLocalClock().Now();
    if (_options.seed) start = LocalTime{SEEDED_YEAR, SEEDED_MONTH, SEEDED_DAY, 0};
    start.secondsOfDay = HEADLESS_SECONDS_OF_DAY;
    auto clock = std::make_unique<SetLocalClock>(start);
    _settableClock = clock.get();
    _clock = std::move(clock);
  } else {
    _clock = std::make_unique<SystemLocalClock>();
#ifdef QB_HAVE_DESKTOP
    _deviceShare = std::make_unique<DesktopClipboard>(_engine.Log());
#endif
  }
#endif
  _engine.GetServices().clock = _clock.get();
  _share = std::make_unique<ShareRecorder>(&_engine.Log(), _deviceShare.get());
  _engine.GetServices().share = _share.get();
}

void Runtime::RunFrame() { _engine.RunFrame(FRAME_SECONDS); }

void Runtime::Quit() { _engine.Quit(); }

void Runtime::UseAudioDevice() {
  if (_virtualAudio) _engine.RemoveModule(_virtualAudio.get());
}

}  // namespace qb
