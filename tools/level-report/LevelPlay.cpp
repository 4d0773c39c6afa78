/*
 * Plays one level of the real game without a window, steering it with a simulated finger, and
 * measures how the object is restored. StartOneLevel builds a runtime whose level list holds only
 * the wanted level; PlayLevel boots it, taps start and then loops frame by frame. In each pass
 * Look turns the scene into a View, a ReferencePlayer answers with a pixel movement, Finger feeds
 * that to the input, and the runtime runs one frame. Results are taken from the change between two
 * successive Views. ReadLevelList and ForEachInWorkers stand apart from this loop and serve tools
 * that run many levels.
 */
#include "tools/level-report/LevelPlay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/Runtime.h"
#include "common/GlobalData.h"
#include "deformation/DeformationControl.h"
#include "deformation/TestDeform.h"
#include "hammer/HammerEffectController.h"
#include "hammer/HammerRotator.h"
#include "hammer/PlayerCameraMovement.h"
#include "level/ButtonTapTopPlay.h"
#include "platform/core/Node.h"
#include "platform/mesh/MeshRenderer.h"
#include "tools/level-report/Silhouettes.h"

namespace qb {

namespace {

constexpr float PI = 3.14159265f;

// One finger kept down away from the user interface, moved by whole-pixel steps. A hand
// runs out of screen: past a reach from where it went down, it lifts and goes down
// again where it started, as a player re-grips.
class Finger {
 public:
  // Keeps a reference to the input, so the engine that owns it must outlive the finger.
  Finger(Input& in, Vec2 home) : _in(in), _home(home) {}
  void Move(Vec2 delta) {
    // A frame that puts the finger down ignores its delta. A re-grip therefore costs two frames
    // without movement: one to lift, one to press again at home.
    if (!_down) {
      _in.FingerDown(0, _home);
      _pos = _home;
      _down = true;
      return;
    }
    Vec2 next = _pos + delta;
    // The limit is tested on the next position, and a step that would cross it is dropped along
    // with the grip. With home at x = 300 and the finger at 516, a step of 8 gives 524, which is
    // 224 away, so the finger lifts.
    if (std::fabs(next.x - _home.x) > 220.0f || std::fabs(next.y - _home.y) > 320.0f) {
      _in.FingerUp(0);
      _down = false;
      return;
    }
    _pos = next;
    _in.FingerMove(0, _pos);
  }

 private:
  Input& _in;
  Vec2 _home, _pos;
  bool _down = false;
};

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// What a player sees and controls, read from the scene.
struct View {
  float tilt = 0.0f;   // the camera's tilt value
  float sweep = 0.0f;  // the aim's yaw away from where it started, degrees
  int strikes = 0;
  float restored = 0.0f;
  bool hammerFree = true;  // neither blocked nor stopped
};

class ReferencePlayer {
 public:
  virtual ~ReferencePlayer() = default;
  // The finger's movement for the coming frame, in screen pixels (y up).
  virtual Vec2 Step(const View& v, double seconds) = 0;
};

struct Rates {
  // These defaults stand only where the hammer tuning gives no usable value; PlayLevel overwrites
  // the rest before it makes a player.
  float pxPerTilt = 10.0f / 1.5f;
  float pxPerDegree = 5.0f;
  float tiltMax = 30.0f, tiltMin = 30.0f;
  float sweepLeft = 40.0f, sweepRight = 40.0f;  // degrees either side of the start
};

// Holds the finger still. When a run of strikes stops restoring anything, it tilts the
// view on to the next part of the object; when strikes stop landing, it steers the tilt
// back towards the middle.
class PatientPlayer : public ReferencePlayer {
 public:
  // The seed picks only where the list of tilts begins, not its order: a remainder of 2 starts at
  // 22, then -22, 0 and so on. The first target is still 0, since the list is consulted only after
  // a stall.
  PatientPlayer(const Rates& r, std::mt19937_64& rng) : _r(r) {
    const float steps[] = {12.0f, -12.0f, 22.0f, -22.0f, 0.0f, 28.0f, -28.0f, 6.0f, -6.0f};
    for (float s : steps) _targets.push_back(s);
    std::rotate(_targets.begin(), _targets.begin() + static_cast<long>(rng() % _targets.size()), _targets.end());
  }
  Vec2 Step(const View& v, double) override {
    if (v.strikes != _lastStrikes) {
      _lastStrikes = v.strikes;
      _framesWithoutStrike = 0;
      _gains.push_back(v.restored);
      if (_gains.size() > 8) _gains.pop_front();
      // Compares the restored share across the last eight strikes: from 0.412 to 0.414 is a gain
      // of 0.002, so the view moves on. Strikes made while the tilt is still travelling do not
      // trigger a change, and clearing the gains gives the new target at least eight strikes of
      // its own.
      if (_gains.size() == 8 && _gains.back() - _gains.front() < 0.003f && Settled(v)) {
        _target = _targets[_next++ % _targets.size()];
        _gains.clear();
      }
    } else if (v.hammerFree && ++_framesWithoutStrike > 3 * 17) {
      // Reached on the 52nd free frame without a strike; blocked or stopped frames are not
      // counted. Each time the target halves, as in 28, 14, 7, so the view drifts back to where
      // strikes landed.
      _target = _target * 0.5f;
      _framesWithoutStrike = 0;
    }
    const float diff = _target - v.tilt;
    if (Settled(v)) return {0.0f, 0.0f};
    // Whole pixels, at most 6 a frame. With the default rate, a tilt error of 0.5 becomes 3.3 and
    // moves 3 pixels, while an error of 2 would be 13.3 and is held to 6.
    return {0.0f, std::round(Clamp(diff * _r.pxPerTilt, -6.0f, 6.0f))};
  }

