// Reads content/sounds.json: the sound manager's list, one entry per sound type, with
// the clip file and how to play it. Clips are decoded here, before the scene is built,
// so a missing or broken WAV stops the game at start with a message naming it. A clip
// named in sounds/late.json (the browser page's end-of-level clips) is not read here:
// its sounds stay silent until the page has fetched it (ArriveLateSound).
//
// A clip file is looked for in the content folder's sounds/ first and then in the
// folder the build generates the clips into (QB_GENERATED_SOUNDS_DIR), so a packaged
// content folder can carry its own copies while a build finds the generated ones.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio/WavReader.h"
#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"

namespace qb {

namespace {

const char* const KNOWN_TYPES = "Click, Victoty, Fail, HammerHit";

// A file name must stay inside the sound folders: content is data, not a way to read
// any file on the machine.
bool InsideFolder(const std::string& file) {
  const std::filesystem::path p(file);
  if (file.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::vector<std::filesystem::path> ClipFolders(const std::string& dir) {
  std::vector<std::filesystem::path> folders{std::filesystem::path(dir) / "sounds"};
#ifdef QB_GENERATED_SOUNDS_DIR
  folders.emplace_back(QB_GENERATED_SOUNDS_DIR);
#endif
  return folders;
}

Result<void> ReadNumber(const nlohmann::json& e, const char* key, const char* range, bool (*fits)(double), float& out) {
  auto it = e.find(key);
  if (it == e.end()) return {};
  if (!it->is_number()) return Fail(std::string(key) + ": expected a number " + range);
  const double v = it->get<double>();
  if (!fits(v)) return Fail(std::string(key) + ": " + it->dump() + " is out of range (expected " + range + ")");
  out = static_cast<float>(v);
  return {};
}

Result<void> ReadFlag(const nlohmann::json& e, const char* key, bool& out) {
  auto it = e.find(key);
  if (it == e.end()) return {};
  if (!it->is_boolean()) return Fail(std::string(key) + ": expected true or false");
  out = it->get<bool>();
  return {};
}

Result<void> ParseSound(const nlohmann::json& e, const std::string& dir, const std::set<std::string>& late, Sound& out,
                        std::string& fileOut) {
  if (!e.is_object()) return Fail(std::string("expected an object with \"type\" and \"file\""));
  if (auto p = json_fields::UnknownKey(e, {"type", "file", "volume", "pitch", "loop", "cooldown"}, ""); !p) return p;

  auto type = e.find("type");
  if (type == e.end() || !type->is_string()) return Fail(std::string("type: expected one of ") + KNOWN_TYPES);
  const std::string name = type->get<std::string>();
  if (!ParseSoundType(name, out.soundType) || out.soundType == SoundType::None)
    return Fail("type: \"" + json_fields::Escaped(name) + "\" is not a sound type (expected one of " + KNOWN_TYPES + ")");

  if (auto p = ReadNumber(
          e, "volume", "from 0 to 1", [](double v) { return v >= 0.0 && v <= 1.0; }, out.volume);
      !p)
    return p;
  // Past three times the speed a clip is only a chirp; zero or less would never end.
  if (auto p = ReadNumber(
          e, "pitch", "above 0, up to 3", [](double v) { return v > 0.0 && v <= 3.0; }, out.pitch);
      !p)
    return p;
  if (auto p = ReadFlag(e, "loop", out.isLoop); !p) return p;
  if (auto p = ReadFlag(e, "cooldown", out.hasCooldown); !p) return p;

  auto file = e.find("file");
  if (file == e.end() || !file->is_string()) return Fail(std::string("file: expected the name of a WAV file"));
  const std::string fileName = file->get<std::string>();
  if (!InsideFolder(fileName))
    return Fail("file: \"" + json_fields::Escaped(fileName) +
                "\" must be a relative name inside the sound folder (no \"..\", not absolute)");
  fileOut = fileName;
  if (late.count(fileName)) return {};  // silent until it arrives
  std::string looked;
  for (const auto& folder : ClipFolders(dir)) {
    const std::filesystem::path candidate = folder / fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      WavReader::Result clip = WavReader::Load(candidate.string());
      // The reader's message names the path, and the path holds the name from the file.
      if (!clip.Ok()) return Fail("file: " + json_fields::Escaped(clip.error, std::string::npos));
      out.clip = clip.clip;
      return {};
    }
    looked += (looked.empty() ? "" : " or ") + folder.string();
  }
  return Fail("file: \"" + json_fields::Escaped(fileName) + "\" not found in " + looked);
}

// sounds/late.json, when there is one: the clip files that come after the start.
Result<void> ReadLateList(const std::string& path, std::vector<std::string>& out) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  nlohmann::json names;
  if (auto problem = json_fields::ReadJsonFile(path, names); !problem) return problem;
  if (!names.is_array()) return Fail(path + ": expected a list of clip file names");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string at = path + ": entry " + std::to_string(i + 1) + ": ";
    if (!names[i].is_string()) return Fail(at + "expected a clip file name");
    const std::string name = names[i].get<std::string>();
    if (!InsideFolder(name))
      return Fail(at + "\"" + json_fields::Escaped(name) + "\" must be a relative name inside the sound folder");
    out.push_back(name);
  }
  return {};
}

}  // namespace

