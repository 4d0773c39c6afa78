// quorble in the browser: the page's canvas with a WebGL 2 context, the GL ES 3 renderer,
// touch, mouse and keys, Web Audio, and the preferences store on localStorage. Frames
// run on the browser's animation frames at the rate the game asks for, on real time
// (each step clamped so a stall or a hidden tab never turns into a jump). Hiding the
// page runs the application-quit notification, which saves; the game goes on if the
// page comes back.
//
// For page scripts and tests, two read-only hooks: Module.quorbleDump() answers the
// driver's dump line (docs/DRIVER.md; empty until the first frame is drawn) and
// Module.quorbleUi() the on-screen rectangles of the controls a player taps, the safe
// area and the object's box, in CSS pixels from the canvas's top left.
// Module.quorbleModelArrived(name) is the page's word that a model fetched after the
// start is in /content/bake, Module.quorbleSoundArrived(file) that a clip is in
// /content/sounds, and Module.quorbleLateAway(away) whether the files still to come
// cannot come for now (the network is away).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/LayoutReport.h"
#include "app/Runtime.h"
#include "level/ButtonLetter.h"
#include "level/ButtonTapTopPlay.h"
#include "level/FieldInputRender.h"
#include "level/QuorbleManager.h"
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/web/WebAudio.h"
#include "platform/backend/web/WebCanvas.h"
#include "platform/backend/web/WebGl.h"
#include "platform/backend/web/WebPage.h"
#include "platform/core/Strings.h"
#include "platform/backend/web/WebTabLock.h"
#include "platform/core/IRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/EndGameView.h"

namespace qb {

namespace {

constexpr const char* CANVAS = "#canvas";
constexpr const char* CONTENT_DIR = "/content";
// The data folder lives in the page's memory: the debug log and the analytics outbox
// last for the visit; the preferences are in localStorage.
constexpr const char* DATA_DIR = "/data";
constexpr double MAX_FRAME_SECONDS = 0.1;
constexpr int FALLBACK_FPS = 60;
// An animation frame this close to the next due frame runs it: display refresh is not
// an exact multiple of the game's rate.
constexpr double EARLY_SLACK_MS = 2.0;
// The first frames build the game scene; their cost goes to the console with the start's,
// up to this many after the first one drawn.
constexpr int TIMED_FRAMES = 3;
// The share of a first frame's work (uploads, each program's first draw) one frame of the
// start may take: with the rest of the frame it stays well under the 200 ms a task may take
// on a phone's CPU.
constexpr double WARM_UP_BUDGET_MS = 30.0;

// The renderer with a stopwatch: the first frames' cost is split into drawing (on a
// software GPU here mostly the rasteriser's, which says little of a phone) and the rest.
class TimedRenderer : public IRenderer {
 public:
  GlRenderer* inner = nullptr;
  // When the frame's update began, so the warm-up knows what the frame has already spent.
  double frameBeganMs = 0;
  double spentMs = 0;
  void RenderFrame(Engine& engine) override {
    const double began = emscripten_get_now();
    inner->WarmUpFrameSpent(began - frameBeganMs);
    inner->RenderFrame(engine);
    spentMs += emscripten_get_now() - began;
  }
  Result<void> SaveScreenshot(const std::string& path) override { return inner->SaveScreenshot(path); }
};

class WebGame {
 public:
  explicit WebGame(const AppOptions& options) : _runtime(options), _canvas(CANVAS, _runtime.GetEngine().GetInput()), _driver(_runtime, [](const std::string&) {}) {}