 private:
  bool Settled(const View& v) const { return std::fabs(_target - v.tilt) < 0.5f; }
  Rates _r;
  std::vector<float> _targets;
  std::size_t _next = 0;
  float _target = 0.0f;
  int _lastStrikes = 0, _framesWithoutStrike = 0;
  std::deque<float> _gains;
};

// Never still: the tilt drifts up and down and the aim sweeps from side to side, each
// on a slow wave of its own.
class RestlessPlayer : public ReferencePlayer {
 public:
  // The four draws must stay in this order for a seed to give the same player. Periods fall
  // between 5 and 9 seconds for the tilt and between 2.5 and 4.5 for the sweep.
  RestlessPlayer(const Rates& r, std::mt19937_64& rng) : _r(r) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    _tiltPeriod = 5.0f + 4.0f * u(rng);
    _sweepPeriod = 2.5f + 2.0f * u(rng);
    _tiltPhase = 2.0f * PI * u(rng);
    _sweepPhase = 2.0f * PI * u(rng);
  }
  Vec2 Step(const View& v, double seconds) override {
    const float t = static_cast<float>(seconds);
    // The wave stays within 85% of the smaller limit so that it fits on both sides: limits of 30
    // and 30 give a swing of 25.5. The finger chases the wave from the measured tilt, so dropped
    // steps and re-grips are made up later rather than adding up as drift.
    const float tilt = 0.85f * std::min(_r.tiltMax, _r.tiltMin) * std::sin(2.0f * PI * t / _tiltPeriod + _tiltPhase);
    const float sweep = 0.85f * std::min(_r.sweepLeft, _r.sweepRight) * std::sin(2.0f * PI * t / _sweepPeriod + _sweepPhase);
    const float dy = std::round(Clamp((tilt - v.tilt) * _r.pxPerTilt, -8.0f, 8.0f));
    // A drag to the right turns the aim towards smaller yaw.
    const float dx = std::round(Clamp(-(sweep - v.sweep) * _r.pxPerDegree, -8.0f, 8.0f));
    return {dx, dy};
  }

 private:
  Rates _r;
  float _tiltPeriod, _sweepPeriod, _tiltPhase, _sweepPhase;
};

// A part missing from the scene leaves its field at the default, so a scene without a hammer reads
// as a free one.
View Look(Runtime& rt, float startYaw) {
  View v;
  const GameSceneRefs& r = rt.Refs();
  if (r.cameraMovement) v.tilt = r.cameraMovement->rotationY;
  if (r.hammerRotator) {
    // Wrapped to within half a turn so that crossing zero is not seen as a huge sweep: a yaw of
    // 350 with a start of 0 becomes -10.
    float yaw = r.hammerRotator->GetNode().EulerAngles().y - startYaw;
    while (yaw > 180.0f) yaw -= 360.0f;
    while (yaw < -180.0f) yaw += 360.0f;
    v.sweep = yaw;
  }
  if (r.deform) {
    v.strikes = r.deform->StrikeCount();
    v.restored = r.deform->DeformationFactor;
  }
  if (r.hammer) v.hammerFree = !r.hammer->IsBlocked && !r.hammer->IsStopped;
  return v;
}

}  // namespace

// The name is part of the run's data folder, which keeps the two players apart on the same level
// and seed.
const char* PlayerName(PlayerKind kind) { return kind == PlayerKind::Patient ? "patient" : "restless"; }

