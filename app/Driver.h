// The headless driver: runs a script of player actions against the game on virtual
// time (docs/DRIVER.md is its contract). Each subsystem registers its own commands,
// tap targets and dump keys (app/Driver*Commands.cpp), so the contract grows without
// one file knowing every part of the game.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vec2.h"

namespace qb {

class Runtime;
class Node;
class Component;
struct GameSceneRefs;

// The node a component sits on, or null for none.
Node* NodeOf(const Component* c);

class Driver {
 public:
  // A command gets its words after the command name; it returns "" or an error message.
  using Command = std::function<std::string(Driver&, const std::vector<std::string>& args)>;
  using DumpKeys = std::function<void(Driver&, nlohmann::json& out)>;
  // Where `dump` writes its lines (without the newline). A function rather than a
  // stream: the browser page links the driver and no iostreams.
  using LineOut = std::function<void(const std::string& line)>;

  explicit Driver(Runtime& runtime, LineOut out);

  void AddCommand(const std::string& name, Command command);
  // `tap NAME args...`
  void AddTap(const std::string& target, Command command);
  // `tap NAME`, no arguments: presses the control `find` picks from the scene.
  void AddControl(const std::string& target, Node* (*find)(GameSceneRefs&));
  void AddDumpKeys(DumpKeys keys);

  // Runs the script; returns the exit status (0, 3 for a script error, 4 when a level's
  // model, read when the level is first built, cannot be read).
  int Run(std::istream& script, const std::string& scriptName);

  // --- helpers for commands ---
  Runtime& GetRuntime() { return _runtime; }
  // Writes a line where `dump` writes: the LineOut the driver was made with.
  void WriteLine(const std::string& line) { _out(line); }
  void RunFrames(int n);
  void WaitSeconds(double seconds);
  // Taps the centre of a UI node when it is shown; otherwise logs "driver: nothing to tap".
  void TapNode(Node* node, const std::string& what);
  void TapScreen(Vec2 screenPoint);
  // Runs frames until the game scene has started (a no-op once it has).
  void WaitForGameScene();
  // A screen point that is over no UI element (for holds and drags).
  Vec2 FreeScreenPoint();
  void Hold(int frames);
  // One finger down at a screen point (origin bottom left) for N frames, then up.
  void HoldAt(Vec2 screenPoint, int frames);
  void Drag(Vec2 perFrame, int frames);
  void LogLine(const std::string& line);
  std::string DumpLine();
  // Set by `kill`: end at once without the quit notification.
  bool killed = false;
  bool quitRequested = false;

 private:
  std::string Execute(const std::vector<std::string>& words);
  Runtime& _runtime;
  LineOut _out;
  std::map<std::string, Command> _commands;
  std::map<std::string, Command> _taps;
  std::vector<DumpKeys> _dumpKeys;
};

// Registration of each subsystem's commands, taps and dump keys.
void RegisterCoreCommands(Driver& driver);
void RegisterLevelCommands(Driver& driver);
void RegisterHammerCommands(Driver& driver);
void RegisterEconomyCommands(Driver& driver);
void RegisterAdsCommands(Driver& driver);
void RegisterSoundCommands(Driver& driver);
void RegisterLayoutCommands(Driver& driver);
void RegisterMapCommands(Driver& driver);
void RegisterDailyCommands(Driver& driver);

// The script line without its comment.
std::string StripComment(const std::string& line);
// Parses a non-negative integer word, or returns false.
bool ParseCount(const std::string& word, int& out);
bool ParseFloat(const std::string& word, double& out);

}  // namespace qb
