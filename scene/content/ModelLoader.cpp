// Loads the bake assets of the level models into GameContent::models, by model name.
// The assets are looked for in the content folder's bake/ first and then in the build's
// bake folder (QB_BAKE_DIR, written by the bake_models build step). Every model source in
// content/models must have its asset, and every asset must pass the loader's checks:
// the game never starts with a model missing or damaged. A model named in bake/late.json
// comes later and is checked when it comes (ArriveLateModel).
#include <algorithm>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "deformation/BakeAssetFile.h"
#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"

namespace qb {

namespace {

namespace fs = std::filesystem;

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Files of a folder with the given extension, sorted by name so loading is repeatable.
std::vector<fs::path> FilesWith(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ext) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

Result<void> LoadModelContent(const std::string& dir, GameContent& out) {
  const fs::path content(dir);
  fs::path bakeDir = content / "bake";
  std::string searched = bakeDir.string();
#ifdef QB_BAKE_DIR
  if (!IsDir(bakeDir)) {
    bakeDir = QB_BAKE_DIR;
    searched += " or " + bakeDir.string();
  }
#endif
  const bool haveBakes = IsDir(bakeDir);

  const fs::path models = content / "models";
  if (IsDir(models))
    for (const fs::path& source : FilesWith(models, ".obj")) {
      const fs::path asset = bakeDir / (source.stem().string() + ".bake");
      std::error_code ec;
      if (!haveBakes || !fs::is_regular_file(asset, ec))
        return Fail(source.string() + ": the model has no bake asset (looked for " + source.stem().string() + ".bake in " +
                    searched + "); build the bake_models target");
    }

  std::map<std::string, std::shared_ptr<const DeformBakeSO>> loaded;
  if (haveBakes)
    for (const fs::path& file : FilesWith(bakeDir, ".bake")) {
      BakeAssetRead read = ReadBakeAssetFile(file.string());
      if (!read) return Fail(read.Error());
      loaded[file.stem().string()] = std::move(read).Value();
    }

  // A browser build ships the first level's model in its first package and names the
  // rest here; they are fetched after the menu is up and checked as each arrives.
  std::map<std::string, std::vector<std::shared_ptr<LateLevelModel>>> late;
  const fs::path lateList = bakeDir / "late.json";
  std::error_code ec;
  if (haveBakes && fs::exists(lateList, ec)) {
    nlohmann::json names;
    if (auto problem = json_fields::ReadJsonFile(lateList.string(), names)) return Fail(*problem);
    if (!names.is_array()) return Fail(lateList.string() + ": expected a list of model names");
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string at = lateList.string() + ": entry " + std::to_string(i + 1);
      if (!names[i].is_string()) return Fail(at + ": expected a model name (a string)");
      const std::string name = names[i].get<std::string>();
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        return Fail(at + ": \"" + json_fields::Escaped(name) + "\" is not a model name (a plain file name without its .bake)");
      if (loaded.count(name)) return Fail(at + ": \"" + json_fields::Escaped(name) + "\" is already in the first package");
      late[name];
    }
  }
  out.models = std::move(loaded);
  out.lateModels = std::move(late);
  return {};
}

}  // namespace qb