  // The start runs in pieces, one per animation frame, so that no single task holds the
  // page's thread for long (a phone's watchdog, the loading bar and input all wait on
  // it). The reason once a piece fails; `done` once the last has run.
  Result<void> StartStep(bool& done) {
    Engine& engine = _runtime.GetEngine();
    const int contentSteps = _runtime.ContentSteps();
    // The font's glyphs are baked a few at a time: together they are the longest piece
    // (about 10 ms a glyph on a phone's CPU), and eight keep each piece well under the
    // 200 ms a task may take.
    constexpr std::uint32_t GLYPHS_FROM = 32, GLYPHS_TO = 127, GLYPHS_PER_PIECE = 8;
    constexpr int GLYPH_PIECES = static_cast<int>((GLYPHS_TO - GLYPHS_FROM + GLYPHS_PER_PIECE - 1) / GLYPHS_PER_PIECE);
    const int steps = 6 + GLYPH_PIECES + contentSteps;
    const int step = _startStep++;
    const double began = emscripten_get_now();
    done = false;
    if (step == 0) {
      if (Result<void> attached = _canvas.Attach(); !attached) return attached;
      if (Result<void> gl = _gl.Create(CANVAS); !gl) return gl;
    } else if (step == 1) {
      if (Result<void> services = _runtime.StartServices(); !services) return services;
      // The debug log goes to the console too: there is no file to read it from.
      engine.Log().SetEcho(true);
    } else if (step <= contentSteps + 1) {
      if (Result<void> loaded = _runtime.LoadContentStep(step - 2); !loaded) return loaded;
    } else if (step == contentSteps + 2) {
      Result<std::unique_ptr<GlRenderer>> made = GlRenderer::CreateWithoutUi(&WebGlProcAddress, _runtime.Options().contentDir);
      if (!made) return qb::Fail("quorble: cannot start the renderer: " + made.Error());
      _renderer = std::move(*made);
    } else if (step <= contentSteps + 2 + GLYPH_PIECES) {
      const int piece = step - (contentSteps + 3);
      const std::uint32_t from = GLYPHS_FROM + GLYPHS_PER_PIECE * static_cast<std::uint32_t>(piece);
      _renderer->BakeFontGlyphs(from, std::min(GLYPHS_TO, from + GLYPHS_PER_PIECE));
    } else if (step == contentSteps + 3 + GLYPH_PIECES) {
      if (Result<void> ui = _renderer->CreateUi(_runtime.Options().contentDir); !ui)
        return qb::Fail("quorble: cannot start the renderer: " + ui.Error());
      _renderer->DrawIntoWindow();
      _renderer->DrawOnlyWhatChanged();
      _renderer->WarmUpFirstFrame(WARM_UP_BUDGET_MS);
      engine.Log().Write(std::string("renderer: ") + _renderer->GlVersion());
      _canvas.BeginFrame();
      _timedRenderer.inner = _renderer.get();
      engine.SetRenderer(&_timedRenderer);
      engine.SetRenderEveryFrame(true);
    } else if (step == contentSteps + 4 + GLYPH_PIECES) {
      if (Result<void> audio = _audio.Open(_runtime.Mixer()); audio)
        _runtime.UseAudioDevice();
      else
        engine.Log().Write("audio: playing silently (" + audio.Error() + ")");
      _lifecycle = std::make_unique<WebPageLifecycle>([this] { OnHidden(); }, [this] { OnShown(); });
    } else {
      _runtime.Boot();
      done = true;
    }
    // The console keeps what each piece cost, for whoever tunes the start.
    engine.Log().Write("start: piece " + std::to_string(step + 1) + " of " + std::to_string(steps) + " took " +
                       std::to_string(static_cast<int>(emscripten_get_now() - began)) + " ms");
    ReportPageStarting(step + 1, steps);
    return {};
  }

  // A model fetched after the start is in the virtual file system: read and checked
  // now, ahead of its level, and a damaged one stops the game with its message.
  bool ModelArrived(const std::string& name) {
    if (_failed) return false;
    if (Result<void> arrived = _runtime.ArriveLateModel(name); !arrived) {
      Fail(arrived.Error());
      return false;
    }
    _runtime.GetEngine().Log().Write("content: model " + name + " arrived");
    return true;
  }

  // The page's word that the late files cannot come for now, or can again.
  void LateAway(bool away) {
    _lateAway = away;
    if (_levels) _levels->SetLateModelsAway(away);
  }

  // A clip fetched after the start is in the virtual file system. Its sounds were silent
  // until now; a damaged clip keeps them so, with a console line naming the file, and
  // the game plays on.
  bool SoundArrived(const std::string& file) {
    DebugLog& log = _runtime.GetEngine().Log();
    if (Result<void> arrived = _runtime.ArriveLateSound(file); !arrived) {
      log.Write("sound: the clip " + file + " cannot be played, its sounds stay silent: " + arrived.Error());
      return false;
    }
    log.Write("content: sound " + file + " arrived");
    return true;
  }

