// Everything the game reads from the content folder, loaded and checked before the game
// scene is built. Each subsystem owns its section and the loader of that section
// (scene/content/<Section>Loader.cpp); the game never starts on half-read content.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsTuning.h"
#include "analytics/AnalyticsTuning.h"
#include "deformation/DeformBakeSO.h"
#include "economy/EconomyTuning.h"
#include "economy/StoreItemDefinition.h"
#include "hammer/HammerTuning.h"
#include "level/QuorbleDataObject.h"
#include "scene/content/LevelTuning.h"
#include "ui/UiTuning.h"
#include "sound/Sound.h"

namespace qb {

// How large the files the game appends to may grow before each starts afresh, keeping
// the one before as "<file>.1" (tuning.json "files").
struct FilesTuning {
  int debugLogMaxBytes = 1 << 20;
  int analyticsMaxBytes = 1 << 20;
};

struct GameContent {
  std::string dir;  // the content folder, for assets read later (bake assets, sounds, fonts)
  // Sections, each added by its subsystem next to its loader.
  // deformation: the bake asset of every model by model name (content/models, baked by
  // tools/bake at build time); shared read-only by every level object of that model
  std::map<std::string, std::shared_ptr<const DeformBakeSO>> models;
  // level: the screen's tuning (tuning.json "level") and the level list (levels.json)
  LevelTuning levelTuning;
  std::vector<QuorbleDataObject> levels;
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
  // files: the size limits of debug.log and analytics.jsonl (tuning.json "files")
  FilesTuning files;
};

// Loads every section; returns one clear message (naming the file, the place in it and
// what was expected) on the first problem found.
std::optional<std::string> LoadGameContent(const std::string& dir, GameContent& out);

// The section loaders, called in this order by LoadGameContent.
std::optional<std::string> LoadTuningContent(const std::string& dir, GameContent& out);   // tuning.json
std::optional<std::string> LoadModelContent(const std::string& dir, GameContent& out);    // bake assets
std::optional<std::string> LoadLevelContent(const std::string& dir, GameContent& out);    // levels.json
std::optional<std::string> LoadStoreContent(const std::string& dir, GameContent& out);    // store.json
std::optional<std::string> LoadSoundContent(const std::string& dir, GameContent& out);    // sounds.json

}  // namespace qb
