/*
 * Plays a text script against the running game, one command per line. Run() strips the comment,
 * splits the line into words and gives them to Execute(), which looks the first word up among the
 * commands, or the second among the tap targets. Handlers return an empty string for success or an
 * error text, which ends the run. They act through simulated finger input and by running frames,
 * so game time passes only as commands ask for it. The quit and kill commands just set flags that
 * Run() tests after the command returns.
 */
#include "app/Driver.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/WritableFile.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb {

namespace {
// The finger the driver taps and holds with; a real device numbers fingers from 0.
constexpr int DRIVER_FINGER = 0;
// How much of a script's own text a message repeats: enough to find the line, and a
// huge or binary line cannot flood the terminal or write control bytes to it.
constexpr std::size_t ECHO_BYTES = 64;
}  // namespace

// In "tap key #3 # third key" the first '#' is kept and the line is cut at the second. A '#' in
// the very first column starts a comment even before a digit, since no command can precede it.
std::string StripComment(const std::string& line) {
  // '#' starts a comment, except in an index argument such as `tap key #3`: a '#' that
  // begins a word and is followed by a digit belongs to the command.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '#') continue;
    bool wordStart = i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]));
    bool digitNext = i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
    if (wordStart && digitNext && i > 0) continue;
    return line.substr(0, i);
  }
  return line;
}

bool ParseCount(const std::string& word, int& out) {
  // Nine digits at most, so the largest count, 999999999, fits a 32-bit int and from_chars cannot
  // overflow. Signs are refused by the digit test.
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  std::from_chars(word.data(), word.data() + word.size(), out);
  return true;
}

bool ParseFloat(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  // The whole word must be consumed, so "1.5x" fails, and "inf", "nan" or an overflowing "1e999"
  // fail the finite test. out is written even when the result is false, so callers must test the
  // result first.
  return end && *end == '\0' && std::isfinite(out);
}

// The tables are filled here, before a script can run. Registering a name a second time replaces
// the earlier handler.
Driver::Driver(Runtime& runtime, LineOut out) : _runtime(runtime), _out(std::move(out)) {
  RegisterCoreCommands(*this);
  RegisterLevelCommands(*this);
  RegisterHammerCommands(*this);
  RegisterEconomyCommands(*this);
  RegisterAdsCommands(*this);
  RegisterSoundCommands(*this);
  RegisterLayoutCommands(*this);
  RegisterMapCommands(*this);
  RegisterDailyCommands(*this);
}

void Driver::AddCommand(const std::string& name, Command command) { _commands[name] = std::move(command); }
Node* NodeOf(const Component* c) { return c ? &c->GetNode() : nullptr; }

void Driver::AddTap(const std::string& target, Command command) { _taps[target] = std::move(command); }

// find runs at the moment of the tap, not at registration, so it sees the scene references as they
// are then. A control that find cannot supply gives a null node, which TapNode() logs without
// failing the script.
void Driver::AddControl(const std::string& target, Node* (*find)(GameSceneRefs&)) {
  AddTap(target, [target, find](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "tap " + target + " takes no arguments";
    dr.TapNode(find(dr.GetRuntime().Refs()), target);
    return "";
  });
}
void Driver::AddDumpKeys(DumpKeys keys) { _dumpKeys.push_back(std::move(keys)); }

// Frames stop once a level's model could not be read: the run ends on it (Run).
void Driver::RunFrames(int n) {
  for (int i = 0; i < n && !_runtime.ContentFailure(); ++i) _runtime.RunFrame();
}

void Driver::WaitSeconds(double seconds) {
  // t refers to the engine's own clock, which RunFrame() advances; a copy would never reach the
  // target. The small tolerance in the loop keeps rounding in the summed steps from costing an
  // extra frame: if frames were 0.02 s, a wait of 1 s would end after 50 frames, not 51.
  const Time& t = _runtime.GetEngine().GetTime();
  double target = t.timeExact + seconds;
  while (t.timeExact + 1e-9 < target && !_runtime.ContentFailure()) _runtime.RunFrame();
}

void Driver::LogLine(const std::string& line) { _runtime.GetEngine().Log().Write(line); }

// A frame runs after the press and another after the release, so the game gets to process both
// states; lifting the finger before the first frame would leave no frame with it down. A tap
// therefore costs two frames of game time.
void Driver::TapScreen(Vec2 p) {
  Input& in = _runtime.GetEngine().GetInput();
  in.FingerDown(DRIVER_FINGER, p);
  _runtime.RunFrame();
  in.FingerUp(DRIVER_FINGER);
  _runtime.RunFrame();
}

void Driver::WaitForGameScene() {
  // A script may tap before the boot scene has handed over to the game scene; a player
  // cannot, so let the game finish starting first (it takes two frames).
  Engine& e = _runtime.GetEngine();
  // Ten frames at most, so a game scene that does not come up cannot hang the script; the command
  // then goes ahead anyway.
  for (int i = 0; i < 10 && (e.ActiveSceneIndex() != 1 || e.GetTime().frameCount < 2); ++i) _runtime.RunFrame();
}