  // One animation frame of the browser.
  void AnimationFrame() {
    if (_failed) return;
    if (!_started) {
      if (Result<void> step = StartStep(_started); !step) Fail(step.Error());
      return;
    }
    // A phone may take the GPU away (memory pressure, a driver reset). The game waits,
    // as when suspended, and once the browser gives the context back every GL object
    // is made anew.
    if (_gl.Lost()) {
      _contextLost = true;
      return;
    }
    if (_contextLost && !RestartRenderer()) return;
    const double now = emscripten_get_now();
    const int fps = _runtime.GetEngine().GetTime().targetFrameRate > 0 ? _runtime.GetEngine().GetTime().targetFrameRate : FALLBACK_FPS;
    const double budgetMs = 1000.0 / fps;
    if (_lastMs >= 0 && now + EARLY_SLACK_MS < _dueMs) return;
    _dueMs = std::max(_dueMs + budgetMs, now + budgetMs - EARLY_SLACK_MS);
    const double dt = _lastMs < 0 ? 1.0 / fps : std::clamp((now - _lastMs) / 1000.0, 0.0, MAX_FRAME_SECONDS);
    _lastMs = now;

    _canvas.BeginFrame();
    _audio.Tick(dt);
    const double began = emscripten_get_now();
    _timedRenderer.spentMs = 0;
    _timedRenderer.frameBeganMs = began;
    _runtime.GetEngine().RunFrame(dt);
    FollowLevels();
    // A level whose model cannot be read is not built: the page shows the message.
    if (std::optional<std::string> failed = _runtime.ContentFailure()) {
      Fail(*failed);
      return;
    }
    const bool drawn = _renderer && _renderer->FramesDrawn() > 0;
    if (!drawn || _framesTimed < TIMED_FRAMES) {
      if (drawn) ++_framesTimed;
      ++_frameNumber;
      _runtime.GetEngine().Log().Write("start: frame " + std::to_string(_frameNumber) + " took " +
                                       std::to_string(static_cast<int>(emscripten_get_now() - began)) + " ms (drawing " +
                                       std::to_string(static_cast<int>(_timedRenderer.spentMs)) + " ms)");
    }
    // The loading screen stays up until the game's first picture is drawn.
    if (!_reportedRunning && drawn) {
      _reportedRunning = true;
      ReportPageRunning();
    }
  }

  const char* Dump() {
    // The game counts as running once its first picture is drawn (the loading screen goes then).
    if (!_reportedRunning) return "";
    _answer = _driver.DumpLine();
    return _answer.c_str();
  }

  const char* Ui() {
    if (!_reportedRunning) return "{}";
    GameSceneRefs& r = _runtime.Refs();
    nlohmann::json out = nlohmann::json::object();
    out["width"] = _canvas.Width();
    out["height"] = _canvas.Height();
    out["pixel_ratio"] = _canvas.PixelRatio();
    // Frames drawn, and frames that would have looked the same and were not drawn.
    out["frames_drawn"] = _renderer ? _renderer->FramesDrawn() : 0;
    out["frames_kept"] = _renderer ? _renderer->FramesKept() : 0;
    auto rect = [this](Node* node) -> nlohmann::json {
      if (!node || !node->ActiveInHierarchy()) return nullptr;
      auto* rt = node->GetComponent<RectTransform>();
      if (!rt) return nullptr;
      CssRect c = _canvas.ToCss(rt->ScreenRect());
      return {{"x", c.left}, {"y", c.top}, {"width", c.width}, {"height", c.height}};
    };
    auto buttonNode = [](Button* b) -> Node* { return b ? &b->GetNode() : nullptr; };
    out["start"] = rect(r.startButton ? &r.startButton->GetNode() : nullptr);
    out["answer"] = rect(r.answerTapArea ? &r.answerTapArea->GetNode() : nullptr);
    out["continue"] = rect(r.endGameView ? buttonNode(r.endGameView->_nextLevelButton) : nullptr);
    out["settings"] = rect(buttonNode(r.settingsButton));
    out["store"] = rect(buttonNode(r.storeButton));
    nlohmann::json keys = nlohmann::json::array();
    if (r.manager)
      for (ButtonLetter* key : r.manager->lettersButtons) {
        if (!key) continue;
        keys.push_back({{"letter", Utf8Of(key->Value())}, {"rect", rect(&key->GetNode())}});
      }
    out["keys"] = keys;
    // Where a finger can go down on the object without touching any control.
    Vec2 free = _driver.FreeScreenPoint();
    CssRect point = _canvas.ToCss(Rect{free.x, free.y, 0, 0});
    out["free_point"] = {{"x", point.left}, {"y", point.top}};
    // Every shown control by its node path, the safe area and the object's box on screen.
    auto css = [this](const Rect& screen) -> nlohmann::json {
      CssRect c = _canvas.ToCss(screen);
      return {{"x", c.left}, {"y", c.top}, {"width", c.width}, {"height", c.height}};
    };
    LayoutReport layout = ReportLayout(_runtime);
    out["landscape"] = layout.landscape;
    out["safe"] = css(layout.safe);
    nlohmann::json controls = nlohmann::json::array();
    for (const LayoutControl& c : layout.controls) controls.push_back({{"name", c.name}, {"group", c.group}, {"rect", css(c.rect)}});
    out["controls"] = controls;
    out["object"] = layout.hasObject ? css(layout.object) : nlohmann::json(nullptr);
    // The page's own words for its buttons and live region, in the language being played.
    const Strings& strings = _runtime.GetEngine().GetStrings();
    nlohmann::json texts = nlohmann::json::object();
    for (const std::string& key : strings.Keys("web.")) texts[key] = strings.Get(key);
    out["language"] = strings.Language();
    out["texts"] = texts;
    out["labels"] = Labels();
    _answer = out.dump();
    return _answer.c_str();
  }