Result<void> LoadSoundContent(const std::string& dir, GameContent& out) {
  const std::string path = dir + "/sounds.json";
  const std::string latePath = dir + "/sounds/late.json";
  std::vector<std::string> lateNames;
  if (auto problem = ReadLateList(latePath, lateNames); !problem) return problem;
  const std::set<std::string> late(lateNames.begin(), lateNames.end());
  nlohmann::json j;
  if (auto problem = json_fields::ReadJsonFile(path, j); !problem) return problem;
  if (!j.is_array()) return Fail(path + ": expected a list of sounds, one per sound type");
  std::vector<Sound> sounds;
  std::map<std::string, std::vector<SoundType>> lateSounds;
  std::map<SoundType, std::size_t> seen;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string where = path + ": sound " + std::to_string(i + 1) + " (index " + std::to_string(i) + "): ";
    Sound sound;
    std::string file;
    if (auto problem = ParseSound(j[i], dir, late, sound, file); !problem) return Fail(where + problem.Error());
    auto [at, fresh] = seen.emplace(sound.soundType, i);
    if (!fresh)
      return Fail(where + "type: " + SoundTypeName(sound.soundType) + " is already listed as sound " +
                  std::to_string(at->second + 1) + "; each type plays one sound");
    if (late.count(file)) lateSounds[file].push_back(sound.soundType);
    sounds.push_back(std::move(sound));
  }
  // A late name no sound plays is a slip in the build's list, not a clip to wait for.
  for (std::size_t i = 0; i < lateNames.size(); ++i)
    if (!lateSounds.count(lateNames[i]))
      return Fail(latePath + ": entry " + std::to_string(i + 1) + ": \"" + json_fields::Escaped(lateNames[i]) +
                  "\" is not the file of any sound in " + path);
  out.sounds = std::move(sounds);
  out.lateSounds = std::move(lateSounds);
  return {};
}

Result<std::vector<SoundType>> ArriveLateSound(GameContent& content, const std::string& file) {
  auto late = content.lateSounds.find(file);
  if (late == content.lateSounds.end())
    return Fail("\"" + json_fields::Escaped(file) + "\" is not a sound clip that comes later (sounds/late.json)");
  const std::string path = (std::filesystem::path(content.dir) / "sounds" / file).string();
  WavReader::Result clip = WavReader::Load(path);
  if (!clip.Ok()) return Fail(clip.error);
  std::vector<SoundType> types = std::move(late->second);
  for (Sound& sound : content.sounds)
    if (std::find(types.begin(), types.end(), sound.soundType) != types.end()) sound.clip = clip.clip;
  content.lateSounds.erase(late);
  return types;
}

}  // namespace qb
