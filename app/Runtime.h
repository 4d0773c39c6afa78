// Everything one run of the game owns: the engine, the platform services of the chosen
// backend, the loaded content and the scene references. Built from the command line;
// the headless driver and the windowed loop both run on it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/IRenderer.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Result.h"
#include "platform/ui/EventSystem.h"
#include "scene/GameContent.h"
#include "scene/GameScene.h"

namespace qb {

class LocalReachability;
class AnalyticsService;
class WebAnalyticsOutbox;
class AnalyticsOutbox;
class LocalSocialService;
class SimulatedAdNetwork;

class VibrationRecorder;
class Vibration;
class MotionPreference;
class Browser;
class VirtualAudioDevice;
class LocalClock;
class SetLocalClock;
class ShareSheet;
class ShareRecorder;

class Runtime {
 public:
  explicit Runtime(const AppOptions& options);
  ~Runtime();

  // The exit status of a launch on a data folder another game is playing on.
  static constexpr int EXIT_DATA_FOLDER_IN_USE = 5;
  static constexpr int EXIT_BAD_CONTENT = 4;
  // Prepares the data folder, opens the store, the log and the services, loads the
  // content. On failure the message to print; its kind picks the exit status (ExitStatus).
  Result<void> Start();
  // The exit status of a failed start: 4 for content, 5 for a data folder in use, else 1.
  static int ExitStatus(const Result<void>& failedStart);
  // The same start in pieces, for a page that must hand the browser its thread between
  // them: StartServices, then each content section in turn (stopping at the first
  // problem), then Boot.
  Result<void> StartServices();
  int ContentSteps() const;
  Result<void> LoadContentStep(int step);
  // A level model that play needed and that could not be read (its bake asset, read
  // when the level is first built, is damaged or gone): the loader's message, naming the
  // file. The run stops on it with EXIT_BAD_CONTENT; the level is never built.
  std::optional<std::string> ContentFailure() const;
  // A model that comes after the start has been written into the content's bake folder.
  Result<void> ArriveLateModel(const std::string& name) { return qb::ArriveLateModel(_content, name); }
  // A clip that comes after the start has been written into the content's sounds folder:
  // the sounds that play it, in the content and in the running scene, have it from now on.
  Result<void> ArriveLateSound(const std::string& file);
  // Loads the boot scene; the game scene follows on the first frame.
  void Boot();
  void RunFrame();
  // The application-quit notification: components' quit callbacks, then the services.
  void Quit();

  Engine& GetEngine() { return _engine; }
  EventSystem& Events() { return _events; }
  GameSceneRefs& Refs() { return _refs; }
  const GameContent& Content() const { return _content; }
  // For tools that play a chosen part of the content (tools/level-report): changes made
  // between Start and Boot are what the game scene is built from.
  GameContent& EditContent() { return _content; }
  const AppOptions& Options() const { return _options; }
  PlayerPrefs& Prefs() { return *_prefs; }
  // The game's mixer. A device backend feeds it from its audio callback (holding the
  // device lock, see AudioMixer.h) and then calls UseAudioDevice, which ends the
  // virtual-time advance that runs without a device.
  AudioMixer& Mixer() { return _mixer; }
  void UseAudioDevice();
  VibrationRecorder* Vibration() { return _vibration.get(); }
  // The line shared last (the driver's share_text), and the headless clock the driver's
  // `date` sets (null in the window and the page, which read the system's local time).
  ShareRecorder* Share() { return _share.get(); }
  SetLocalClock* SettableClock() { return _settableClock; }
  // The local date of a seeded headless run, and the time of day of every headless one.
  static constexpr int SEEDED_YEAR = 2027;
  static constexpr int SEEDED_MONTH = 1;
  static constexpr int SEEDED_DAY = 4;
  static constexpr int HEADLESS_SECONDS_OF_DAY = 12 * 3600;
  static constexpr int RENDER_WIDTH = 720;
  static constexpr int RENDER_HEIGHT = 1280;
  // A new screen size, as a turned phone or a resized window gives; a --render run's
  // offscreen picture is made anew at that size.
  Result<void> ResizeScreen(int width, int height);

 private:
  Result<void> StartOffscreenRenderer(int width, int height);
  void StartAnalyticsDelivery();
  void StartClockAndShare();
  // What the content sets for the services, once every section is in.
  void ContentLoaded();
  Result<void> ChooseLanguage();
  AppOptions _options;
  // Declared before the engine so it outlives the scene: components torn down with the
  // engine may still read or write it, and its last writes commit when it closes.
  std::unique_ptr<PlayerPrefs> _prefs;
  // The same holds for the network, analytics, social and ad services.
  std::unique_ptr<LocalReachability> _reachability;
  std::unique_ptr<AnalyticsService> _analytics;
  // The same service as its own type: the browser's, or the native file outbox.
#ifdef __EMSCRIPTEN__
  WebAnalyticsOutbox* _webAnalytics = nullptr;
#else
  AnalyticsOutbox* _fileAnalytics = nullptr;
#endif
  std::unique_ptr<LocalSocialService> _social;
  std::unique_ptr<SimulatedAdNetwork> _adNetwork;
  // Audio and vibration outlive the engine too: sources release their voices while the
  // scene is torn down.
  AudioMixer _mixer;
  std::unique_ptr<VirtualAudioDevice> _virtualAudio;
  // The browser's vibrator and reduced-motion wish, on the web (qualified: Vibration()
  // above names the recorder).
  std::unique_ptr<qb::Vibration> _deviceVibration;
  std::unique_ptr<MotionPreference> _motion;
  std::unique_ptr<VibrationRecorder> _vibration;
  // Opens the privacy-policy address: logged headless, handed to xdg-open in a window.
  std::unique_ptr<Browser> _browser;
  // The local date of the day's level: the system's, or in a headless run one the
  // driver sets. The share goes through the recorder to the device's share, if any.
  std::unique_ptr<LocalClock> _clock;
  SetLocalClock* _settableClock = nullptr;
  std::unique_ptr<ShareSheet> _deviceShare;
  std::unique_ptr<ShareRecorder> _share;
  Engine _engine;
  EventSystem _events;
  GameContent _content;
  GameSceneRefs _refs;
  // The offscreen renderer of a --render run; the windowed loop brings its own.
  std::unique_ptr<IRenderer> _renderer;
};

}  // namespace qb