 private:
  // Every shown label by its node path and group (as the controls are named), its box,
  // its colour (#rrggbb) and its size in CSS px: what a test measures the contrast of
  // against the pixels behind it.
  nlohmann::json Labels() {
    nlohmann::json labels = nlohmann::json::array();
    for (Text* text : _runtime.GetEngine().FindObjectsOfType<Text>()) {
      const Node& node = text->GetNode();
      auto* rt = node.GetComponent<RectTransform>();
      if (!rt || !node.ActiveInHierarchy() || text->text.find_first_not_of(" ") == std::string::npos) continue;
      if (text->EffectiveAlpha() * text->color.a < 0.99f) continue;  // fading in or out
      std::string name;
      const Node* top = &node;
      const Canvas* canvas = nullptr;
      // A label scaled (popping in, or shrunk away) is not drawn where its box says.
      bool scaled = false;
      for (const Node* n = &node; n; n = n->Parent()) {
        if ((canvas = n->GetComponent<Canvas>())) break;
        name = name.empty() ? n->Name() : n->Name() + "/" + name;
        top = n;
        scaled = scaled || std::abs(n->LocalScale().x - 1.0f) > 0.01f || std::abs(n->LocalScale().y - 1.0f) > 0.01f;
      }
      if (!canvas || scaled) continue;
      char colour[8];
      auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      std::snprintf(colour, sizeof colour, "#%02x%02x%02x", byte(text->color.r), byte(text->color.g), byte(text->color.b));
      CssRect c = _canvas.ToCss(rt->ScreenRect());
      labels.push_back({{"name", name},
                        {"group", top->Name()},
                        {"text", text->text},
                        {"color", colour},
                        {"bold", text->bold},
                        {"px", text->fontSize * canvas->ScaleFactor() / _canvas.PixelRatio()},
                        {"rect", {{"x", c.left}, {"y", c.top}, {"width", c.width}, {"height", c.height}}}});
    }
    return labels;
  }

  // Once the scene's level controller is there: offline, a level whose model has not
  // come is passed over, and the player is told why.
  void FollowLevels() {
    QuorbleManager* levels = _runtime.Refs().manager;
    if (!levels || levels == _levels) return;
    _levels = levels;
    levels->SetLateModelsAway(_lateAway);
    levels->OnLevelPassedOver.Subscribe([this, levels](int wanted, int played) {
      const bool again = played == (wanted + levels->LevelsCount() - 1) % levels->LevelsCount();
      ReportPageNote(_runtime.GetEngine().GetStrings().Format(again ? "web.levelPassedOverAgain" : "web.levelPassedOver",
                                                              {{"wanted", std::to_string(wanted + 1)}, {"played", std::to_string(played + 1)}}));
    });
  }

  void Fail(const std::string& error) {
    _failed = true;
    ReportPageFailure(error);
    emscripten_cancel_main_loop();
  }

  bool RestartRenderer() {
    Engine& engine = _runtime.GetEngine();
    engine.SetRenderer(nullptr);
    _renderer.reset();  // its objects went with the lost context; deleting them is harmless
    Result<std::unique_ptr<GlRenderer>> made = GlRenderer::Create(&WebGlProcAddress, _runtime.Options().contentDir);
    if (!made) {
      ReportPageFailure("quorble: the graphics were lost and the renderer cannot start again: " + made.Error());
      emscripten_cancel_main_loop();
      return false;
    }
    _renderer = std::move(*made);
    _renderer->DrawIntoWindow();
    _renderer->DrawOnlyWhatChanged();
    _timedRenderer.inner = _renderer.get();
    engine.SetRenderer(&_timedRenderer);
    engine.Log().Write("renderer: started again after the graphics were lost");
    _contextLost = false;
    _lastMs = -1;
    _dueMs = 0;
    return true;
  }