Result<OneLevelGame> StartOneLevel(const std::string& contentDir, const std::string& dataDir, int level, std::uint64_t seed) {
  AppOptions a;
  a.headless = true;
  a.contentDir = contentDir;
  a.dataDir = dataDir;
  std::error_code ec;
  // Deletes everything under the folder, so callers must pass one that holds nothing else. It
  // comes before the runtime is made, so no earlier save or log carries over.
  std::filesystem::remove_all(a.dataDir, ec);
  a.logFile = a.dataDir + "/debug.log";
  a.screenshotDir = a.dataDir;
  a.seed = seed;
  a.network = false;
  OneLevelGame game{std::make_unique<Runtime>(a), {}};
  if (Result<void> started = game.runtime->Start(); !started) return Fail(started.Error());
  GameContent& content = game.runtime->EditContent();
  // The index is 0-based but the message counts from 1: index 7 in a list of seven is reported as
  // level 8.
  if (level < 0 || level >= static_cast<int>(content.levels.size()))
    return Fail("no level " + std::to_string(level + 1) + " in " + contentDir + "/levels.json");
  // Copied out first, because the next line replaces the list it comes from. The cut has to come
  // after Start, which is when the content can be edited, and before the caller boots.
  game.level = content.levels[static_cast<std::size_t>(level)];
  content.levels = {game.level};
  return game;
}

Result<PlayResult> PlayLevel(const PlayOptions& o) {
  PlayResult out;
  // Level, player and seed together name the folder, for example level3-patient-7, so workers on
  // different runs do not share one. A run that fails early leaves its folder behind until the
  // same run is started again.
  const std::string dataDir =
      o.scratchDir + "/level" + std::to_string(o.level) + "-" + PlayerName(o.player) + "-" + std::to_string(o.seed);
  Result<OneLevelGame> game = StartOneLevel(o.contentDir, dataDir, o.level, o.seed);
  if (!game) return Fail(game.Error());
  Runtime& rt = *game->runtime;
  if (o.screenWidth > 0 && o.screenHeight > 0)
    if (Result<void> resized = rt.ResizeScreen(o.screenWidth, o.screenHeight); !resized) return Fail(resized.Error());
  const QuorbleDataObject& level = game->level;
  out.word = level.Word();
  // Only the first level of the list is a new player's: the rest are played as they come
  // after the guide.
  if (o.level != 0) rt.Prefs().SetInt(GlobalData::KEY_TUTORIAL_COMPLETED, 1);
  // Screen size and tutorial flag are set before this, so the game has them from its first frame.
  rt.Boot();
  Driver driver(rt, [](const std::string&) {});
  driver.WaitForGameScene();
  // The level's asset is read as its level is built; a damaged one is this level's fault.
  if (std::optional<std::string> failed = rt.ContentFailure()) return Fail(*failed);
  const GameSceneRefs& refs = rt.Refs();
  DeformationControl* object = refs.deform ? refs.deform->Deform() : nullptr;
  if (!object || !refs.startButton) return Fail("the game scene has no level object or start button");
  Engine& engine = rt.GetEngine();

  // The crumpled silhouette, from the view the level opens with.
  driver.RunFrames(30);
  // When the view cannot be kept, pictures stays null and the level is still played, with the
  // overlaps left at -1.
  Silhouettes* pictures = o.silhouettes && o.silhouettes->KeepView(engine, *object, refs.backdrop) ? o.silhouettes : nullptr;
  if (pictures) {
    out.iouCrumpled = pictures->Overlap(engine, *object, 4);
    if (!o.picturePrefix.empty()) {
      Result<void> saved = pictures->SavePicture(engine, *object, true, o.picturePrefix + "-intact.png");
      if (saved) saved = pictures->SavePicture(engine, *object, false, o.picturePrefix + "-crumpled.png");
      if (!saved) std::cerr << "level-report: picture " << o.picturePrefix << ": " << saved.Error() << "\n";
    }
    if (o.onMoment) o.onMoment(PlayMoment::Opening, engine, *object);
  }

  driver.TapNode(&refs.startButton->GetNode(), "start");
  // Read after the tap, so booting and the opening frames do not count as play.
  const double start = engine.GetTime().timeExact;
  Rates rates;
  const HammerTuning& h = rt.Content().hammer;
  // Turns tuning into pixels: a sensitivityY of 1.5 gives 6.67 pixels per unit of tilt, a
  // sensitivity.x of 0.2 gives 5 pixels per degree. Zero or negative values keep the defaults and
  // avoid a division by zero.
  if (h.sensitivityY > 0.0f) rates.pxPerTilt = 10.0f / h.sensitivityY;
  if (h.sensivity.x > 0.0f) rates.pxPerDegree = 1.0f / h.sensivity.x;
  rates.tiltMax = h.cameraMaxAngle;
  rates.tiltMin = h.cameraMinAngle;
  rates.sweepLeft = h.maxAngle - h.startYaw;
  rates.sweepRight = h.startYaw - h.minAngle;
  // The same player on every level: its choices follow the seed alone.
  std::mt19937_64 rng(o.seed * 0x9E3779B97F4A7C15ull);
  std::unique_ptr<ReferencePlayer> player;
  if (o.player == PlayerKind::Patient)
    player = std::make_unique<PatientPlayer>(rates, rng);
  else
    player = std::make_unique<RestlessPlayer>(rates, rng);
  Finger finger(engine.GetInput(), driver.FreeScreenPoint());

  // Offsets as they were before the coming frame; a strike is measured by comparing them with
  // those after it.
  std::vector<float> before = object->_Offset;
  int reachSamples = 0;
  double reachSum = 0.0;
  View v = Look(rt, h.startYaw);
  for (;;) {
    const double played = engine.GetTime().timeExact - start;
    // Tests the View of the last finished frame, so the run ends before another step is made.
    if (v.restored >= o.stopAt || played >= o.capSeconds) break;
    finger.Move(player->Step(v, played));
    rt.RunFrame();
    View now = Look(rt, h.startYaw);
    const double t = engine.GetTime().timeExact - start;
    // Samples the first ten frames in which the strike count changes. A vertex counts as touched
    // when its offset went down, so 30 of 600 vertices give 0.05. The size check keeps the index
    // valid for both vectors.
    if (now.strikes != v.strikes && reachSamples < 10 && object->_Offset.size() == before.size()) {
      std::size_t touched = 0;
      for (std::size_t i = 0; i < before.size(); ++i) touched += object->_Offset[i] < before[i];
      reachSum += static_cast<double>(touched) / static_cast<double>(before.size());
      ++reachSamples;
    }
    if (reachSamples < 10) before = object->_Offset;
    // The negative start value doubles as a flag, so only the first crossing is recorded.
    if (now.restored >= 0.5f && out.secondsTo50 < 0.0) {
      out.secondsTo50 = t;
      if (pictures) {
        out.iouHalf = pictures->Overlap(engine, *object, 4);
        if (!o.picturePrefix.empty()) {
          Result<void> saved = pictures->SavePicture(engine, *object, false, o.picturePrefix + "-half.png");
          if (!saved) std::cerr << "level-report: picture " << o.picturePrefix << ": " << saved.Error() << "\n";
        }
        if (o.onMoment) o.onMoment(PlayMoment::Half, engine, *object);
      }
    }
    if (now.restored >= 0.9f && out.secondsTo90 < 0.0) out.secondsTo90 = t;
    v = now;
  }
  out.seconds = engine.GetTime().timeExact - start;
  out.restored = v.restored;
  out.strikes = v.strikes;
  out.reach = reachSamples ? reachSum / reachSamples : 0.0;
  if (pictures) out.outside = pictures->Outside();
  // Quit runs before the folder is removed, so files written on the way out go with it.
  rt.Quit();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return out;
}

