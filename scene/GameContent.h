// Everything the game reads from the content folder, loaded and checked before the game
// scene is built. Each subsystem owns its section and the loader of that section
// (scene/content/<Section>Loader.cpp); the game never starts on half-read content. The
// one part read later is the level models' bake assets after the first level's
// (ModelBakes): each is read and checked when its level is first built.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsTuning.h"
#include "analytics/AnalyticsTuning.h"
#include "common/Alphabet.h"
#include "deformation/DeformTuning.h"
#include "economy/EconomyTuning.h"
#include "economy/StoreItemDefinition.h"
#include "hammer/HammerTuning.h"
#include "level/QuorbleDataObject.h"
#include "platform/core/Result.h"
#include "platform/core/Strings.h"
#include "platform/math/Quat.h"
#include "platform/mesh/Material.h"
#include "scene/content/LevelTuning.h"
#include "scene/content/ModelBakes.h"
#include "sound/Sound.h"
#include "ui/UiTuning.h"

namespace qb {

// How large the files the game appends to may grow before each starts afresh, keeping
// the one before as "<file>.1" (tuning.json "files").
struct FilesTuning {
  int debugLogMaxBytes = 1 << 20;
  int analyticsMaxBytes = 1 << 20;
};

// A level's model before its asset is read: what its template needs once it is.
struct LateLevelModel {
  DeformTuning tuning;
  Material material;
  float size = 1.0f;
  Quat pose;             // the level's turn of its model
  ObjectTemplate model;  // made when the asset is read; invalid until then
};

struct GameContent {
  std::string dir;  // the content folder, for assets read later (bake assets, sounds, fonts)
  // Sections, each added by its subsystem next to its loader.
  // deformation: the bake assets of the models (content/models, baked by tools/bake at
  // build time), each read when a level first needs it and then shared read-only by
  // every level object of that model. Models that arrive after the start (the browser
  // fetches them in the background) are named in bake/late.json and checked when each
  // arrives (ArriveLateModel). Shared by the levels' templates, which read through it.
  std::shared_ptr<ModelBakes> models;
  // level: the screen's tuning (tuning.json "level") and the level list (levels.json)
  LevelTuning levelTuning;
  std::vector<QuorbleDataObject> levels;
  // level: the alphabet of every language by its code (content/languages/<code>/), read
  // with the level list, whose answers each is checked against; "en" is always there
  std::map<std::string, Alphabet> languages;
  // ads: the ad service key, unit identifiers and the ad gate's tuning (tuning.json "ads")
  AdsTuning ads;
  // analytics: where the browser build delivers its events (tuning.json "analytics")
  AnalyticsTuning analytics;
  // economy: bonus names and prices, the store's name and ad reward (tuning.json "economy")
  // and the store's items in display order (store.json)
  EconomyTuning economy;
  std::vector<StoreItemDefinition> storeItems;
  // hammer: the hammer, camera and tutorial tuning (tuning.json "hammer")
  HammerTuning hammer;
  // ui: the privacy-policy address and the screens' look (tuning.json "ui")
  UiTuning ui;
  // sound: the sound manager's list with its clips decoded (sounds.json)
  std::vector<Sound> sounds;
  // Clips that arrive after the start (sounds/late.json, the browser's end-of-level
  // clips) by file, with the sound types that play each; those sounds have no clip and
  // play silently until ArriveLateSound has read theirs.
  std::map<std::string, std::vector<SoundType>> lateSounds;
  // files: the size limits of debug.log and analytics.jsonl (tuning.json "files")
  FilesTuning files;
  // ui: every text a player reads, by key, per language code (the folders of
  // languages/, each with its strings.json); "en" is always there
  std::map<std::string, Strings::Table> strings;
};

// Loads every section; fails with one clear message (naming the file, the place in it
// and what was expected) on the first problem found.
Result<void> LoadGameContent(const std::string& dir, GameContent& out);
// One section of that load (0 to GAME_CONTENT_SECTIONS - 1, in order), for a start that
// runs in pieces.
inline constexpr int GAME_CONTENT_SECTIONS = 7;
Result<void> LoadGameContentSection(const std::string& dir, GameContent& out, int section);

// The section loaders, called in this order by LoadGameContent. The model section finds
// the bake assets and reads none; the first level's is read after the level list, and
// every other level's when that level is first built (or asked whether it is ready).
Result<void> LoadTuningContent(const std::string& dir, GameContent& out);  // tuning.json
Result<void> LoadModelContent(const std::string& dir, GameContent& out);   // bake folder
Result<void> LoadLevelContent(const std::string& dir, GameContent& out);   // levels.json
// The language folders, read by LoadLevelContent before the list.
Result<void> LoadLanguageContent(const std::string& dir, GameContent& out);  // languages/
Result<void> LoadFirstLevelModel(const std::string& dir, GameContent& out);  // its asset
Result<void> LoadStoreContent(const std::string& dir, GameContent& out);     // store.json
Result<void> LoadSoundContent(const std::string& dir, GameContent& out);     // sounds.json
Result<void> LoadStringsContent(const std::string& dir, GameContent& out);   // languages/*/strings.json

// A late model's asset has been written into the bake folder: reads and checks it, so
// every level that uses it is ready. A message naming the file and the problem when it
// is damaged or missing, or when `name` is not a late model.
Result<void> ArriveLateModel(GameContent& content, const std::string& name);
// Reads and checks every bake asset in the folder now, for the level tools and the
// content tests that want a damaged file found before any level is played; the game
// itself reads each when its level needs it. The first problem, naming the file.
Result<void> ReadEveryModel(GameContent& content);
// A late clip has been written into the sounds folder: reads and checks it and gives it
// to every sound that plays it; the types of those sounds, or a message naming the file
// and the problem when it is damaged or missing, or when `file` is not a late clip.
Result<std::vector<SoundType>> ArriveLateSound(GameContent& content, const std::string& file);

}  // namespace qb