  void OnHidden() {
    // On a phone the page may never run again: this is the application's quit.
    _runtime.Quit();
    _audio.PageHidden();
    _canvas.ReleaseAll();
  }

  void OnShown() {
    _audio.PageShown();
    // The time away is no frame's time.
    _lastMs = -1;
    _dueMs = 0;
  }

  Runtime _runtime;
  WebCanvas _canvas;
  WebGlContext _gl;
  std::unique_ptr<GlRenderer> _renderer;
  TimedRenderer _timedRenderer;
  WebAudio _audio;
  std::unique_ptr<WebPageLifecycle> _lifecycle;
  Driver _driver;
  double _lastMs = -1;
  double _dueMs = 0;
  bool _reportedRunning = false;
  bool _started = false;
  bool _failed = false;
  int _startStep = 0;
  int _framesTimed = 0;
  int _frameNumber = 0;
  bool _contextLost = false;
  QuorbleManager* _levels = nullptr;  // the level controller followed
  bool _lateAway = false;
  std::string _answer;  // the last hook's answer, read by the page before the next call
};

void AnimationFrame(void* game) { static_cast<WebGame*>(game)->AnimationFrame(); }

EM_JS(void, qb_install_hooks, (void* game), {
  Module.quorbleDump = function() { return UTF8ToString(_quorble_dump(game)); };
  Module.quorbleUi = function() { return JSON.parse(UTF8ToString(_quorble_ui(game))); };
  // The page writes a late model's file into the virtual file system, then says so here.
  Module.quorbleModelArrived = function(name) {
    var bytes = lengthBytesUTF8(name) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(name, ptr, bytes);
    var ok = _quorble_model_arrived(game, ptr);
    _free(ptr);
    return ok !== 0;
  };
  Module.quorbleLateAway = function(away) { _quorble_late_away(game, away ? 1 : 0); };
  // The same for a clip written into /content/sounds.
  Module.quorbleSoundArrived = function(file) {
    var bytes = lengthBytesUTF8(file) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(file, ptr, bytes);
    var ok = _quorble_sound_arrived(game, ptr);
    _free(ptr);
    return ok !== 0;
  };
});

}  // namespace

}  // namespace qb

extern "C" EMSCRIPTEN_KEEPALIVE const char* quorble_dump(qb::WebGame* game) { return game->Dump(); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* quorble_ui(qb::WebGame* game) { return game->Ui(); }

extern "C" EMSCRIPTEN_KEEPALIVE int quorble_model_arrived(qb::WebGame* game, const char* name) {
  return game->ModelArrived(name ? name : "") ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void quorble_late_away(qb::WebGame* game, int away) { game->LateAway(away != 0); }

extern "C" EMSCRIPTEN_KEEPALIVE int quorble_sound_arrived(qb::WebGame* game, const char* file) {
  return game->SoundArrived(file ? file : "") ? 1 : 0;
}

int main() {
  const double began = emscripten_get_now();
  qb::ParsedCommandLine parsed = qb::ParseCommandLine({"--content", qb::CONTENT_DIR, "--data-dir", qb::DATA_DIR}, qb::CONTENT_DIR);
  if (!parsed.options) {
    qb::ReportPageFailure(parsed.error);
    return 1;
  }
  // The game lives as long as the page; nothing tears it down. It opens the store only
  // once this tab is the one that plays.
  // The page plays in the browser's language until the player picks one.
  parsed.options->preferredLocales = qb::PageLanguages();
  auto* game = new qb::WebGame(*parsed.options);
  // For whoever tunes the start: when the page's script got this far and what the game's
  // making cost (the pieces' lines follow).
  std::printf("start: main at %d ms took %d ms\n", static_cast<int>(began), static_cast<int>(emscripten_get_now() - began));
  qb::WebTabLock::WhenThisTabPlays([game] {
    // The start itself runs in pieces on the first animation frames.
    qb::qb_install_hooks(game);
    emscripten_set_main_loop_arg(&qb::AnimationFrame, game, 0, 0);
  });
  return 0;
}