// A target that is missing, inactive or without a rectangle is logged and the script goes on,
// without spending frames. Otherwise the node is not called directly: a finger taps the centre of
// its screen rectangle, as a player's would.
void Driver::TapNode(Node* node, const std::string& what) {
  if (!node || !node->ActiveInHierarchy()) {
    LogLine("driver: nothing to tap: " + what);
    return;
  }
  auto* rt = node->GetComponent<RectTransform>();
  if (!rt) {
    LogLine("driver: nothing to tap: " + what);
    return;
  }
  TapScreen(rt->ScreenRect().Center());
}

// Finds a point where the UI raycast hits nothing, so that a hold or drag reaches the game and not
// a control. Grid steps are 1/18 of the screen: at 1080 x 1920 the search starts at (540, 1056)
// and steps 60 across and about 107 down. If every point tried is covered, the starting point is
// returned all the same.
Vec2 Driver::FreeScreenPoint() {
  Engine& e = _runtime.GetEngine();
  const Input& in = e.GetInput();
  float w = static_cast<float>(in.ScreenWidth()), h = static_cast<float>(in.ScreenHeight());
  // Try the middle of the screen first (where the object is), then a widening grid.
  for (int ring = 0; ring < 8; ++ring)
    for (int dy = -ring; dy <= ring; ++dy)
      for (int dx = -ring; dx <= ring; ++dx) {
        // Keeps just the outline of the square, as its inside was tried by the smaller rings: ring
        // 1 tests 8 points, ring 2 tests 16.
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        Vec2 p{w * 0.5f + dx * w / 18.0f, h * 0.55f + dy * h / 18.0f};
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
        if (!_runtime.Events().Raycast(e, p)) return p;
      }
  return {w * 0.5f, h * 0.55f};
}

void Driver::Hold(int frames) { HoldAt(FreeScreenPoint(), frames); }

void Driver::HoldAt(Vec2 p, int frames) {
  Input& in = _runtime.GetEngine().GetInput();
  in.FingerDown(DRIVER_FINGER, p);
  // May stop early on a content failure; the finger is lifted either way, and the extra frame
  // below lets the game process the release.
  RunFrames(frames);
  in.FingerUp(DRIVER_FINGER);
  _runtime.RunFrame();
}

void Driver::Drag(Vec2 perFrame, int frames) {
  Input& in = _runtime.GetEngine().GetInput();
  Vec2 p = FreeScreenPoint();
  in.FingerDown(DRIVER_FINGER, p);
  for (int i = 0; i < frames; ++i) {
    // Moving before the frame runs means each frame sees a new position: a drag of 10 0 over 5
    // frames ends 50 to the right of its start.
    p += perFrame;
    in.FingerMove(DRIVER_FINGER, p);
    _runtime.RunFrame();
  }
  in.FingerUp(DRIVER_FINGER);
  _runtime.RunFrame();
}

std::string Driver::DumpLine() {
  nlohmann::json j = nlohmann::json::object();
  const Time& t = _runtime.GetEngine().GetTime();
  j["frame"] = t.frameCount;
  // Rounded to microseconds, so noise from summing frame steps does not show up in the dump.
  j["time"] = std::round(t.timeExact * 1e6) / 1e6;
  // Contributors run in the order they were added, so a later one can overwrite an earlier one's
  // key. The JSON object sorts its keys, so that order does not affect the layout of the line.
  for (auto& keys : _dumpKeys) keys(*this, j);
  return j.dump();
}

// Needs at least one word; Run() skips blank lines before calling. Unknown names are reported
// before any waiting for the game scene, so a misspelt command or target spends no frames.
std::string Driver::Execute(const std::vector<std::string>& words) {
  const std::string& name = words[0];
  std::vector<std::string> args(words.begin() + 1, words.end());
  if (name == "tap") {
    if (args.empty()) return "tap needs a target";
    auto it = _taps.find(args[0]);
    if (it == _taps.end()) return "unknown tap target '" + ClipForLog(args[0], ECHO_BYTES) + "'";
    WaitForGameScene();
    return it->second(*this, std::vector<std::string>(args.begin() + 1, args.end()));
  }
  auto it = _commands.find(name);
  if (it == _commands.end()) return "unknown command '" + ClipForLog(name, ECHO_BYTES) + "'";
  // Player actions need the game on screen; timing commands run from the first frame.
  static const char* const PLAYER_ACTIONS[] = {"type", "solve", "hold", "drag", "key"};
  for (const char* action : PLAYER_ACTIONS)
    if (name == action) WaitForGameScene();
  return it->second(*this, args);
}