Result<nlohmann::json> ReadLevelList(const std::string& contentDir) {
  const std::string path = contentDir + "/levels.json";
  std::ifstream in(path);
  if (!in) return Fail("cannot read " + path);
  nlohmann::json list;
  try {
    in >> list;
  } catch (const std::exception& e) {
    return Fail(path + ": " + e.what());
  }
  if (!list.is_array() || list.empty()) return Fail(path + ": expected a list of levels");
  return list;
}

bool ForEachInWorkers(int count, int jobs, const std::function<bool(int)>& job) {
  if (jobs <= 1) {
    for (int i = 0; i < count; ++i)
      if (!job(i)) return false;
    return true;
  }
  int next = 0, running = 0;
  bool failed = false;
  // After a failure nothing new starts, but the loop goes on until the running workers are
  // collected. With 5 jobs and 2 at once, jobs 0 and 1 start, and job 2 waits for either to end.
  while ((next < count && !failed) || running > 0) {
    if (next < count && running < jobs && !failed) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        const bool ok = job(next);
        // _exit skips the usual stream flushing, so it is done by hand here.
        std::cout.flush();
        std::cerr.flush();
        ::_exit(ok ? 0 : 3);
      }
      if (pid < 0) {
        std::cerr << "cannot start a worker\n";
        failed = true;
      } else {
        ++next;
        ++running;
      }
      continue;
    }
    int status = 0;
    // Collects any child of the process, so the caller must have no other children running
    // meanwhile.
    if (::wait(&status) < 0) break;
    --running;
    // A worker ended by a signal counts as failed, just like one with a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  }
  return !failed;
}

}  // namespace qb
