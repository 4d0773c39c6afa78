// Finds the bake assets of the level models for GameContent::models. The assets are
// looked for in the content folder's bake/ first and then in the build's bake folder
// (QB_BAKE_DIR, written by the bake_models build step). Every model source in
// content/models must have its asset: the game never starts with a model missing. The
// start reads and checks only the first level's asset; every other one is read and
// checked when its level is first built, and a damaged one stops the game then, with
// the loader's message. A model named in bake/late.json comes later and is checked when
// it comes (ArriveLateModel).
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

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

  std::set<std::string> present;
  if (haveBakes)
    for (const fs::path& file : FilesWith(bakeDir, ".bake")) present.insert(file.stem().string());

  // A browser build ships the first level's model in its first package and names the
  // rest here; they are fetched after the menu is up and checked as each arrives.
  std::set<std::string> late;
  const fs::path lateList = bakeDir / "late.json";
  std::error_code ec;
  if (haveBakes && fs::exists(lateList, ec)) {
    nlohmann::json names;
    if (auto problem = json_fields::ReadJsonFile(lateList.string(), names); !problem) return problem;
    if (!names.is_array()) return Fail(lateList.string() + ": expected a list of model names");
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string at = lateList.string() + ": entry " + std::to_string(i + 1);
      if (!names[i].is_string()) return Fail(at + ": expected a model name (a string)");
      const std::string name = names[i].get<std::string>();
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        return Fail(at + ": \"" + json_fields::Escaped(name) + "\" is not a model name (a plain file name without its .bake)");
      if (present.count(name)) return Fail(at + ": \"" + json_fields::Escaped(name) + "\" is already in the first package");
      late.insert(name);
    }
  }
  out.models = std::make_shared<ModelBakes>(bakeDir.string(), std::move(present), std::move(late));
  return {};
}

Result<void> LoadFirstLevelModel(const std::string&, GameContent& out) {
  if (out.levels.empty() || out.levels.front().ModelReady()) return {};
  if (out.models && out.models->Failure()) return Fail(*out.models->Failure());
  std::string why = "the first level's model \"";
  return Fail(why.append(json_fields::Escaped(out.levels.front().Model().name))
                  .append("\" is named in bake/late.json, but the first level must be playable at the start"));
}

Result<void> ReadEveryModel(GameContent& content) {
  if (!content.models) return {};
  return content.models->ReadEvery();
}

Result<void> ArriveLateModel(GameContent& content, const std::string& name) {
  if (!content.models) return Fail("there is no bake folder for a late model to arrive in");
  if (Result<void> arrived = content.models->Arrive(name); !arrived) return arrived;
  // Read now, in the background of play, rather than when its level is built: the
  // page's late models are the read ahead of their levels.
  if (Result<ModelBakes::Asset> read = content.models->Read(name); !read) return Fail(read.Error());
  return {};
}

}  // namespace qb