// Returns 3 for a command error, EXIT_BAD_CONTENT for a damaged level and 0 otherwise. The end of
// the script counts as a quit.
int Driver::Run(std::istream& script, const std::string& scriptName) {
  std::string line;
  int lineNo = 0;
  while (std::getline(script, line)) {
    // Blank and comment lines are counted too, so the number in an error message matches the
    // script file.
    ++lineNo;
    line = StripComment(line);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    std::string error = Execute(w);
    if (!error.empty()) {
      std::cerr << scriptName << ":" << lineNo << ": " << error << " in '" << ClipForLog(line, ECHO_BYTES) << "'\n";
      return 3;
    }
    // A level's bake asset is read when the level is first built: a damaged one ends
    // the run there, as it would have ended the start.
    if (std::optional<std::string> failed = _runtime.ContentFailure()) {
      std::cerr << *failed << "\n";
      _runtime.Quit();
      return Runtime::EXIT_BAD_CONTENT;
    }
    // A kill leaves without calling Quit(), unlike quit, which breaks out to the call below.
    if (killed) return 0;
    if (quitRequested) break;
  }
  _runtime.Quit();
  return 0;
}

void RegisterCoreCommands(Driver& d) {
  d.AddCommand("frames", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    int n = 0;
    if (a.size() != 1 || !ParseCount(a[0], n)) return "frames expects one frame count";
    dr.RunFrames(n);
    return "";
  });
  d.AddCommand("wait", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    double s = 0;
    if (a.size() != 1 || !ParseFloat(a[0], s) || s < 0 || s > 86400) return "wait expects seconds (0 to 86400)";
    dr.WaitSeconds(s);
    return "";
  });
  d.AddCommand("dump", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "dump takes no arguments";
    dr.WriteLine(dr.DumpLine());
    return "";
  });
  d.AddCommand("quit", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "quit takes no arguments";
    dr.quitRequested = true;
    return "";
  });
  d.AddCommand("kill", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (!a.empty()) return "kill takes no arguments";
    dr.killed = true;
    return "";
  });
  d.AddCommand("hold", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    int n = 0;
    // The short form picks its own free point; anything else must match the four-word form, such
    // as "hold 30 at 100 200", or it gets the usage error.
    if (a.size() == 1 && ParseCount(a[0], n)) {
      dr.Hold(n);
      return "";
    }
    double x = 0, y = 0;
    if (a.size() != 4 || !ParseCount(a[0], n) || a[1] != "at" || !ParseFloat(a[2], x) || !ParseFloat(a[3], y))
      return "hold expects a frame count, or a frame count then 'at X Y'";
    const Input& in = dr.GetRuntime().GetEngine().GetInput();
    // The upper bounds are exclusive: on a screen 1080 wide, X = 1079 is accepted and 1080
    // refused.
    if (x < 0 || y < 0 || x >= in.ScreenWidth() || y >= in.ScreenHeight())
      return "hold at expects a point on the " + std::to_string(in.ScreenWidth()) + " x " + std::to_string(in.ScreenHeight()) +
             " screen (0 <= X < width, 0 <= Y < height)";
    dr.HoldAt({static_cast<float>(x), static_cast<float>(y)}, n);
    return "";
  });
  d.AddCommand("drag", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    double dx = 0, dy = 0;
    int n = 0;
    if (a.size() != 3 || !ParseFloat(a[0], dx) || !ParseFloat(a[1], dy) || !ParseCount(a[2], n)) return "drag expects DX DY N";
    dr.Drag({static_cast<float>(dx), static_cast<float>(dy)}, n);
    return "";
  });
  d.AddCommand("screenshot", [](Driver& dr, const std::vector<std::string>& a) -> std::string {
    if (a.size() != 1) return "screenshot expects one name";
    const std::string& name = a[0];
    // Without a slash in the name, the picture stays directly inside the screenshot directory.
    for (char c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
        return "screenshot name may hold only letters, digits, '-', '_' and '.'";
    if (name.find("..") != std::string::npos) return "screenshot name may not contain '..'";
    Engine& e = dr.GetRuntime().GetEngine();
    IRenderer* r = e.Renderer();
    // Having no renderer is logged, not an error, so the same script also runs to its end without
    // one. A refused path or failed save below is treated the same way.
    if (!r) {
      dr.LogLine("driver: no renderer, screenshot " + name + " skipped");
      return "";
    }
    // Draws the current state first, so the picture shows the effect of the commands before it
    // without advancing game time by a frame.
    r->RenderFrame(e);
    std::string path = dr.GetRuntime().Options().screenshotDir + "/" + name + ".png";
    // The PNG writer opens by name and would block on a FIFO or write through a link.
    const std::string notRegular = WhyNotWritableFile(path);
    if (!notRegular.empty()) {
      dr.LogLine("driver: screenshot " + path + " refused: " + notRegular);
      return "";
    }
    if (Result<void> saved = r->SaveScreenshot(path); !saved)
      dr.LogLine("driver: screenshot " + path + " failed: " + saved.Error());
    return "";
  });
}

}  // namespace qb
